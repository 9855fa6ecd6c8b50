// The options command: the dialog's choices applied on OK, given back on Cancel.
#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"
#include "sprites/Random.h"

namespace morcel {

void Play::PutPlayOptionsInForce() {
    options_.Rules.SnapDistance =
        options_.Form4.MagneticGrid == 0 ? kStrongSnapDistance : kWeakSnapDistance;
    options_.Rules.SolutionSpeed = options_.Form4.Speed;

    const bool previewShown = model_.PreviewHideOffered();
    if (options_.Form4.PictureDisplay == 0 || options_.Form4.PictureDisplay == 1) {
        model_.SetMenuEnabled(MenuItem::VoirImage, true);
        if (previewShown) model_.PlacePreview(options_.Form4.PictureDisplay == 1);
    } else {
        model_.SetMenuEnabled(MenuItem::VoirImage, false);
        model_.SetPreviewVisible(false);
        // The caption follows the panel, so that the next command shows the preview again.
        model_.OfferPreviewShow();
    }

    options_.Rules.AutoPlaceAllowed = options_.Form4.AutoPlace;
    model_.SetMenuEnabled(MenuItem::Solution, options_.Form4.AutoSolution);
    // The next game's menus follow the options too.
    model_.AllowGameMenus(options_.Form4.PictureDisplay != 2, options_.Form4.AutoSolution);
    model_.SetTimerEnabled(options_.Form4.Chronometer);
}

// "&Options.." on the menu bar: the options dialog, its choices applied on OK.
void Play::OptionsClick() {
    if (chronometer_.Paused()) return;
    const PlayOptions noted = options_.Form4;
    ModalResult result;
    {
        const ClockHold hold(chronometer_);
        result = window_.RunOptions();
    }
    if (result != ModalResult::Ok) {
        options_.Form4 = noted;
        return;
    }

    PutPlayOptionsInForce();
    if (options_.Form4.CustomTableColour != noted.CustomTableColour ||
        (options_.Form4.CustomTableColour && options_.Form4.TableColour != noted.TableColour))
        aids_.ApplyTableColour();

    // Before the first game, or after an abandoned new game, there are no pieces to turn.
    if (options_.Form4.RotationItem == noted.RotationItem || !state_.InPlay() ||
        state_.layout.Columns <= 0)
        return;

    TPool& pool = *state_.table.Pool;
    const int count = pool.Capacity;
    // Hidden pieces are turned as well; turning repaints them as they show.
    aids_.EndFlash();
    aids_.ClearSelection();
    for (int n = 1; n <= count; ++n) aids_.ShowPiece(n);
    window_.SetProgress(0);
    window_.SetProgressMax(count);
    for (const PieceRef piece : AllPieces(state_.layout)) {
        const int n = piece.number;
        if (IsPlaced(&pool, n)) continue;
        PieceCell& cell = state_.table.Pieces[piece.row][piece.column];
        window_.SetProgress(n);
        if (options_.Form4.RotationItem != 0) {
            const int r = RandomInt(0, 3);
            pool.SetRotation(n, r);
            cell.Rotation = r;
            cell.StartRotation = r;
        } else if (cell.Rotation > 0) {
            cell.Rotation = 0;
            pool.SetRotation(n, 0);
        }
    }
    window_.SetProgress(0);
    // Turned one by one, joined pieces no longer lie beside each other unless by chance.
    RegroupFromBoard();
    if (options_.PiecesMenu.EdgesOnly && aids_.ApplyEdgeFilter(Moving())) {
        dealer_.PaintBox1Paint();
        return;
    }
    pool.Update();
}

}  // namespace morcel
