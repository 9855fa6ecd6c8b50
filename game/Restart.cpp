// Restarting the same picture: every piece back where and how it was dealt, the clock at zero.
#include <string>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "game/WindowModel.h"
#include "platform/Translate.h"

namespace morcel {

void Play::ResetGameStatus() {
    state_.autoPlaced = 0;
    if (state_.phase == morcel::Phase::Done) state_.Enter(morcel::Phase::Playing);
    model_.SetTimerEnabled(false);
    model_.SetTimeText("");
    window_.HideCongratulation();
    model_.OfferPreviewShow();
}

// "&Recommencer" in the "&Nouveau Jeu" menu: the same puzzle starts over.
void Play::RecommencerClick() {
    if (chronometer_.Paused()) return;
    // The restart is one move; the cheat count it forgets comes back with an undo.
    MoveRecord move;
    if (state_.InPlay() && !autoPlace_.Busy()) move = moves_.Record(0);
    ResetGameStatus();
    model_.SetPreviewVisible(false);

    // A picture laid out but not yet dealt has no pieces to put back.
    if (!state_.InPlay()) return;
    TPool& pool = *state_.table.Pool;

    window_.RequestBoardRepaint();
    // Every piece is dealt again in its own pixels and without a selection.
    aids_.ClearMarks();
    trays_.EmptyAll();

    for (const PieceRef piece : AllPieces(state_.layout)) {
        const int n = piece.number;
        PieceCell& cell = state_.table.Pieces[piece.row][piece.column];
        // The strip again: its hot spot follows the frame size it has now.
        pool.SetStrip(n, StripName(n));
        // Turned first: a turn by sixths keeps the frame's centre, the start is the corner.
        SetPieceTurn(pool, state_.table.Cut, n, cell.StartRotation);
        pool.SetPosition(n, cell.StartX, cell.StartY);
        pool.SetLayer(n, -n);
        SetPlaced(pool, n, false);
        cell.Rotation = cell.StartRotation;
    }

    state_.table.Groups.Dissolve();
    if (options_.PiecesMenu.EdgesOnly) aids_.ApplyEdgeFilter(Moving());

    model_.ShowPieceTotal();
    pool.Update();
    window_.ShowWholeTable();
    chronometer_.StartNow();
    model_.DisableGameMenus(false);
    if (options_.Form4.Chronometer) model_.SetTimerEnabled(true);
    move.Commit();
}

}  // namespace morcel
