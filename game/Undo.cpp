// The "&Édition" menu's history: each move recorded by a scoped record, and a step of it put
// back on the table or made again.
#include <algorithm>
#include <utility>
#include <vector>

#include "game/Moves.h"
#include "game/Pieces.h"
#include "game/WindowModel.h"

namespace morcel {

// The record already held here is abandoned first, since its ticket would otherwise stay open with
// no record left to close it. Emptying other.moves_ leaves one owner per ticket, and the self
// check keeps a move onto itself from abandoning its own step.
MoveRecord& MoveRecord::operator=(MoveRecord&& other) noexcept {
    if (this != &other) {
        if (moves_ != nullptr) moves_->Abandon(ticket_);
        moves_ = std::exchange(other.moves_, nullptr);
        ticket_ = other.ticket_;
    }
    return *this;
}

MoveRecord::~MoveRecord() {
    if (moves_ != nullptr) moves_->Abandon(ticket_);
}

// moves_ is emptied before the call, so a second Commit or Revert, and the destructor after it, do
// nothing.
void MoveRecord::Commit() {
    if (moves_ != nullptr) std::exchange(moves_, nullptr)->Commit(ticket_);
}

void MoveRecord::Revert() {
    if (moves_ != nullptr) std::exchange(moves_, nullptr)->Revert(ticket_);
}

Moves::Moves(GameState& state, WindowModel& model, const OptionValues& options)
    : state_(state), model_(model), options_(options) {}

MoveRecord Moves::Record(int n) {
    // Ticket 0 stands for no step: closing it leaves the history alone, though Commit and Revert
    // still refresh the menus.
    if (!state_.InPlay()) return MoveRecord(*this, 0);
    // A joined drop may move the groups it meets, a restart or a solution any piece.
    if (n <= 0 || options_.PiecesMenu.JoinNeighbours)
        history_.BeginAll(state_.table, state_.autoPlaced);
    else
        history_.Begin(state_.table, state_.table.Groups.Members(n), state_.autoPlaced);
    // A newer record takes over open_. After tickets 5 and 6, open_ is 6, so closing 5 no longer
    // touches the history.
    open_ = ++lastTicket_;
    return MoveRecord(*this, open_);
}

void Moves::Commit(std::uint64_t ticket) {
    if (ticket != 0 && ticket == open_) {
        history_.Commit(state_.table);
        open_ = 0;
    }
    ShowMenus();
}

void Moves::Revert(std::uint64_t ticket) {
    if (ticket != 0 && ticket == open_) {
        history_.Revert(state_.table, options_.PiecesMenu.JoinNeighbours, changed_);
        open_ = 0;
        if (state_.table.Pool != nullptr) ShowChanged(*state_.table.Pool, changed_);
    }
    ShowMenus();
}

// Unlike Revert, this does not hand the table to the history: the step is dropped and the pieces
// stay where they are.
void Moves::Abandon(std::uint64_t ticket) {
    if (ticket == 0 || ticket != open_) return;
    history_.Abort();
    open_ = 0;
}

void Moves::Clear() {
    history_.Clear();
    open_ = 0;
    ShowMenus();
}

void Moves::ShowMenus() {
    const bool pieces = state_.InPlay();
    const bool undo = pieces && history_.CanUndo();
    const bool redo = pieces && history_.CanRedo();
    // The window is told only when the state differs from the model's, as this runs after every
    // commit.
    if (model_.Menu(MenuItem::Annuler).enabled != undo)
        model_.SetMenuEnabled(MenuItem::Annuler, undo);
    if (model_.Menu(MenuItem::Retablir).enabled != redo)
        model_.SetMenuEnabled(MenuItem::Retablir, redo);
}

int Moves::Step(bool back) {
    const bool joined = options_.PiecesMenu.JoinNeighbours;
    const int cheats = back ? history_.Undo(state_.table, joined, changed_)
                            : history_.Redo(state_.table, joined, changed_);
    // A negative result goes straight back to the caller, with nothing drawn.
    if (cheats < 0) return cheats;
    ShowChanged(*state_.table.Pool, changed_);
    return cheats;
}

}  // namespace morcel
