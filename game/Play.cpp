// Play with the mouse: picking, turning and dragging pieces, snapping them home, the count of
// placed pieces with the congratulation at the end, and the steps through the history.
#include "game/Play.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Completion.h"
#include "game/Dealer.h"
#include "game/Pieces.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "game/WindowModel.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

constexpr int kPickMargin = 8;  // presses count up to 7 logical pixels beside a piece's image

}  // namespace

Play::Play(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
           Chronometer& chronometer, Moves& moves, TableAids& aids, Completion& completion,
           AutoPlace& autoPlace, Dealer& dealer, Trays& trays)
    : window_(window),
      state_(state),
      model_(model),
      options_(options),
      chronometer_(chronometer),
      moves_(moves),
      aids_(aids),
      completion_(completion),
      autoPlace_(autoPlace),
      dealer_(dealer),
      trays_(trays) {}

void Play::ForgetDrag() {
    drag_.reset();
    dragMove_ = MoveRecord();
}

MovingPieces Play::Moving() const {
    return {autoPlace_.GlidingPiece(), drag_ ? drag_->piece : 0};
}

bool Play::PlayAllowed() const {
    return state_.InPlay() && !autoPlace_.Busy() && !chronometer_.Paused();
}

// A press on the board (PaintBox1): picks the topmost piece under the pointer and raises it,
// then turns it (right button, rotation on), places it (Ctrl or Shift, when allowed) or
// starts dragging it.
void Play::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    // A click during a pause only ends it.
    if (chronometer_.Paused()) {
        chronometer_.ResumeFromPause();
        return;
    }
    // Between a released game and the next deal there are no pieces to pick; while the game
    // moves pieces itself the player waits.
    if (!PlayAllowed()) return;
    TPool& pool = *state_.table.Pool;

    const int n = PickPiece(x, y);
    if (n <= 0) {
        // The empty table: a left drag moves the view, a Shift + left drag stretches a rubber
        // band; a click clears the selection.
        if (button == MouseButton::Left && !drag_) {
            if (shift.shift) {
                aids_.StartBand({x, y});
            } else {
                aids_.ClearSelection();
                window_.PressOnEmptyTable();
            }
        }
        return;
    }
    // Once a rubber band made a selection, Ctrl + click adds a piece to it or takes it out
    // (without one, Ctrl + click places the piece, or drags it, as it always did).
    const Selection& selection = aids_.CurrentSelection();
    if (button == MouseButton::Left && shift.ctrl && !shift.shift && !IsPlaced(&pool, n) &&
        !selection.Empty()) {
        aids_.SelectWithGroup(n, !selection.Contains(n));
        return;
    }
    PressPiece(n, button, shift, x, y);
}

void Play::PressPiece(int n, MouseButton button, ShiftState shift, int x, int y) {
    TPool& pool = *state_.table.Pool;
    // A selection's move may touch every selected piece; a piece's, its group.
    MoveRecord move = moves_.Record(aids_.DragsSelection(n) ? 0 : n);
    ++state_.table.TopLayer;
    if (InGroup(n)) {
        RaiseGroup(n);
    } else {
        pool.BringToTop(n, state_.table.TopLayer);
    }

    // A turn and a placement are whole moves; a drag's move ends at its drop.
    if (button == MouseButton::Right && options_.Form4.RotationItem == 1) {
        if (aids_.DragsSelection(n))
            TurnSelection();
        else
            TurnPiece(n);
        move.Commit();
    } else if ((shift.ctrl || shift.shift) && options_.Rules.AutoPlaceAllowed) {
        PlacePiece(n);
        move.Commit();
    } else {
        StartDrag(n, x, y);
        dragMove_ = std::move(move);
    }
}

int Play::PickPiece(int x, int y) const {
    const TPool* pool = state_.table.Pool;
    if (pool == nullptr) return 0;
    // With placed pieces fixed, a press passes over them (tag 1) to the loose pieces.
    const int margin = -model_.DeviceLength(kPickMargin);
    const int n = options_.PiecesMenu.LockPlaced ? pool->SpriteAt({x, y}, margin, 1)
                                                 : pool->SpriteAt({x, y}, margin);
    return n > 0 ? n : 0;
}

void Play::TurnPiece(int n) {
    if (InGroup(n)) {
        TurnGroupAt(n);
        return;
    }
    PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, n);
    if (cell == nullptr) return;
    int turn = cell->Rotation + 1;
    if (turn > 3 || turn < 0) turn = 0;
    cell->Rotation = turn;
    state_.table.Pool->SetRotation(n, turn);
    state_.table.Pool->MoveSprite(n);
}

void Play::CancelDrag() {
    if (!drag_) return;
    drag_.reset();
    // Places, turns and layers as they were at the press.
    dragMove_.Revert();
}

void Play::TurnDragged(int x, int y) {
    if (!drag_ || options_.Form4.RotationItem != 1) return;
    // The turn belongs to the move that ends at the drop.
    const int n = drag_->piece;
    if (drag_->selection)
        TurnSelection();
    else
        TurnPiece(n);
    StartDrag(n, x, y);
}

void Play::PlacePiece(int n) {
    const PoolWatch watch(state_.table);
    autoPlace_.AutoPlacePiece(n);
    // A new game started during the glide has its own count to show, not ours.
    if (watch.Alive(state_.table)) completion_.CheckCompletion();
}

void Play::StartDrag(int n, int x, int y) {
    if (aids_.DragsSelection(n)) {
        drag_ = StartSelectionDrag(n, x, y);
        return;
    }
    // A piece outside the selection moves alone, and the selection ends.
    if (!aids_.CurrentSelection().Contains(n)) aids_.ClearSelection();
    if (InGroup(n)) {
        StartGroupDrag(n, x, y);
        return;
    }
    const TPool& pool = *state_.table.Pool;
    drag_ = Drag{n, {x - pool.PositionX(n), y - pool.PositionY(n)}, {}, {}, {}};
}

// The pointer moves over the board: the dragged piece follows it.
void Play::MouseMove(int x, int y) {
    if (aids_.Banding()) {
        aids_.StretchBand(x, y);
        return;
    }
    // A drag lasts only as long as its pool: a release forgets it.
    if (autoPlace_.GlidingPiece() != 0 || !drag_) return;
    if (drag_->MovesGroup()) {
        MoveGroup(x, y);
        return;
    }

    TPool& pool = *state_.table.Pool;
    const int n = drag_->piece;
    const Point off = drag_->offset;
    const int hx = pool.HotSpotX(n);
    const int hy = pool.HotSpotY(n);
    const int width = model_.BoardWidth();
    const int height = model_.BoardHeight();
    // The hot spot stays on the board, so at most half of the piece can leave it.
    if (hx + x - off.x < 0) x = off.x - hx;
    if (hy + y - off.y < 0) y = off.y - hy;
    if (hx + x - off.x > width) x = width - hx + off.x;
    if (hy + y - off.y > height) y = height - hy + off.y;

    pool.SetPosition(n, x - off.x, y - off.y);
    pool.MoveSprite(n);
}

// The button is released over the board: the dragged piece snaps home when close enough.
void Play::MouseUp(ShiftState shift) {
    if (aids_.Banding()) {
        aids_.FinishBand(shift);
        return;
    }
    if (autoPlace_.GlidingPiece() != 0 || !drag_) return;
    const Drag drag = std::move(*drag_);
    drag_.reset();
    MoveRecord move = std::move(dragMove_);
    const int n = drag.piece;
    if (drag.selection) {
        // Several pieces moved together keep the places they were dropped at.
        for (int m : drag.members) SetPlaced(*state_.table.Pool, m, false);
        move.Commit();
        return;
    }
    if (drag.MovesGroup()) {
        DropGroup(drag);
        completion_.CheckCompletion();
        move.Commit();
        return;
    }

    DropPiece(n);
    completion_.CheckCompletion();
    move.Commit();
}

void Play::DropPiece(int n) {
    TPool& pool = *state_.table.Pool;
    if (SnapsHome(n)) {
        const Point home = HomeOf(state_.layout, pool, n);
        pool.SetPosition(n, home.x, home.y);
        // Layer 0 sorts it under every piece touched since the deal and over the untouched ones.
        pool.SetLayer(n, 0);
        SetPlaced(pool, n, true);
        aids_.Deselect(n);
        pool.MoveSprite(n);
        aids_.FlashOutlines({n});
        aids_.Sound(GameSound::Snap);
    } else {
        pool.BringToTop(n, state_.table.TopLayer);
        SetPlaced(pool, n, false);
        if (options_.PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
    }
}

void Play::DropOnTray(int tray) {
    if (autoPlace_.GlidingPiece() != 0 || !drag_) return;
    // A group is no piece for a tray: the status bar says so and it is dropped where it lies.
    if ((drag_->MovesGroup() && !drag_->selection) || !trays_.Exists(tray)) {
        trays_.Send({drag_->piece}, tray);
        MouseUp({});
        return;
    }
    const std::vector<int> pieces =
        drag_->selection ? drag_->members : std::vector<int>{drag_->piece};
    drag_.reset();
    MoveRecord move = std::move(dragMove_);
    trays_.Send(pieces, tray);
    move.Commit();
}

bool Play::SnapsHome(int n) {
    const TPool& pool = *state_.table.Pool;
    const Point home = HomeOf(state_.layout, pool, n);
    const PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, n);
    const bool upright = cell != nullptr && cell->Rotation == 0;
    // The snap distance is an option in logical pixels.
    const int snap = model_.DeviceLength(options_.Rules.SnapDistance);
    return upright && std::abs(pool.PositionX(n) - home.x) < snap &&
           std::abs(pool.PositionY(n) - home.y) < snap;
}

void Play::StepThroughHistory(bool back) {
    // Not while the game moves pieces itself, a piece is dragged or a move is being recorded.
    if (!PlayAllowed() || drag_ || moves_.Open()) return;
    const int cheats = moves_.Step(back);
    if (cheats < 0) return;
    // What the game placed for the player stays counted: a restart taken back counts again
    // what it had forgotten.
    state_.autoPlaced = std::max(state_.autoPlaced, cheats);

    // A finished puzzle taken back is not finished: its congratulation goes and the game goes
    // on, the chronometer counting from where it started.
    if (state_.phase == morcel::Phase::Done &&
        model_.ShowPlacedCount() != state_.table.Pool->Capacity) {
        state_.Enter(morcel::Phase::Playing);
        window_.HideCongratulation();
        model_.SetPreviewVisible(false);
        model_.OfferPreviewShow();
        model_.DisableGameMenus(false);
        if (options_.Form4.Chronometer) model_.SetTimerEnabled(true);
    }
    completion_.CheckCompletion();
    moves_.ShowMenus();
}

}  // namespace morcel
