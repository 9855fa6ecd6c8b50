// The options command: the dialog's choices applied on OK, given back on Cancel.
#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Translate.h"
#include "sprites/Random.h"

namespace morcel {

// "&Options.." on the menu bar: the options dialog, its choices applied on OK.
void Game::OptionsClick() {
    if (pause_.paused) return;
    const PlayOptions noted = Form4;
    ModalResult result;
    {
        const ClockHold hold(*this);
        result = Window().RunOptions();
    }
    if (result != ModalResult::Ok) {
        Form4 = noted;
        return;
    }

    PutPlayOptionsInForce();
    if (Form4.CustomTableColour != noted.CustomTableColour ||
        (Form4.CustomTableColour && Form4.TableColour != noted.TableColour))
        ApplyTableColour();

    // Before the first game, or after an abandoned new game, there are no pieces to turn.
    if (Form4.RotationItem == noted.RotationItem || table_.Pool == nullptr || !HasPieces(phase_) ||
        layout_.Columns <= 0)
        return;
    TurnPiecesAsOptionsSay();
}

void Game::PutPlayOptionsInForce() {
    Rules.SnapDistance = Form4.MagneticGrid == 0 ? kStrongSnapDistance : kWeakSnapDistance;
    Rules.SolutionSpeed = Form4.Speed;

    const bool previewShown = previewHideOffered_;
    if (Form4.PictureDisplay == 0 || Form4.PictureDisplay == 1) {
        SetMenuEnabled(MenuItem::VoirImage, true);
        if (previewShown) PlacePreview(Form4.PictureDisplay == 1);
    } else {
        SetMenuEnabled(MenuItem::VoirImage, false);
        SetPreviewVisible(false);
        // The caption follows the panel, so that the next command shows the preview again.
        SetMenuCaption(MenuItem::VoirImage, Tr("&Voir l'image"));
        previewHideOffered_ = false;
    }

    Rules.AutoPlaceAllowed = Form4.AutoPlace;
    SetMenuEnabled(MenuItem::Solution, Form4.AutoSolution);
    SetTimerEnabled(Form4.Chronometer);
}

void Game::TurnPiecesAsOptionsSay() {
    TPool& pool = *table_.Pool;
    const int count = pool.Capacity;
    // Hidden pieces are turned as well; turning repaints them as they show.
    EndFlash();
    ClearSelection();
    for (int n = 1; n <= count; ++n) ShowPiece(n);
    Window().SetProgress(0);
    Window().SetProgressMax(count);
    for (const PieceRef piece : AllPieces(layout_)) {
        const int n = piece.number;
        if (IsPlaced(&pool, n)) continue;
        PieceCell& cell = table_.Pieces[piece.row][piece.column];
        Window().SetProgress(n);
        if (Form4.RotationItem != 0) {
            const int r = RandomInt(0, 3);
            pool.SetRotation(n, r);
            cell.Rotation = r;
            cell.StartRotation = r;
        } else if (cell.Rotation > 0) {
            cell.Rotation = 0;
            pool.SetRotation(n, 0);
        }
    }
    Window().SetProgress(0);
    // Turned one by one, joined pieces no longer lie beside each other unless by chance.
    RegroupFromBoard();
    if (PiecesMenu.EdgesOnly && ApplyEdgeFilter()) {
        PaintBox1Paint();
        return;
    }
    pool.Update();
}

}  // namespace morcel
