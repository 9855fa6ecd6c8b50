// Automatic play: one piece glided onto its place, and the whole puzzle solved piece by piece.
#pragma once

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Options.h"

namespace morcel {

class Chronometer;
class Completion;
class Moves;
class Trays;
class TableAids;
class WindowModel;

class AutoPlace {
  public:
    AutoPlace(GameWindow& window, GameState& state, WindowModel& model, const OptionValues& options,
              Chronometer& chronometer, Moves& moves, TableAids& aids, Completion& completion,
              Trays& trays);

    // The automatic solution runs; a piece glides home (its number), 0 when none does.
    bool Solving() const { return solving_; }
    int GlidingPiece() const { return gliding_; }
    // The game moves pieces itself.
    bool Busy() const { return solving_ || gliding_ != 0; }

    // Piece n glides onto its place.
    void AutoPlacePiece(int n);
    // "&Solution", captioned "&Stop" while it runs: starts or stops the automatic solution.
    void SolutionClick();
    // A running solution stops as "&Stop" does.
    void StopSolution() {
        if (solving_) SolutionClick();
    }
    // The window closes: a running solution's loop ends at its next event pass.
    void Close() {
        closing_ = true;
        solving_ = false;
    }
    // A new window: nothing runs.
    void Reset() {
        solving_ = false;
        gliding_ = 0;
    }

  private:
    friend struct GameInternals;
    // The board's diagonal in whole pixels: the longest glide any piece needs.
    int BoardDiagonal() const;

    GameWindow& window_;
    GameState& state_;
    WindowModel& model_;
    const OptionValues& options_;
    Chronometer& chronometer_;
    Moves& moves_;
    TableAids& aids_;
    Completion& completion_;
    Trays& trays_;

    bool solving_ = false;
    int gliding_ = 0;
    bool closing_ = false;  // the main window has closed: every running loop ends
};

}  // namespace morcel
