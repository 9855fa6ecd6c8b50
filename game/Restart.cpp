// Restarting the same picture: every piece back where and how it was dealt, the clock at zero.
#include <string>

#include "game/Game.h"

namespace morcel {

void Game::RecommencerClick() {
    ResetGameStatus();
    SetPreviewVisible(false);

    if (!PictureChosen) return;
    // A picture laid out but not yet dealt has no pieces to put back.
    if (Pool == nullptr) return;

    Window().RequestBoardRepaint();

    const int rows = Rows < kMaxGrid ? Rows : kMaxGrid;
    const int columns = Columns < kMaxGrid ? Columns : kMaxGrid;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * Columns + c + 1;
            PieceCell& cell = Pieces[r][c];
            // The strip again: its hot spot follows the frame size it has now.
            Pool->SetStrip(n, "P" + std::to_string(n));
            Pool->SetPosition(n, cell.StartX, cell.StartY);
            Pool->SetLayer(n, -n);
            Pool->SetRotation(n, cell.StartRotation);
            Pool->SetTag(n, 0);
            cell.Rotation = cell.StartRotation;
        }
    }

    SetPanel8(std::to_string(PieceCount) + " pieces");
    Pool->Update();
    StartTime = GetClock().Now();
    DisableGameMenus(false);
    if (Form4.Chronometer) SetTimerEnabled(true);
}

}  // namespace morcel
