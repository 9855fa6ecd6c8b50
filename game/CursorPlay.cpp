// The cursor's actions over the game's press, move and release.
#include "game/CursorPlay.h"

#include "game/Game.h"

namespace morcel {

bool CursorPlay::CanMovePieces() const {
    return game_.PlayAllowed() && !game_.pause_.paused;
}

void CursorPlay::LiftPiece(int n, Point at) {
    game_.PressPiece(n, MouseButton::Left, {}, at.x, at.y);
}

void CursorPlay::MovePointer(Point at) {
    game_.PaintBox1MouseMove({}, at.x, at.y);
}

void CursorPlay::DropPiece(Point at) {
    game_.PaintBox1MouseUp(MouseButton::Left, {}, at.x, at.y);
}

void CursorPlay::CancelLift() {
    if (!game_.drag_) return;
    game_.drag_.reset();
    // The move so far, taken back whole: places, turns and layers as they were at the press.
    game_.history_.Revert(game_.table_, game_.PiecesMenu.JoinNeighbours, game_.changed_);
    if (game_.table_.Pool != nullptr) ShowChanged(*game_.table_.Pool, game_.changed_);
    game_.ShowHistoryMenus();
}

int CursorPlay::LiftedPiece() const {
    return game_.drag_ ? game_.drag_->piece : 0;
}

void CursorPlay::TurnPiece(int n, Point at) {
    if (!game_.drag_) {
        game_.PressPiece(n, MouseButton::Right, {}, at.x, at.y);
        return;
    }
    // A turn of what is taken up stays in the move that ends at the drop.
    const int lifted = game_.drag_->piece;
    if (game_.drag_->selection)
        game_.TurnSelection();
    else
        game_.TurnPiece(lifted);
    game_.StartDrag(lifted, at.x, at.y);
}

void CursorPlay::ToggleSelected(int n) {
    game_.SelectWithGroup(n, !game_.selection_.Contains(n));
}

const Selection& CursorPlay::CurrentSelection() const {
    return game_.selection_;
}

int CursorPlay::DeviceLength(int logical) const {
    return game_.DeviceLength(logical);
}

}  // namespace morcel
