// Play with the mouse: picking, turning and dragging pieces, snapping them home, and the
// count of placed pieces with the congratulation at the end.
#include <cstdlib>
#include <string>
#include <utility>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

constexpr int kPickMargin = 8;  // presses count up to 7 logical pixels beside a piece's image

}  // namespace

// A press on the board (PaintBox1): picks the topmost piece under the pointer and raises it,
// then turns it (right button, rotation on), places it (Ctrl or Shift, when allowed) or
// starts dragging it.
void Game::PaintBox1MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    // A click during a pause only ends it.
    if (pause_.paused) {
        ResumeFromPause();
        return;
    }
    // Between a released game and the next deal there are no pieces to pick; while the game
    // moves pieces itself the player waits.
    if (!PlayAllowed()) return;
    TPool& pool = *table_.Pool;

    const int n = PickPiece(x, y);
    if (n <= 0) {
        // The empty table: a left drag moves the view, a Shift + left drag stretches a rubber
        // band; a click clears the selection.
        if (button == MouseButton::Left && !drag_) {
            if (shift.shift) {
                selection_.StartBand({x, y});
            } else {
                ClearSelection();
                Window().PressOnEmptyTable();
            }
        }
        return;
    }
    // Once a rubber band made a selection, Ctrl + click adds a piece to it or takes it out
    // (without one, Ctrl + click places the piece, or drags it, as it always did).
    if (button == MouseButton::Left && shift.ctrl && !shift.shift && !IsPlaced(&pool, n) &&
        !selection_.Empty()) {
        SelectWithGroup(n, !selection_.Contains(n));
        return;
    }

    // A selection's move may touch every selected piece; a piece's, its group.
    BeginMove(DragsSelection(n) ? 0 : n);
    ++table_.TopLayer;
    if (InGroup(n)) {
        RaiseGroup(n);
    } else {
        pool.BringToTop(n, table_.TopLayer);
    }

    // A turn and a placement are whole moves; a drag's move ends at its drop.
    if (button == MouseButton::Right && Form4.RotationItem == 1) {
        if (DragsSelection(n))
            TurnSelection();
        else
            TurnPiece(n);
        CommitMove();
    } else if ((shift.ctrl || shift.shift) && Rules.AutoPlaceAllowed) {
        PlacePiece(n);
        CommitMove();
    } else {
        StartDrag(n, x, y);
    }
}

int Game::PickPiece(int x, int y) const {
    const TPool* pool = table_.Pool;
    if (pool == nullptr) return 0;
    // With placed pieces fixed, a press passes over them (tag 1) to the loose pieces.
    const int margin = -DeviceLength(kPickMargin);
    const int n =
        PiecesMenu.LockPlaced ? pool->SpriteAt({x, y}, margin, 1) : pool->SpriteAt({x, y}, margin);
    return n > 0 ? n : 0;
}

void Game::TurnPiece(int n) {
    if (InGroup(n)) {
        TurnGroupAt(n);
        return;
    }
    PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
    if (cell == nullptr) return;
    int turn = cell->Rotation + 1;
    if (turn > 3 || turn < 0) turn = 0;
    cell->Rotation = turn;
    table_.Pool->SetRotation(n, turn);
    table_.Pool->MoveSprite(n);
}

void Game::PlacePiece(int n) {
    const PoolWatch watch(table_);
    AutoPlacePiece(n);
    // A new game started during the glide has its own count to show, not ours.
    if (watch.Alive(table_)) CheckCompletion();
}

void Game::StartDrag(int n, int x, int y) {
    if (DragsSelection(n)) {
        StartSelectionDrag(n, x, y);
        return;
    }
    // A piece outside the selection moves alone, and the selection ends.
    if (!selection_.Contains(n)) ClearSelection();
    if (InGroup(n)) {
        StartGroupDrag(n, x, y);
        return;
    }
    const TPool& pool = *table_.Pool;
    drag_ = Drag{n, {x - pool.PositionX(n), y - pool.PositionY(n)}, {}, {}, {}};
}

// The pointer moves over the board: the dragged piece follows it.
void Game::PaintBox1MouseMove(ShiftState, int x, int y) {
    if (selection_.Banding()) {
        StretchBand(x, y);
        return;
    }
    if (gliding_ != 0 || !drag_) return;
    if (table_.Pool == nullptr) return;
    if (drag_->MovesGroup()) {
        MoveGroup(x, y);
        return;
    }

    TPool& pool = *table_.Pool;
    const int n = drag_->piece;
    const Point off = drag_->offset;
    const int hx = pool.HotSpotX(n);
    const int hy = pool.HotSpotY(n);
    const int width = BoardWidth();
    const int height = BoardHeight();
    // The hot spot stays on the board, so at most half of the piece can leave it.
    if (hx + x - off.x < 0) x = off.x - hx;
    if (hy + y - off.y < 0) y = off.y - hy;
    if (hx + x - off.x > width) x = width - hx + off.x;
    if (hy + y - off.y > height) y = height - hy + off.y;

    pool.SetPosition(n, x - off.x, y - off.y);
    pool.MoveSprite(n);
}

// The button is released over the board: the dragged piece snaps home when close enough.
void Game::PaintBox1MouseUp(MouseButton, ShiftState shift, int, int) {
    if (selection_.Banding()) {
        FinishBand(shift);
        return;
    }
    if (gliding_ != 0 || !drag_) return;
    const Drag drag = std::move(*drag_);
    drag_.reset();
    if (table_.Pool == nullptr) {
        history_.Abort();
        return;
    }
    const int n = drag.piece;
    if (drag.selection) {
        // Several pieces moved together keep the places they were dropped at.
        for (int m : drag.members) SetPlaced(*table_.Pool, m, false);
        return;
    }
    if (drag.MovesGroup()) {
        DropGroup(drag);
        CheckCompletion();
        CommitMove();
        return;
    }

    DropPiece(n);
    CheckCompletion();
    CommitMove();
}

void Game::DropPiece(int n) {
    TPool& pool = *table_.Pool;
    if (SnapsHome(n)) {
        const Point home = HomeOf(layout_, pool, n);
        pool.SetPosition(n, home.x, home.y);
        // Layer 0 sorts it under every piece touched since the deal and over the untouched ones.
        pool.SetLayer(n, 0);
        SetPlaced(pool, n, true);
        selection_.Remove(n);
        pool.MoveSprite(n);
        FlashOutlines({n});
        Sound(GameSound::Snap);
    } else {
        pool.BringToTop(n, table_.TopLayer);
        SetPlaced(pool, n, false);
        if (PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
    }
}

bool Game::SnapsHome(int n) {
    const TPool& pool = *table_.Pool;
    const Point home = HomeOf(layout_, pool, n);
    const PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
    const bool upright = cell != nullptr && cell->Rotation == 0;
    // The snap distance is an option in logical pixels.
    const int snap = DeviceLength(Rules.SnapDistance);
    return upright && std::abs(pool.PositionX(n) - home.x) < snap &&
           std::abs(pool.PositionY(n) - home.y) < snap;
}

int Game::ShowPlacedCount() {
    const TPool* pool = table_.Pool;
    if (pool == nullptr) return 0;
    int placed = 0;
    for (const PieceRef piece : AllPieces(layout_))
        if (IsPlaced(pool, piece.number)) ++placed;
    SetPiecesText(Fill(TrN("%1 / %2 pièce", "%1 / %2 pièces", layout_.PieceCount),
                       {std::to_string(placed), std::to_string(layout_.PieceCount)}));
    return placed;
}

bool Game::CheckCompletion() {
    // Nothing to count while no game's pieces exist.
    const TPool* pool = table_.Pool;
    if (pool == nullptr) return false;

    Window().HideCongratulation();
    if (ShowPlacedCount() != pool->Capacity) return false;

    PlacePreview(false);
    SetTimerEnabled(false);
    SetTimeText("");
    SetPreviewVisible(true);

    std::string message = Fill(Tr("Félicitations, Puzzle réussi en%1"), {ElapsedTimeText()});
    DisableGameMenus(true);
    if (autoPlaced_ > 0) {
        if (layout_.PieceCount / 9 < autoPlaced_)
            message += std::string("  ") + Tr("Mais vous avez beaucoup triché.");
        else
            message += std::string("  ") + Tr("Mais vous avez un peu triché.");
    }

    // Once per game: later completions of the same game only redo the finishing steps.
    if (phase_ != morcel::Phase::Done) {
        Sound(GameSound::Completion);
        Window().ShowCongratulation(message);
        EnterPhase(morcel::Phase::Done);
        // A finished game leaves the games in progress.
        games_.Remove(games_.current);
    }
    return true;
}

}  // namespace morcel
