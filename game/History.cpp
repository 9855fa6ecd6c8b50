// The moves of a game: recording the pieces a move changed, and putting them back.
#include "game/History.h"

#include <algorithm>
#include <limits>

#include "game/Pieces.h"

namespace morcel {

namespace {

// Clamps to the 16-bit range instead of wrapping: 40000 is kept as 32767.
std::int16_t Short(int v) {
    return std::int16_t(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max()));
}

// The layer is left out on purpose to note: a piece that was only raised in the stack makes no
// move of its own.
bool SameSpot(const History::PieceState& a, const History::PieceState& b) {
    return a.x == b.x && a.y == b.y && a.turn == b.turn && a.placed == b.placed && a.tray == b.tray;
}

// The pool's stacking order sorted by layer again, pieces of one layer kept in their order.
void Restack(TPool& pool) {
    // The order is gathered before anything is unlinked, since unlinking changes the list being
    // walked. Appending from the lowest layer up leaves the highest on top.
    std::vector<TSprite*> order;
    for (TSprite* s = pool.First; s; s = s->Next) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const TSprite* a, const TSprite* b) { return a->Layer < b->Layer; });
    for (TSprite* s : order) pool.Unlink(s);
    for (TSprite* s : order) pool.AppendOnTop(s);
}

}  // namespace

void History::Clear() {
    steps_.clear();
    undone_ = 0;
    moves_ = 0;
    open_ = false;
}

// What can't be found keeps its default: layer 0 without a sprite, turn 0 without a cell, tray 0
// when TrayOf has no entry for n. The table must have a pool.
History::PieceState History::Read(const Table& table, int n) {
    const TPool& pool = *table.Pool;
    PieceState s;
    s.x = pool.PositionX(n);
    s.y = pool.PositionY(n);
    if (const TSprite* sprite = pool.Sprite(n)) s.layer = sprite->Layer;
    // The groups know the grid's columns for as long as the pool lives.
    if (const PieceCell* cell = FindCell(table.Pieces, table.Groups.Columns(), n))
        s.turn = cell->Rotation;
    s.placed = IsPlaced(&pool, n);
    if (std::size_t(n) < table.TrayOf.size()) s.tray = table.TrayOf[std::size_t(n)];
    return s;
}

// Names each group by its smallest member, so groups can be compared between two moments whatever
// their internal indexes: pieces 3, 5 and 7 joined all get label 3. A 0 marks a piece not reached
// yet, as labels start at 1.
void History::Labels(const Table& table, std::vector<std::uint16_t>& out) {
    const int count = table.Pool->Capacity;
    out.assign(std::size_t(count) + 1, 0);
    for (int n = 1; n <= count; ++n) {
        if (out[std::size_t(n)] != 0) continue;
        const std::vector<int>& members = table.Groups.Members(n);
        // The groups may not cover this number; the piece then counts as alone.
        if (members.empty()) {
            out[std::size_t(n)] = std::uint16_t(n);
            continue;
        }
        const int smallest = *std::min_element(members.begin(), members.end());
        for (int m : members)
            if (m >= 1 && m <= count) out[std::size_t(m)] = std::uint16_t(smallest);
    }
}

bool History::OpenMove(const Table& table, int cheats) {
    if (open_) Commit(table);
    if (table.Pool == nullptr) return false;
    const int count = table.Pool->Capacity;
    // Numbers past what a step can hold are not recorded.
    if (count > std::numeric_limits<std::uint16_t>::max()) return false;
    open_ = true;
    cheats_ = cheats;
    pool_ = table.Pool;
    // Kept beside the pointer because an address alone can't tell one pool from a later one; Close
    // compares both.
    generation_ = table.PoolGeneration;
    // Old entries may remain here. Close reads only the numbers listed in pieces_, and Note has
    // filled those afresh.
    before_.resize(std::size_t(count) + 1);
    pieces_.clear();
    mark_.assign(std::size_t(count) + 1, 0);
    Labels(table, labelsBefore_);
    return true;
}

// The first call for a piece counts and repeats are ignored, so a number given twice makes one
// entry. It must run before the piece changes.
void History::Note(const Table& table, int n) {
    if (n < 1 || n > table.Pool->Capacity || mark_[std::size_t(n)]) return;
    mark_[std::size_t(n)] = 1;
    pieces_.push_back(n);
    before_[std::size_t(n)] = Read(table, n);
}

void History::Begin(const Table& table, std::span<const int> pieces, int cheats) {
    if (!OpenMove(table, cheats)) return;
    for (int n : pieces) Note(table, n);
}

void History::BeginAll(const Table& table, int cheats) {
    if (!OpenMove(table, cheats)) return;
    for (int n = 1; n <= table.Pool->Capacity; ++n) Note(table, n);
}

bool History::Commit(const Table& table) {
    Step step;
    // Undone steps are dropped only after this succeeds, so a move that changed nothing leaves
    // redo available.
    if (!Close(table, step)) return false;
    // A new step takes the place of every step that was undone.
    for (; undone_ > 0; --undone_) {
        moves_ -= steps_.back().moves.size();
        steps_.pop_back();
    }
    moves_ += step.moves.size();
    steps_.push_back(std::move(step));
    Trim();
    return true;
}

// Builds the step as Commit would, applies it backwards and lets it go; the stored steps and what
// can be redone stay as they were.
void History::Revert(Table& table, bool groups, std::vector<int>& changed) {
    changed.clear();
    Step step;
    if (Close(table, step)) Apply(table, step, true, groups, changed);
}

bool History::Close(const Table& table, Step& step) {
    if (!open_) return false;
    // Cleared before the checks, so the move is over whatever the result.
    open_ = false;
    // A new game released the pieces the move began with.
    if (table.Pool == nullptr || table.Pool != pool_ || table.PoolGeneration != generation_)
        return false;

    step.cheatsBefore = cheats_;
    for (int n : pieces_) {
        const PieceState& from = before_[std::size_t(n)];
        const PieceState to = Read(table, n);
        if (SameSpot(from, to)) continue;
        Move m;
        m.piece = std::uint16_t(n);
        // A turn from 1 to 3 packs as 1 | (3 << 2) = 13; Apply gets back 13 & 3 = 1 and (13 >> 2)
        // & 3 = 3.
        m.turns = std::uint8_t((from.turn & 3) | ((to.turn & 3) << 2));
        m.placed = std::uint8_t((from.placed ? 1 : 0) | (to.placed ? 2 : 0));
        m.fromX = Short(from.x);
        m.fromY = Short(from.y);
        m.toX = Short(to.x);
        m.toY = Short(to.y);
        m.fromLayer = from.layer;
        m.toLayer = to.layer;
        m.fromTray = std::uint8_t(from.tray);
        m.toTray = std::uint8_t(to.tray);
        step.moves.push_back(m);
    }

    // The groups that changed, with every piece that was or is in one of them, so that the
    // step holds whole groups on both sides.
    Labels(table, labelsAfter_);
    const std::size_t size = labelsAfter_.size();
    if (labelsBefore_.size() == size) {
        // From here mark_ no longer means "noted" but "belongs in step.groups".
        std::fill(mark_.begin(), mark_.end(), 0);
        std::vector<std::uint8_t> beforeLabel(size, 0), afterLabel(size, 0);
        bool any = false;
        for (std::size_t n = 1; n < size; ++n) {
            if (labelsBefore_[n] == labelsAfter_[n]) continue;
            beforeLabel[labelsBefore_[n]] = 1;
            afterLabel[labelsAfter_[n]] = 1;
            any = true;
        }
        // Repeats until no piece is added, as each one may bring in another group. If 3 leaves
        // {1,2,3}, only its label changes (1 to 3), yet 1 and 2 share its old label and are
        // recorded too. With 3 alone, redo would break the whole group and never rejoin 1 and 2.
        for (bool grew = any; grew;) {
            grew = false;
            for (std::size_t n = 1; n < size; ++n) {
                if (mark_[n]) continue;
                if (!beforeLabel[labelsBefore_[n]] && !afterLabel[labelsAfter_[n]]) continue;
                mark_[n] = 1;
                grew = true;
                if (!beforeLabel[labelsBefore_[n]] || !afterLabel[labelsAfter_[n]]) {
                    beforeLabel[labelsBefore_[n]] = 1;
                    afterLabel[labelsAfter_[n]] = 1;
                }
            }
        }
        for (std::size_t n = 1; n < size; ++n)
            if (mark_[n])
                step.groups.push_back({std::uint16_t(n), labelsBefore_[n], labelsAfter_[n]});
    }

    // A changed group is enough for a step, even when no piece moved.
    return !step.moves.empty() || !step.groups.empty();
}

void History::Trim() {
    // The last step stays even if it alone exceeds kMaxMoves. Commit has already dropped the
    // undone steps, so those removed here are the oldest that could be undone.
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || moves_ > kMaxMoves)) {
        moves_ -= steps_.front().moves.size();
        steps_.pop_front();
    }
}

int History::Undo(Table& table, bool groups, std::vector<int>& changed) {
    changed.clear();
    if (!CanUndo() || table.Pool == nullptr || open_) return -1;
    // Undone steps sit at the end: with 5 steps and 2 undone, this takes index 5 - 1 - 2 = 2.
    const Step& step = steps_[steps_.size() - 1 - undone_];
    ++undone_;
    Apply(table, step, true, groups, changed);
    return step.cheatsBefore;
}

int History::Redo(Table& table, bool groups, std::vector<int>& changed) {
    changed.clear();
    if (!CanRedo() || table.Pool == nullptr || open_) return -1;
    // Lowered before the index is worked out: with 5 steps and 2 undone, it becomes 1 and index 3
    // is made again, the earliest undone step.
    --undone_;
    const Step& step = steps_[steps_.size() - 1 - undone_];
    Apply(table, step, false, groups, changed);
    return 0;
}

// `back` picks the before half of each record, otherwise the after half. Pieces without a sprite
// are skipped and not reported in `changed`.
void History::Apply(Table& table, const Step& step, bool back, bool groups,
                    std::vector<int>& changed) {
    TPool& pool = *table.Pool;
    const int columns = table.Groups.Columns();
    bool restack = false;
    for (const Move& m : step.moves) {
        const int n = m.piece;
        TSprite* sprite = pool.Sprite(n);
        if (sprite == nullptr || n > pool.Capacity) continue;
        const int turn = back ? (m.turns & 3) : ((m.turns >> 2) & 3);
        const bool placed = (m.placed & (back ? 1 : 2)) != 0;
        const int layer = back ? m.fromLayer : m.toLayer;
        if (PieceCell* cell = FindCell(table.Pieces, columns, n); cell != nullptr) {
            if (sprite->QuarterTurns != turn) pool.SetRotation(n, turn);
            cell->Rotation = turn;
        }
        pool.SetPosition(n, back ? m.fromX : m.toX, back ? m.fromY : m.toY);
        SetPlaced(pool, n, placed);
        const int tray = back ? m.fromTray : m.toTray;
        // The list grows only for a real tray; a missing entry already reads as 0, on the table.
        if (tray != 0 && table.TrayOf.size() <= std::size_t(n))
            table.TrayOf.resize(std::size_t(pool.Capacity) + 1, 0);
        if (std::size_t(n) < table.TrayOf.size()) table.TrayOf[std::size_t(n)] = std::uint8_t(tray);
        if (sprite->Layer != layer) {
            // Setting the layer doesn't move the sprite in the stacking list, so one Restack
            // follows after all pieces are done.
            sprite->Layer = layer;
            restack = true;
        }
        changed.push_back(n);
    }
    if (restack) Restack(pool);

    if (groups && table.Groups.Count() == pool.Capacity) {
        // All breaks come before the first join, or a later break would undo a group just rebuilt.
        // Since the step holds whole groups, the label piece is listed too: 4, 7 and 9 with label
        // 4 become Join(4, 7) and Join(4, 9).
        for (const Regroup& r : step.groups) table.Groups.Break(r.piece);
        for (const Regroup& r : step.groups) {
            const int label = back ? r.before : r.after;
            if (label != r.piece) table.Groups.Join(label, r.piece);
        }
    }
}

void ShowChanged(TPool& pool, const std::vector<int>& changed) {
    // Past this many pieces the whole pool is redrawn at once rather than piece by piece.
    constexpr std::size_t kRedrawAllFrom = 64;
    if (changed.size() >= kRedrawAllFrom) {
        pool.Update();
    } else if (changed.size() == 1 && pool.Last == pool.Sprite(changed.front())) {
        // MoveSprite draws its piece on top: only for the piece that is.
        pool.MoveSprite(changed.front());
    } else if (!changed.empty()) {
        // A single piece that isn't topmost comes here as well, so redrawing it doesn't bring it
        // to the front.
        pool.MoveSprites(changed);
    }
}

}  // namespace morcel
