// The moves of a game as the "&Édition" menu undoes them: the history, each move recorded by
// one scoped MoveRecord, and a step of the history put back on the table.
//
//     MoveRecord move = moves.Record(n);  // the pieces the move may touch
//     ... the move ...
//     move.Commit();                      // one step; leaving the scope without it abandons
#pragma once

#include <cstdint>
#include <vector>

#include "game/GameState.h"
#include "game/History.h"
#include "game/Options.h"

namespace morcel {

class Moves;
class WindowModel;

// One move being recorded, from its start to Commit; destroyed without Commit it leaves no
// step. An empty record (made by default, or moved from) records nothing.
class MoveRecord {
  public:
    MoveRecord() = default;
    MoveRecord(MoveRecord&& other) noexcept : moves_(other.moves_), ticket_(other.ticket_) {
        other.moves_ = nullptr;
    }
    MoveRecord& operator=(MoveRecord&& other) noexcept;
    MoveRecord(const MoveRecord&) = delete;
    MoveRecord& operator=(const MoveRecord&) = delete;
    ~MoveRecord();

    // The move ends: what it changed becomes one step of the history, and the menu shows it.
    void Commit();
    // The move ends without a step: its pieces go back as they were when it began.
    void Revert();

  private:
    friend class Moves;
    MoveRecord(Moves& moves, std::uint64_t ticket) : moves_(&moves), ticket_(ticket) {}
    Moves* moves_ = nullptr;
    // The move this record began; 0 when it began none (no pieces). A later move that begins
    // while this one is open commits it first, and this record then has nothing left to end.
    std::uint64_t ticket_ = 0;
};

class Moves {
  public:
    Moves(GameState& state, WindowModel& model, const OptionValues& options);

    // Starts recording a move of piece n: its group, or every piece while joining is on or
    // with n 0 (a joined drop, a spread, a restart, a solution). Without pieces nothing is
    // recorded, but the commit still refreshes the menu.
    MoveRecord Record(int n);

    // Puts the last step back (back) or makes the last undone step again, and redraws its
    // pieces; gives the step's cheat count, -1 when there was nothing to do.
    int Step(bool back);
    // No moves to undo, none to redo, and the menu says so.
    void Clear();
    // "&Annuler" and "&Rétablir" enabled as the history allows.
    void ShowMenus();
    bool Open() const { return history_.Open(); }
    const morcel::History& History() const { return history_; }

  private:
    friend class MoveRecord;
    void Commit(std::uint64_t ticket);
    void Revert(std::uint64_t ticket);
    void Abandon(std::uint64_t ticket);

    GameState& state_;
    WindowModel& model_;
    const OptionValues& options_;

    morcel::History history_;
    // The open move's ticket (0 when none is open) and the last ticket given.
    std::uint64_t open_ = 0;
    std::uint64_t lastTicket_ = 0;
    std::vector<int> changed_;
};

}  // namespace morcel
