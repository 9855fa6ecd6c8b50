// A game in play kept aside while the game options dialog lays out another picture on the same
// board: what the preview replaces (the layout, the pictures, the side codes and the options the
// dialog edits) moves here, and the pool with its pieces, their groups and the chronometer stay
// where they are, out of sight. Cancel moves it all back; a confirmed picture drops it.
#pragma once

#include <string>

#include "game/Game.h"

namespace morcel {

struct KeptGame {
    Phase phase = Phase::Playing;
    BoardLayout layout;
    PictureSet pictures;
    PieceTable pieces{};
    PieceCut cut;
    int topLayer = 0;
    // The board's size when the game was kept: a board resized meanwhile moves its pieces back.
    int boardWidth = 0;
    int boardHeight = 0;
    GameOptions form2;
    int rotationItem = 0;
    PlayOptions form4;
    PieceMenuOptions piecesMenu;
    RulesInForce rules;
    // The chooser's file, which the settings file names for the game.
    std::string pictureFile;
    std::string piecesText;
    Rect previewBounds;
    bool previewStretched = true;
};

}  // namespace morcel
