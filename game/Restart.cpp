// Restarting the same picture: every piece back where and how it was dealt, the clock at zero.
#include <string>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Translate.h"

namespace morcel {

// "&Recommencer" in the "&Nouveau Jeu" menu: the same puzzle starts over.
void Game::RecommencerClick() {
    if (pause_.paused) return;
    // The restart is one move; the cheat count it forgets comes back with an undo.
    const bool recorded = HasPieces(phase_) && table_.Pool != nullptr && gliding_ == 0 && !solving_;
    if (recorded) BeginMove(0);
    ResetGameStatus();
    SetPreviewVisible(false);

    // A picture laid out but not yet dealt has no pieces to put back.
    if (!HasPieces(phase_) || table_.Pool == nullptr) return;
    TPool& pool = *table_.Pool;

    Window().RequestBoardRepaint();
    // Every piece is dealt again in its own pixels and without a selection.
    EndFlash();
    ClearSelection();
    marks_.UnmarkAll(pool);
    trays_.EmptyAll();

    for (const PieceRef piece : AllPieces(layout_)) {
        const int n = piece.number;
        PieceCell& cell = table_.Pieces[piece.row][piece.column];
        // The strip again: its hot spot follows the frame size it has now.
        pool.SetStrip(n, StripName(n));
        pool.SetPosition(n, cell.StartX, cell.StartY);
        pool.SetLayer(n, -n);
        pool.SetRotation(n, cell.StartRotation);
        SetPlaced(pool, n, false);
        cell.Rotation = cell.StartRotation;
    }

    table_.Groups.Dissolve();
    if (PiecesMenu.EdgesOnly) ApplyEdgeFilter();

    SetPiecesText(Fill(TrN("%1 pièce", "%1 pièces", layout_.PieceCount),
                       {std::to_string(layout_.PieceCount)}));
    pool.Update();
    startTime_ = GetClock().Now();
    // A stop still lasting (the help panel open) counts for the new game from now.
    if (pause_.stops > 0) pause_.stoppedAt = startTime_;
    DisableGameMenus(false);
    if (Form4.Chronometer) SetTimerEnabled(true);
    if (recorded) CommitMove();
}

}  // namespace morcel
