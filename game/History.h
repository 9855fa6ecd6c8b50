// The moves of a game, kept to be undone and made again: each step holds, for every piece it
// moved, where and how it lay before and after, its tray included (about 24 bytes a piece), and the
// groups before and after among the pieces whose groups changed.
//
// A move is recorded by a pair of calls around it:
//     history.Begin(table, pieces);  // or BeginAll(table): the pieces it may touch
//     ... the move ...
//     history.Commit(table);         // one step of what changed, none when nothing did
// Undo and Redo put a step's pieces back on the table (positions, turns, placed marks, layers,
// trays, groups) and name the pieces to redraw; the caller redraws them at once. The history is not
// saved; a new game clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "game/Table.h"

namespace morcel {

class History {
  public:
    // Steps kept at most, and piece moves at most over all steps (about 20 MB): past either the
    // oldest steps go, the newest always stays.
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxMoves = std::size_t(1) << 20;

    // One piece's state as a step finds or leaves it.
    struct PieceState {
        int x = 0;
        int y = 0;
        int layer = 0;
        int turn = 0;
        bool placed = false;
        int tray = 0;  // 0: on the table
    };

    // Nothing to undo or redo, no move open.
    void Clear();

    // Starts a move of these pieces of the table's pool (numbers outside it are passed over);
    // a move still open is committed first.
    // `cheats`, the count of automatic placements before the move, is kept with its step.
    void Begin(const Table& table, std::span<const int> pieces, int cheats = 0);
    // The same for every piece.
    void BeginAll(const Table& table, int cheats = 0);
    // Ends the open move: the pieces that moved, turned or changed their placed mark, and the
    // groups that changed, become one step, which drops every step that could be redone.
    // False when nothing changed.
    bool Commit(const Table& table);
    // Ends the open move without a step.
    void Abort() { open_ = false; }
    // Ends the open move without a step, its pieces put back as they were when it began (place,
    // turn, layer, placed mark, and the groups when `groups`); `changed` as for Undo.
    void Revert(Table& table, bool groups, std::vector<int>& changed);
    bool Open() const { return open_; }

    bool CanUndo() const { return undone_ < steps_.size(); }
    bool CanRedo() const { return undone_ > 0; }
    std::size_t Steps() const { return steps_.size(); }
    std::size_t Moves() const { return moves_; }

    // Puts the last step's pieces back as they were before it, or makes the last undone step
    // again; the groups are put back only when `groups` (joining is on). `changed` receives the
    // pieces whose place, turn or frame changed. Undo gives the step's cheat count from before
    // it, -1 when there was nothing to undo; Redo gives 0, or -1.
    int Undo(Table& table, bool groups, std::vector<int>& changed);
    int Redo(Table& table, bool groups, std::vector<int>& changed);

  private:
    struct Move {
        std::uint16_t piece = 0;
        std::uint8_t turns = 0;   // before in the low two bits, after in the next two
        std::uint8_t placed = 0;  // before in bit 0, after in bit 1
        std::uint8_t fromTray = 0, toTray = 0;
        std::int16_t fromX = 0, fromY = 0, toX = 0, toY = 0;
        std::int32_t fromLayer = 0, toLayer = 0;
    };
    // A piece whose group changed: its group's smallest member before and after.
    struct Regroup {
        std::uint16_t piece = 0;
        std::uint16_t before = 0;
        std::uint16_t after = 0;
    };
    struct Step {
        std::vector<Move> moves;
        std::vector<Regroup> groups;
        int cheatsBefore = 0;
    };

    // Ends the open move as a step, false when nothing changed.
    bool Close(const Table& table, Step& step);
    // Opens a move (committing one still open); false when there is nothing to record.
    bool OpenMove(const Table& table, int cheats);
    // Piece n's state before the open move.
    void Note(const Table& table, int n);
    static PieceState Read(const Table& table, int n);
    static void Labels(const Table& table, std::vector<std::uint16_t>& out);
    void Apply(Table& table, const Step& step, bool back, bool groups, std::vector<int>& changed);
    void Trim();

    std::deque<Step> steps_;
    std::size_t undone_ = 0;  // steps at the end that were undone and may be redone
    std::size_t moves_ = 0;

    bool open_ = false;
    const TPool* pool_ = nullptr;
    std::uint64_t generation_ = 0;
    int cheats_ = 0;
    std::vector<int> pieces_;
    std::vector<PieceState> before_;           // by piece number
    std::vector<std::uint16_t> labelsBefore_;  // by piece number
    std::vector<std::uint16_t> labelsAfter_;
    std::vector<std::uint8_t> mark_;
};

// Redraws the pieces a step changed: one, several at once, or the whole pool for many.
void ShowChanged(TPool& pool, const std::vector<int>& changed);

}  // namespace morcel
