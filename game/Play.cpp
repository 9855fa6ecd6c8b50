// Play with the mouse: picking, turning and dragging pieces, snapping them home, and the
// count of placed pieces with the congratulation at the end.
#include <cstdlib>
#include <string>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/PlayRules.h"

namespace morcel {

namespace {

constexpr int kPickMargin = 8;  // presses count up to 7 logical pixels beside a piece's image

}  // namespace

void Game::LocateCurrentPiece() {
    const GridPlace place = PlaceOf(CurrentPiece, Columns);
    CurrentRow = place.row;
    CurrentColumn = place.column;
}

// A press on the board (PaintBox1): picks the topmost piece under the pointer and raises it,
// then turns it (right button, rotation on), places it (Ctrl or Shift, when allowed) or
// starts dragging it.
void Game::PaintBox1MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (!PictureChosen || Placing || Solving) return;
    // Between a released game and the next deal there are no pieces to pick.
    if (Pool == nullptr) return;

    CurrentPiece = 0;
    // With placed pieces fixed, a press passes over them (tag 1) to the loose pieces.
    const int margin = -DeviceLength(kPickMargin);
    const int hit =
        PiecesMenu.LockPlaced ? Pool->SpriteAt({x, y}, margin, 1) : Pool->SpriteAt({x, y}, margin);
    if (hit <= 0) {
        CurrentPiece = 0;
        return;
    }
    CurrentPiece = hit;

    ++TopLayer;
    if (InGroup(CurrentPiece)) {
        RaiseGroup(CurrentPiece);
    } else {
        Pool->BringToTop(CurrentPiece, TopLayer);
    }

    if (button == MouseButton::Right && Form4.RotationItem == 1) {
        TurnCurrentPiece();
    } else if ((shift.ctrl || shift.shift) && AutoPlaceAllowed) {
        PlaceCurrentPiece();
    } else {
        StartDrag(x, y);
    }
}

void Game::TurnCurrentPiece() {
    if (InGroup(CurrentPiece)) {
        TurnGroupAt(CurrentPiece);
        return;
    }
    LocateCurrentPiece();
    PieceCell* cell = CurrentCell(*this);
    if (cell == nullptr) return;
    int turn = cell->Rotation + 1;
    if (turn > 3 || turn < 0) turn = 0;
    cell->Rotation = turn;
    Pool->SetRotation(CurrentPiece, turn);
    Pool->MoveSprite(CurrentPiece);
}

void Game::PlaceCurrentPiece() {
    const PoolWatch watch(*this);
    AutoPlacePiece();
    // A new game started during the glide has its own count to show, not ours.
    if (watch.Alive(*this)) CheckCompletion();
}

void Game::StartDrag(int x, int y) {
    if (InGroup(CurrentPiece)) {
        StartGroupDrag(x, y);
        return;
    }
    Dragging = true;
    DragOffsetX = x - Pool->PositionX(CurrentPiece);
    DragOffsetY = y - Pool->PositionY(CurrentPiece);
}

// The pointer moves over the board: the dragged piece follows it.
void Game::PaintBox1MouseMove(ShiftState, int x, int y) {
    if (Placing || !Dragging) return;
    if (Pool == nullptr) return;
    if (!dragGroup_.empty()) {
        MoveGroup(x, y);
        return;
    }

    const int hx = Pool->HotSpotX(CurrentPiece);
    const int hy = Pool->HotSpotY(CurrentPiece);
    const int width = BoardWidth();
    const int height = BoardHeight();
    // The hot spot stays on the board, so at most half of the piece can leave it.
    if (hx + x - DragOffsetX < 0) x = DragOffsetX - hx;
    if (hy + y - DragOffsetY < 0) y = DragOffsetY - hy;
    if (hx + x - DragOffsetX > width) x = width - hx + DragOffsetX;
    if (hy + y - DragOffsetY > height) y = height - hy + DragOffsetY;

    Pool->SetPosition(CurrentPiece, x - DragOffsetX, y - DragOffsetY);
    Pool->MoveSprite(CurrentPiece);
}

// The button is released over the board: the dragged piece snaps home when close enough.
void Game::PaintBox1MouseUp(MouseButton, ShiftState, int, int) {
    if (Placing || !Dragging) return;
    Dragging = false;
    if (Pool == nullptr) {
        CurrentPiece = 0;
        return;
    }
    LocateCurrentPiece();
    if (!dragGroup_.empty()) {
        DropGroup();
        CurrentPiece = 0;
        CheckCompletion();
        return;
    }

    const int n = CurrentPiece;
    if (SnapsHome(n)) {
        const Point home = HomeOf(*this, n);
        Pool->SetPosition(n, home.x, home.y);
        // Layer 0 sorts it under every piece touched since the deal and over the untouched ones.
        Pool->SetLayer(n, 0);
        SetPlaced(*this, n, true);
        Pool->MoveSprite(n);
    } else {
        Pool->BringToTop(n, TopLayer);
        SetPlaced(*this, n, false);
        if (PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
    }

    CurrentPiece = 0;
    CheckCompletion();
}

bool Game::SnapsHome(int n) {
    const Point home = HomeOf(*this, n);
    const PieceCell* cell = FindCell(*this, n);
    const bool upright = cell != nullptr && cell->Rotation == 0;
    // The snap distance is an option in logical pixels.
    const int snap = DeviceLength(SnapDistance);
    return upright && std::abs(Pool->PositionX(n) - home.x) < snap &&
           std::abs(Pool->PositionY(n) - home.y) < snap;
}

bool Game::CheckCompletion() {
    // Nothing to count while no game's pieces exist.
    if (Pool == nullptr) return false;

    Window().HideCongratulation();

    const int capacity = Pool->Capacity;
    int placed = 0;
    for (const PieceRef piece : AllPieces(*this))
        if (IsPlaced(*this, piece.number)) ++placed;

    SetPiecesText(std::to_string(placed) + " / " + std::to_string(PieceCount) + " pièces");
    if (placed != capacity) return false;

    PlacePreview(false);
    SetTimerEnabled(false);
    SetTimeText("");
    SetPreviewVisible(true);

    std::string message = "Félicitations, Puzzle réussi en" + ElapsedTimeText();
    DisableGameMenus(true);
    const int autoPlaced = AutoPlacedCount;
    if (autoPlaced > 0) {
        if (PieceCount / 9 < autoPlaced)
            message += "  Mais vous avez beaucoup triché.";
        else
            message += "  Mais vous avez un peu triché.";
    }

    // Once per game: later completions of the same game only redo the finishing steps.
    if (!PuzzleDone) {
        Window().ShowCongratulation(message);
        PuzzleDone = true;
    }
    return true;
}

}  // namespace morcel
