// Automatic play: one piece glided onto its place, and the whole puzzle solved piece by piece.
#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Translate.h"
#include "sprites/Random.h"

namespace morcel {

namespace {

constexpr int kInstantSpeed = 3;  // "Instantanée": no glide
constexpr int kInstantPauseMs = 50;
constexpr int kMinGlideSteps = 8;
constexpr int kStepsPerCheck = 4;  // the glide is tested for its end after each group of four

// Steps of a glide over d board pixels: about 1, 2 or 4 units a step (a unit being 4 logical
// pixels), never fewer than 8.
int GlideSteps(int d, int speed, int unit) {
    int n = d + unit;
    if (speed <= 0)
        n /= unit;
    else if (speed == 1)
        n /= 2 * unit;
    else
        n /= 4 * unit;
    return n < kMinGlideSteps ? kMinGlideSteps : n;
}

}  // namespace

int Game::BoardDiagonal() const {
    return int(std::lround(
        std::hypot(double(std::max(BoardWidth(), 0)), double(std::max(BoardHeight(), 0)))));
}

bool Game::IsBorderPiece(int n) const {
    return IsBorderNumber(n, layout_.Columns, layout_.PieceCount);
}

void Game::AutoPlacePiece(int n) {
    if (gliding_ != 0) return;
    if (table_.Pool == nullptr || n < 1 || n > table_.Pool->Capacity) return;
    gliding_ = n;

    const PoolWatch watch(table_);
    TPool& pool = *table_.Pool;
    // The edge filter hides loose pieces only, and the piece leaves the selection and its tray.
    trays_.Leave(n);
    ShowPiece(n);
    selection_.Remove(n);
    marks_.Unmark(pool, n);
    // A piece placed by the game goes alone; the rest of its group stays as it lies.
    table_.Groups.Leave(n);
    if (PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
        cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        pool.SetRotation(n, 0);
    }
    pool.SetLayer(n, pool.Capacity + 2);

    const Point home = HomeOf(layout_, pool, n);
    const int hx = home.x;
    const int hy = home.y;

    if (Rules.SolutionSpeed >= kInstantSpeed) {
        Window().Sleep(kInstantPauseMs);
        if (!watch.Alive(table_)) {
            gliding_ = 0;
            return;
        }
    } else {
        // The drift that bends the path, in logical pixels a step like the glide itself.
        const float ratio = float(PixelRatio());
        const float vx = RandomReal(0.3f, -0.3f) * ratio;
        const float vy = RandomReal(0.5f, -0.5f) * ratio;
        pool.SetVelocity(n, vx, vy);
        // Distance is only good for board coordinates; a piece from farther off glides no
        // longer than one across the board would.
        const int d = Distance(pool.PositionX(n), pool.PositionY(n), hx, hy);
        const int steps = GlideSteps(std::clamp(d, 0, BoardDiagonal()), Rules.SolutionSpeed,
                                     std::max(1, DeviceLength(4)));
        pool.GlideTo(n, hx, hy, steps);
        pool.SetCountdown(n, steps);

        // The countdown ends the glide; the bound only guards against a counter that someone
        // reset while events ran, so that the loop always ends. "&Stop" during a solution's
        // glide, or the window closing, puts the piece home at once.
        const bool forSolution = solving_;
        const int maxSteps = steps + 2 * kStepsPerCheck;
        int taken = 0;
        bool done = false;
        while (!done) {
            for (int k = 0; k < kStepsPerCheck; ++k) {
                table_.Pool->MoveSprite(n);
                ++taken;
                if (table_.Pool->Countdown(n) == 1) done = true;
                Window().ProcessMessages();
                // A new game released the piece: nothing is left to move.
                if (!watch.Alive(table_)) {
                    gliding_ = 0;
                    return;
                }
                if ((forSolution && !solving_) || closing_) {
                    done = true;
                    break;
                }
            }
            if (taken >= maxSteps) done = true;
        }
    }

    // A restart or the rotation option may have turned the piece while events ran; a piece
    // lies on its place only upright.
    if (PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
        cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        pool.SetRotation(n, 0);
    }
    pool.StopSprite(n);
    pool.SetPosition(n, hx, hy);
    pool.MoveSprite(n);
    pool.SetLayer(n, 0);
    SetPlaced(pool, n, true);
    ++autoPlaced_;
    gliding_ = 0;
}

// "&Solution" on the menu bar, captioned "&Stop" while it runs: starts or stops the
// automatic solution.
void Game::SolutionClick() {
    // The call that starts the solution records it as one move; the one that stops it returns
    // into that call's loop.
    bool starts = false;
    if (!solving_) {
        // Nothing to solve without pieces. A glide already in progress lies below this call
        // and cannot go on until it returns, so a run started now could never place a piece.
        if (table_.Pool == nullptr || gliding_ != 0 || pause_.paused) return;
        solving_ = true;
        ClearSelection();
        starts = true;
        BeginMove(0);
        SetMenuCaption(MenuItem::Solution, Tr("&Stop"));
        SetMenuEnabled(MenuItem::Quitter, false);
    } else {
        solving_ = false;
        SetMenuCaption(MenuItem::Solution, Tr("&Solution"));
        SetMenuEnabled(MenuItem::Quitter, true);
    }

    const PoolWatch watch(table_);
    if (watch.Alive(table_)) {
        const int count = layout_.PieceCount;
        const int columns = layout_.Columns;
        const int rows = layout_.Rows;
        int borderCount = count;
        if (columns >= 3 && rows >= 3) borderCount = count - (columns - 2) * (rows - 2);
        int borderPlaced = 0;
        for (const PieceRef piece : AllPieces(layout_))
            if (IsBorderPiece(piece.number) && IsPlaced(table_.Pool, piece.number)) ++borderPlaced;

        while (!CheckCompletion()) {
            Window().ProcessMessages();
            if (!watch.Alive(table_)) break;
            if (!solving_ || closing_) break;

            const int capacity = table_.Pool->Capacity;
            int n = RandomInt(1, count);
            // Without "Commencer par les bords" the count is pushed past the border pieces,
            // which ends the border phase for the rest of the run.
            if (!Form4.EdgesFirst) borderPlaced = borderCount + 20;
            const bool borderPhase = borderPlaced < borderCount;
            // Walk upwards, wrapping after the last piece, to the next suitable piece; the
            // walk gives up after going once round.
            for (int walked = 0; walked <= count; ++walked) {
                const bool loose = !IsPlaced(table_.Pool, n);
                if (loose && (!borderPhase || IsBorderPiece(n))) break;
                ++n;
                if (n > capacity) n = 1;
            }
            if (borderPhase) ++borderPlaced;

            AutoPlacePiece(n);
            if (!watch.Alive(table_)) break;
        }
    }

    SetMenuEnabled(MenuItem::Quitter, true);
    solving_ = false;
    SetMenuCaption(MenuItem::Solution, Tr("&Solution"));
    if (starts) CommitMove();
}

}  // namespace morcel
