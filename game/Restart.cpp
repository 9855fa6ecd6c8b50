// Restarting the same picture: every piece back where and how it was dealt, the clock at zero.
#include <string>

#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {

// "&Recommencer" in the "&Nouveau Jeu" menu: the same puzzle starts over.
void Game::RecommencerClick() {
    ResetGameStatus();
    SetPreviewVisible(false);

    if (!PictureChosen) return;
    // A picture laid out but not yet dealt has no pieces to put back.
    if (Pool == nullptr) return;

    Window().RequestBoardRepaint();

    for (const PieceRef piece : AllPieces(*this)) {
        const int n = piece.number;
        PieceCell& cell = Pieces[piece.row][piece.column];
        // The strip again: its hot spot follows the frame size it has now.
        Pool->SetStrip(n, "P" + std::to_string(n));
        Pool->SetPosition(n, cell.StartX, cell.StartY);
        Pool->SetLayer(n, -n);
        Pool->SetRotation(n, cell.StartRotation);
        SetPlaced(*this, n, false);
        cell.Rotation = cell.StartRotation;
    }

    Groups.Dissolve();
    // A board made smaller since the deal may no longer reach a piece's first place.
    KeepLoosePiecesOnBoard(Reach::AnyPart);

    // Without the accent on purpose: the restart has always shown " pieces", while the
    // layout and the count of placed pieces show " pièces".
    SetPiecesText(std::to_string(PieceCount) + " pieces");
    Pool->Update();
    StartTime = GetClock().Now();
    DisableGameMenus(false);
    if (Form4.Chronometer) SetTimerEnabled(true);
}

}  // namespace morcel
