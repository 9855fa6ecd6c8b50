// Automatic play: one piece glided onto its place, and the whole puzzle solved piece by piece.
#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/PlayRules.h"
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
    if (Columns <= 0) return false;
    return n < Columns || n > PieceCount - Columns || n % Columns < 2;
}

void Game::AutoPlacePiece() {
    if (Placing) return;
    if (Pool == nullptr || CurrentPiece < 1 || CurrentPiece > Pool->Capacity) return;
    Placing = true;

    const PoolWatch watch(*this);
    const int n = CurrentPiece;
    // A piece placed by the game goes alone; the rest of its group stays as it lies.
    Groups.Leave(n);
    LocateCurrentPiece();
    if (PieceCell* cell = CurrentCell(*this); cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        Pool->SetRotation(n, 0);
    }
    Pool->SetLayer(n, Pool->Capacity + 2);

    const Point home = HomeOf(*this, n);
    const int hx = home.x;
    const int hy = home.y;

    if (SolutionSpeed >= kInstantSpeed) {
        Window().Sleep(kInstantPauseMs);
        if (!watch.Alive(*this)) {
            Placing = false;
            return;
        }
    } else {
        // The drift that bends the path, in logical pixels a step like the glide itself.
        const float ratio = float(PixelRatio());
        const float vx = RandomReal(0.3f, -0.3f) * ratio;
        const float vy = RandomReal(0.5f, -0.5f) * ratio;
        Pool->SetVelocity(n, vx, vy);
        // Distance is only good for board coordinates; a piece from farther off glides no
        // longer than one across the board would.
        const int d = Distance(Pool->PositionX(n), Pool->PositionY(n), hx, hy);
        const int steps = GlideSteps(std::clamp(d, 0, BoardDiagonal()), SolutionSpeed,
                                     std::max(1, DeviceLength(4)));
        Pool->GlideTo(n, hx, hy, steps);
        Pool->SetCountdown(n, steps);

        // The countdown ends the glide; the bound only guards against a counter that someone
        // reset while events ran, so that the loop always ends. "&Stop" during a solution's
        // glide, or the window closing, puts the piece home at once.
        const bool forSolution = Solving;
        const int maxSteps = steps + 2 * kStepsPerCheck;
        int taken = 0;
        bool done = false;
        while (!done) {
            for (int k = 0; k < kStepsPerCheck; ++k) {
                Pool->MoveSprite(n);
                ++taken;
                if (Pool->Countdown(n) == 1) done = true;
                Window().ProcessMessages();
                // A new game released the piece: nothing is left to move.
                if (!watch.Alive(*this)) {
                    Placing = false;
                    return;
                }
                if ((forSolution && !Solving) || WindowClosed) {
                    done = true;
                    break;
                }
            }
            if (taken >= maxSteps) done = true;
        }
    }

    // A restart or the rotation option may have turned the piece while events ran; a piece
    // lies on its place only upright.
    LocateCurrentPiece();
    if (PieceCell* cell = CurrentCell(*this); cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        Pool->SetRotation(n, 0);
    }
    Pool->StopSprite(n);
    Pool->SetPosition(n, hx, hy);
    Pool->MoveSprite(n);
    Pool->SetLayer(n, 0);
    SetPlaced(*this, n, true);
    ++AutoPlacedCount;
    Placing = false;
}

// "&Solution" on the menu bar, captioned "&Stop" while it runs: starts or stops the
// automatic solution.
void Game::SolutionClick() {
    if (!Solving) {
        // Nothing to solve without pieces. A glide already in progress lies below this call
        // and cannot go on until it returns, so a run started now could never place a piece.
        if (Pool == nullptr || Placing) return;
        Solving = true;
        SetMenuCaption(MenuItem::Solution, "&Stop");
        SetMenuEnabled(MenuItem::Quitter, false);
    } else {
        Solving = false;
        SetMenuCaption(MenuItem::Solution, "&Solution");
        SetMenuEnabled(MenuItem::Quitter, true);
    }

    const PoolWatch watch(*this);
    if (watch.Alive(*this)) {
        int borderCount = PieceCount;
        if (Columns >= 3 && Rows >= 3) borderCount = PieceCount - (Columns - 2) * (Rows - 2);
        int borderPlaced = 0;
        for (const PieceRef piece : AllPieces(*this))
            if (IsBorderPiece(piece.number) && IsPlaced(*this, piece.number)) ++borderPlaced;

        while (!CheckCompletion()) {
            Window().ProcessMessages();
            if (!watch.Alive(*this)) break;
            if (!Solving || WindowClosed) break;

            const int capacity = Pool->Capacity;
            CurrentPiece = RandomInt(1, PieceCount);
            // Without "Commencer par les bords" the count is pushed past the border pieces,
            // which ends the border phase for the rest of the run.
            if (!Form4.EdgesFirst) borderPlaced = borderCount + 20;
            const bool borderPhase = borderPlaced < borderCount;
            // Walk upwards, wrapping after the last piece, to the next suitable piece; the
            // walk gives up after going once round.
            for (int walked = 0; walked <= PieceCount; ++walked) {
                const bool loose = !IsPlaced(*this, CurrentPiece);
                if (loose && (!borderPhase || IsBorderPiece(CurrentPiece))) break;
                ++CurrentPiece;
                if (CurrentPiece > capacity) CurrentPiece = 1;
            }
            if (borderPhase) ++borderPlaced;

            if (!Placing) AutoPlacePiece();
            if (!watch.Alive(*this)) break;
        }
    }

    SetMenuEnabled(MenuItem::Quitter, true);
    Solving = false;
    SetMenuCaption(MenuItem::Solution, "&Solution");
}

}  // namespace morcel
