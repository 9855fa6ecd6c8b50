// A game in play kept aside while the game options dialog lays out another picture on the same
// board: what the preview replaces (the layout, the pictures, the side codes and the options the
// dialog edits) moves here, and the pool with its pieces, their groups and the chronometer stay
// where they are, out of sight. Cancel moves it all back; a confirmed picture drops it.
#pragma once

#include <string>

#include "game/Layout.h"
#include "game/Options.h"
#include "game/Phase.h"
#include "game/Pictures.h"
#include "game/PieceCut.h"
#include "game/Pieces.h"
#include "platform/Geometry.h"

namespace morcel {

struct KeptGame {
    Phase phase = Phase::Playing;
    BoardLayout layout;
    // The pictures, the source among them only when another picture replaces it.
    PictureSet pictures;
    PieceTable pieces{};
    int topLayer = 0;
    // The board's size when the game was kept: a board resized meanwhile moves its pieces back.
    int boardWidth = 0;
    int boardHeight = 0;
    OptionValues options;
    // The chooser's file, which the settings file names for the game.
    std::string pictureFile;
    std::string piecesText;
    Rect previewBounds;
    bool previewStretched = true;
    bool previewOnPicture = false;
    // The pieces' cut, when it is not the classic one.
    PieceCut cut;
};

}  // namespace morcel
