// The state of a game as every part shares it: the board layout, the pictures, the table and
// the phase, with the folder the game started in, the count of pieces the game placed and the
// games in progress. The parts
// receive it by reference; each keeps its own state beside it.
#pragma once

#include <cstdlib>
#include <string>

#include "game/GamesInProgress.h"
#include "game/Layout.h"
#include "game/Phase.h"
#include "game/Pictures.h"
#include "game/Table.h"

namespace morcel {

struct GameState {
    BoardLayout layout;
    PictureSet pictures;
    morcel::Table table;
    morcel::Phase phase = morcel::Phase::Closed;
    std::string startFolder;
    // The pieces the game placed for the player in this game, what the congratulation counts.
    int autoPlaced = 0;
    // The unfinished games kept, with the id of the game in play when it is one of them.
    GamesInProgress games;

    // Moves to the next phase; a move the game never makes is a fault of the game, not of its
    // input.
    void Enter(morcel::Phase next) {
        if (!PhaseChangeAllowed(phase, next)) std::abort();
        phase = next;
    }
    // Whether pieces are dealt. The game enters the phases with pieces once their pool is made
    // (Dealer::BuildPieces) and leaves them when it releases the pool (Dealer::ReleasePieces),
    // so code that runs only in play, or only while a drag, a selection or a flash lasts (each
    // forgotten with the pool), has a pool; this is the one place that looks.
    bool InPlay() const { return HasPieces(phase) && table.Pool != nullptr; }
    // Whether a picture is laid out on the board: its preview with the cut grid, or its pieces.
    bool PictureLaidOut() const { return phase == morcel::Phase::Preview || HasPieces(phase); }
    // Whether piece n touches the picture's border: as the cut's cells say, or for the classic
    // cut the grid's outer rows and columns.
    bool IsBorderPiece(int n) const {
        return table.Cut.HasCells() ? table.Cut.IsBorder(n) : morcel::IsBorderPiece(layout, n);
    }
};

}  // namespace morcel
