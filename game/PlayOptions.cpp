// The options command: the dialog's choices applied on OK, given back on Cancel.
#include "game/Game.h"
#include "game/Pieces.h"
#include "sprites/Random.h"

namespace morcel {

// "&Options.." on the menu bar: the options dialog, its choices applied on OK.
void Game::OptionsClick() {
    const PlayOptions noted = Form4;
    if (Window().RunOptions() != ModalResult::Ok) {
        Form4 = noted;
        return;
    }

    // "Attraction forte" snaps within 12 pixels, "Attraction faible" within 4; 12 is also the
    // distance of a first run.
    SnapDistance = Form4.MagneticGrid == 0 ? 12 : 4;
    SolutionSpeed = Form4.Speed;

    const bool previewShown = Menu(MenuItem::VoirImage).caption == "&Cacher l'image";
    if (Form4.PictureDisplay == 0 || Form4.PictureDisplay == 1) {
        SetMenuEnabled(MenuItem::VoirImage, true);
        if (previewShown) PlacePreview(Form4.PictureDisplay == 1);
    } else {
        SetMenuEnabled(MenuItem::VoirImage, false);
        SetPreviewVisible(false);
        // The caption follows the panel, so that the next command shows the preview again.
        SetMenuCaption(MenuItem::VoirImage, "&Voir l'image");
    }

    AutoPlaceAllowed = Form4.AutoPlace;
    SetMenuEnabled(MenuItem::Solution, Form4.AutoSolution);
    SetTimerEnabled(Form4.Chronometer);

    // Before the first game, or after an abandoned new game, there are no pieces to turn.
    if (Form4.RotationItem == noted.RotationItem || Pool == nullptr || !PiecesBuilt || Columns <= 0)
        return;

    const int count = Pool->Capacity;
    Window().SetProgress(0);
    Window().SetProgressMax(count);
    for (const PieceRef piece : AllPieces(*this)) {
        const int n = piece.number;
        if (IsPlaced(*this, n)) continue;
        PieceCell& cell = Pieces[piece.row][piece.column];
        Window().SetProgress(n);
        if (Form4.RotationItem != 0) {
            const int r = RandomInt(0, 3);
            Pool->SetRotation(n, r);
            cell.Rotation = r;
            cell.StartRotation = r;
        } else if (cell.Rotation > 0) {
            cell.Rotation = 0;
            Pool->SetRotation(n, 0);
        }
    }
    Window().SetProgress(0);
    // Turned one by one, joined pieces no longer lie beside each other unless by chance.
    RegroupFromBoard();
    Pool->Update();
}

}  // namespace morcel
