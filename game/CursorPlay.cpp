// The cursor's actions over the pointer's press, move and release.
#include "game/CursorPlay.h"

#include "game/GameState.h"
#include "game/Options.h"
#include "game/Play.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"

namespace morcel {

// cursor_ is given actions_, so actions_ must stay declared before it in the class: members are
// built in that order.
KeyboardPlay::KeyboardPlay(GameWindow& window, const GameState& state, const OptionValues& options,
                           Play& play, TableAids& aids, WindowModel& model)
    : actions_(play, aids, model),
      cursor_(state.table, state.layout, options.Form4, options.PiecesMenu, window, actions_,
              model.Announcer()) {}

bool CursorPlay::CanMovePieces() const {
    return play_.PlayAllowed();
}

void CursorPlay::LiftPiece(int n, Point at) {
    play_.PressPiece(n, MouseButton::Left, {}, at.x, at.y);
}

void CursorPlay::MovePointer(Point at) {
    play_.MouseMove(at.x, at.y);
}

// The point is unused, as the release carries no position: the pointer has to be moved there
// beforehand.
void CursorPlay::DropPiece(Point) {
    play_.MouseUp({});
}

void CursorPlay::CancelLift() {
    play_.CancelDrag();
}

// 0 means that no piece is in hand.
int CursorPlay::LiftedPiece() const {
    return play_.CurrentDrag() ? play_.CurrentDrag()->piece : 0;
}

// During a drag `n` is ignored and the dragged piece turns; otherwise it is a right press on piece
// `n`.
void CursorPlay::TurnPiece(int n, Point at) {
    if (play_.CurrentDrag())
        play_.TurnDragged(at.x, at.y);
    else
        play_.PressPiece(n, MouseButton::Right, {}, at.x, at.y);
}

// The new state is the opposite of piece `n`'s own, whatever the rest of its group has.
void CursorPlay::ToggleSelected(int n) {
    aids_.SelectWithGroup(n, !aids_.CurrentSelection().Contains(n));
}

const Selection& CursorPlay::CurrentSelection() const {
    return aids_.CurrentSelection();
}

int CursorPlay::DeviceLength(int logical) const {
    return model_.DeviceLength(logical);
}

}  // namespace morcel
