// Automatic play: one piece glided onto its place, and the whole puzzle solved piece by piece.
#include "game/AutoPlace.h"

#include <algorithm>
#include <cmath>

#include "game/Chronometer.h"
#include "game/Completion.h"
#include "game/Moves.h"
#include "game/Pieces.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "game/WindowModel.h"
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

AutoPlace::AutoPlace(GameWindow& window, GameState& state, WindowModel& model,
                     const OptionValues& options, Chronometer& chronometer, Moves& moves,
                     TableAids& aids, Completion& completion, Trays& trays)
    : window_(window),
      state_(state),
      model_(model),
      options_(options),
      chronometer_(chronometer),
      moves_(moves),
      aids_(aids),
      completion_(completion),
      trays_(trays) {}

int AutoPlace::BoardDiagonal() const {
    return int(std::lround(std::hypot(double(std::max(model_.BoardWidth(), 0)),
                                      double(std::max(model_.BoardHeight(), 0)))));
}

void AutoPlace::AutoPlacePiece(int n) {
    if (gliding_ != 0) return;
    if (!state_.InPlay() || n < 1 || n > state_.table.Pool->Capacity) return;
    gliding_ = n;

    const PoolWatch watch(state_.table);
    TPool& pool = *state_.table.Pool;
    // The edge filter hides loose pieces only, and the piece leaves the selection and its tray.
    trays_.Leave(n);
    aids_.ShowPiece(n);
    aids_.Unmark(n);
    // A piece placed by the game goes alone; the rest of its group stays as it lies.
    state_.table.Groups.Leave(n);
    if (PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, n);
        cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        pool.SetRotation(n, 0);
    }
    pool.SetLayer(n, pool.Capacity + 2);

    const Point home = HomeOf(state_.layout, pool, n);
    const int hx = home.x;
    const int hy = home.y;

    if (options_.Rules.SolutionSpeed >= kInstantSpeed) {
        window_.Sleep(kInstantPauseMs);
        if (!watch.Alive(state_.table)) {
            gliding_ = 0;
            return;
        }
    } else {
        // The drift that bends the path, in logical pixels a step like the glide itself.
        const float ratio = float(model_.PixelRatio());
        const float vx = RandomReal(0.3f, -0.3f) * ratio;
        const float vy = RandomReal(0.5f, -0.5f) * ratio;
        pool.SetVelocity(n, vx, vy);
        // Distance is only good for board coordinates; a piece from farther off glides no
        // longer than one across the board would.
        const int d = Distance(pool.PositionX(n), pool.PositionY(n), hx, hy);
        const int steps =
            GlideSteps(std::clamp(d, 0, BoardDiagonal()), options_.Rules.SolutionSpeed,
                       std::max(1, model_.DeviceLength(4)));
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
                state_.table.Pool->MoveSprite(n);
                ++taken;
                if (state_.table.Pool->Countdown(n) == 1) done = true;
                window_.ProcessMessages();
                // A new game released the piece: nothing is left to move.
                if (!watch.Alive(state_.table)) {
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
    if (PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, n);
        cell != nullptr && cell->Rotation > 0) {
        cell->Rotation = 0;
        pool.SetRotation(n, 0);
    }
    pool.StopSprite(n);
    pool.SetPosition(n, hx, hy);
    pool.MoveSprite(n);
    pool.SetLayer(n, 0);
    SetPlaced(pool, n, true);
    ++state_.autoPlaced;
    gliding_ = 0;
}

// "&Solution" on the menu bar, captioned "&Stop" while it runs: starts or stops the
// automatic solution.
void AutoPlace::SolutionClick() {
    // The call that starts the solution records it as one move; the one that stops it returns
    // into that call's loop.
    MoveRecord move;
    if (!solving_) {
        // Nothing to solve without pieces. A glide already in progress lies below this call
        // and cannot go on until it returns, so a run started now could never place a piece.
        if (!state_.InPlay() || gliding_ != 0 || chronometer_.Paused()) return;
        solving_ = true;
        aids_.ClearSelection();
        move = moves_.Record(0);
        model_.SetMenuCaption(MenuItem::Solution, Tr("&Stop"));
        model_.SetMenuEnabled(MenuItem::Quitter, false);
    } else {
        solving_ = false;
        model_.SetMenuCaption(MenuItem::Solution, Tr("&Solution"));
        model_.SetMenuEnabled(MenuItem::Quitter, true);
    }

    const PoolWatch watch(state_.table);
    if (watch.Alive(state_.table)) {
        const int count = state_.layout.PieceCount;
        const int columns = state_.layout.Columns;
        const int rows = state_.layout.Rows;
        int borderCount = count;
        if (columns >= 3 && rows >= 3) borderCount = count - (columns - 2) * (rows - 2);
        int borderPlaced = 0;
        for (const PieceRef piece : AllPieces(state_.layout))
            if (state_.IsBorderPiece(piece.number) && IsPlaced(state_.table.Pool, piece.number))
                ++borderPlaced;

        while (!completion_.CheckCompletion()) {
            window_.ProcessMessages();
            if (!watch.Alive(state_.table)) break;
            if (!solving_ || closing_) break;

            const int capacity = state_.table.Pool->Capacity;
            int n = RandomInt(1, count);
            // Without "Commencer par les bords" the count is pushed past the border pieces,
            // which ends the border phase for the rest of the run.
            if (!options_.Form4.EdgesFirst) borderPlaced = borderCount + 20;
            const bool borderPhase = borderPlaced < borderCount;
            // Walk upwards, wrapping after the last piece, to the next suitable piece; the
            // walk gives up after going once round.
            for (int walked = 0; walked <= count; ++walked) {
                const bool loose = !IsPlaced(state_.table.Pool, n);
                if (loose && (!borderPhase || state_.IsBorderPiece(n))) break;
                ++n;
                if (n > capacity) n = 1;
            }
            if (borderPhase) ++borderPlaced;

            AutoPlacePiece(n);
            if (!watch.Alive(state_.table)) break;
        }
    }

    model_.SetMenuEnabled(MenuItem::Quitter, true);
    solving_ = false;
    model_.SetMenuCaption(MenuItem::Solution, Tr("&Solution"));
    move.Commit();
}

}  // namespace morcel
