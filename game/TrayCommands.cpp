// The trays' commands: each hands its work to the trays (Trays.h) as one step of the history.
#include <string>
#include <vector>

#include "game/Game.h"

namespace morcel {

// A tray command opens a step of the history, so it is refused while a drag is under way or the
// game is paused.
bool Game::TrayMoveAllowed() const {
    return PlayAllowed() && !drag_ && !pause_.paused;
}

// Unlike the commands below it opens no step of the history; the result is the new tray's number,
// or 0 when there are no pieces or no tray could be made.
int Game::NewTray(const std::string& name) {
    if (!HasPieces(phase_)) return 0;
    return trays_.Make(name);
}

void Game::RemoveTray(int tray) {
    if (!TrayMoveAllowed()) return;
    BeginMove(0);
    trays_.Remove(tray, RoomInView(), PictureFrameRect(), layout_.TabSize);
    CommitMove();
}

void Game::SendToTray(int tray, std::optional<Point> at) {
    if (!TrayMoveAllowed()) return;
    // A piece under the point goes alone unless it belongs to the selection, which then goes
    // whole: with 3 and 7 selected, a point on 5 sends 5, a point on 7 sends both.
    const int n = at ? PickPiece(at->x, at->y) : 0;
    const std::vector<int> pieces =
        n > 0 && !selection_.Contains(n) ? std::vector<int>{n} : selection_.Pieces();
    if (pieces.empty()) return;
    BeginMove(0);
    trays_.Send(pieces, tray);
    CommitMove();
}

void Game::MovePieceToTray(int piece, int tray) {
    if (!TrayMoveAllowed()) return;
    BeginMove(0);
    trays_.Send({piece}, tray);
    CommitMove();
}

void Game::DropOnTray(int tray) {
    if (!drag_ || gliding_ != 0 || table_.Pool == nullptr) return;
    // A group is no piece for a tray: it is dropped on the table where it lies.
    if ((drag_->MovesGroup() && !drag_->selection) || !trays_.Exists(tray)) {
        trays_.Send({drag_->piece}, tray);
        PaintBox1MouseUp(MouseButton::Left, {}, 0, 0);
        return;
    }
    // The list is copied out before the reset, which destroys the drag it is read from.
    const std::vector<int> pieces =
        drag_->selection ? drag_->members : std::vector<int>{drag_->piece};
    drag_.reset();
    trays_.Send(pieces, tray);
    CommitMove();
}

void Game::TakeFromTray(int piece, int x, int y) {
    // TakeOut does nothing for a piece outside the trays, so such a piece is turned away before a
    // step is opened.
    if (!TrayMoveAllowed() || trays_.Holding(piece) == 0) return;
    BeginMove(0);
    trays_.TakeOut(piece, {x, y});
    if (!Hidden(piece)) DropPiece(piece);
    CheckCompletion();
    CommitMove();
}

void Game::AllBackOnTable() {
    if (!TrayMoveAllowed()) return;
    BeginMove(0);
    trays_.AllBack(0, RoomInView(), PictureFrameRect(), layout_.TabSize);
    CommitMove();
}

void Game::SortIntoTrays(const TraySortRequest& how) {
    if (!TrayMoveAllowed()) return;
    BeginMove(0);
    trays_.Sort(how, ColourToPixel(pictures_.CutColour));
    CommitMove();
}

}  // namespace morcel
