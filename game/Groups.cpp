// Groups of joined pieces, and the geometry of neighbours in a turned picture.
#include "game/Groups.h"

#include <cstdlib>
#include <utility>

namespace morcel {

namespace {

// A frame's top-left corner and size after `turn` quarter turns of the whole picture about
// the board's origin. Only differences between two frames are used, so the turned picture
// needs no size: (x, y, w, h) becomes (-y - h, x, h, w) at each turn.
struct Turned {
    int x, y, w, h;
};

Turned TurnFrame(const PieceFrame& f, int turn) {
    Turned t{f.homeX, f.homeY, f.width, f.height};
    // Masking with 3 keeps the turn within 0 to 3, and four turns are the same as none.
    for (int k = 0; k < (turn & 3); ++k) t = {-t.y - t.h, t.x, t.h, t.w};
    return t;
}

void ShiftGroup(const std::vector<int>& members, std::vector<PiecePose>& poses, int dx, int dy) {
    for (int m : members) {
        poses[std::size_t(m)].x += dx;
        poses[std::size_t(m)].y += dy;
    }
}

// How far q lies from its exact place beside m, or false when the two cannot join at all.
bool Offset(const std::vector<PieceFrame>& frames, const std::vector<PiecePose>& poses, int m,
            int q, Point& off) {
    const PiecePose& pm = poses[std::size_t(m)];
    const PiecePose& pq = poses[std::size_t(q)];
    // A placed or hidden piece is not loose, and pieces turned differently have no common edge to
    // compare.
    if (!pm.loose || !pq.loose || pm.turn != pq.turn) return false;
    const Point rel = RelativePlace(frames[std::size_t(m)], frames[std::size_t(q)], pm.turn);
    // Zero means the two fit exactly. With m at x = 100, a relative place of 50 and q at 155,
    // off.x is 5: m is 5 short, or q is 5 too far.
    off = {pq.x - (pm.x + rel.x), pq.y - (pm.y + rel.y)};
    return true;
}

}  // namespace

// For a at (0, 0) and b at (100, 0), both 100 x 80, turn 0 gives (100, 0). After one turn the
// corners are (-80, 0) and (-80, 100), so the result is (0, 100): the right-hand neighbour now
// lies below.
Point RelativePlace(const PieceFrame& a, const PieceFrame& b, int turn) {
    const Turned ta = TurnFrame(a, turn);
    const Turned tb = TurnFrame(b, turn);
    return {tb.x - ta.x, tb.y - ta.y};
}

// Puts each piece in a group that bears its own number; index 0 stays unused. From here on there
// are as many group indexes as pieces, and an index is either in use or in spare_ with an empty
// member list. Join, Leave and Break all keep to this.
void PieceGroups::Reset(int count, int columns, std::vector<std::vector<int>> neighbours) {
    count_ = count > 0 ? count : 0;
    // At least 1, since Neighbours divides by it.
    columns_ = columns > 0 ? columns : 1;
    neighbours_ = std::move(neighbours);
    groupOf_.assign(std::size_t(count_) + 1, 0);
    members_.resize(std::size_t(count_) + 1);
    for (auto& m : members_) m.clear();
    spare_.clear();
    for (int n = 1; n <= count_; ++n) {
        groupOf_[std::size_t(n)] = n;
        members_[std::size_t(n)].push_back(n);
    }
}

// Gives a reference to the live list, which Join, Leave and Break change. JoinAtDrop takes a copy
// for that reason.
const std::vector<int>& PieceGroups::Members(int n) const {
    static const std::vector<int> none;
    if (!Valid(n)) return none;
    return members_[std::size_t(groupOf_[std::size_t(n)])];
}

bool PieceGroups::Together(int a, int b) const {
    return Valid(a) && Valid(b) && groupOf_[std::size_t(a)] == groupOf_[std::size_t(b)];
}

void PieceGroups::Dissolve() {
    // Reset replaces the neighbour table with its argument, so the present one is passed back in
    // to survive.
    std::vector<std::vector<int>> neighbours = std::move(neighbours_);
    Reset(count_, columns_, std::move(neighbours));
}

int PieceGroups::Neighbours(int n, int out[kMaxNeighbours]) const {
    if (!Valid(n)) return 0;
    // A given table takes precedence. The grid rule below serves only when there is none.
    if (!neighbours_.empty()) {
        if (std::size_t(n) >= neighbours_.size()) return 0;
        int k = 0;
        for (const int q : neighbours_[std::size_t(n)]) {
            if (k == kMaxNeighbours) break;
            if (Valid(q)) out[k++] = q;
        }
        return k;
    }
    // Numbers run row by row from 1. With 4 columns and 10 pieces, 7 is in column 2: its
    // neighbours are 6, 3 and 8, while 11 is past the count.
    const int column = (n - 1) % columns_;
    int k = 0;
    if (column > 0) out[k++] = n - 1;
    if (n - columns_ >= 1) out[k++] = n - columns_;
    if (column < columns_ - 1 && n + 1 <= count_) out[k++] = n + 1;
    if (n + columns_ <= count_) out[k++] = n + columns_;
    return k;
}

void PieceGroups::Join(int a, int b) {
    if (!Valid(a) || !Valid(b)) return;
    int ga = groupOf_[std::size_t(a)];
    int gb = groupOf_[std::size_t(b)];
    if (ga == gb) return;
    // The smaller group is poured into the larger, so fewer pieces are relabelled. On equal sizes
    // the group of `a` keeps its index.
    if (members_[std::size_t(ga)].size() < members_[std::size_t(gb)].size()) std::swap(ga, gb);
    std::vector<int>& into = members_[std::size_t(ga)];
    std::vector<int>& from = members_[std::size_t(gb)];
    for (int m : from) {
        groupOf_[std::size_t(m)] = ga;
        into.push_back(m);
    }
    // The emptied index goes to spare_, for Leave or Break to use again.
    from.clear();
    spare_.push_back(gb);
}

void PieceGroups::Leave(int n) {
    if (!Valid(n)) return;
    const int g = groupOf_[std::size_t(n)];
    std::vector<int> rest;
    rest.swap(members_[std::size_t(g)]);
    // A piece already alone has nothing to leave, so its list is put back as it was.
    if (rest.size() <= 1) {
        rest.swap(members_[std::size_t(g)]);
        return;
    }
    // There are as many group indexes as pieces, so a spare one always exists here.
    const int alone = spare_.back();
    spare_.pop_back();
    groupOf_[std::size_t(n)] = alone;
    members_[std::size_t(alone)].push_back(n);

    // The others fall apart where n held them together: each connected part becomes a
    // group, the first one keeping the old index.
    for (int m : rest)
        if (m != n) groupOf_[std::size_t(m)] = -1;
    bool first = true;
    std::vector<int> stack;
    // With 1, 2 and 3 joined in a row, taking 2 out gives it a spare index; 1 keeps the old index
    // and 3 gets another spare one.
    for (int start : rest) {
        if (start == n || groupOf_[std::size_t(start)] != -1) continue;
        int id = g;
        if (!first) {
            id = spare_.back();
            spare_.pop_back();
        }
        first = false;
        // Labelled as it goes on the stack, so that no piece is stacked twice.
        groupOf_[std::size_t(start)] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int m = stack.back();
            stack.pop_back();
            members_[std::size_t(id)].push_back(m);
            int near[4];
            const int k = Neighbours(m, near);
            for (int i = 0; i < k; ++i) {
                if (groupOf_[std::size_t(near[i])] != -1) continue;
                groupOf_[std::size_t(near[i])] = id;
                stack.push_back(near[i]);
            }
        }
    }
}

void PieceGroups::Break(int n) {
    if (!Valid(n)) return;
    const int g = groupOf_[std::size_t(n)];
    std::vector<int> members;
    members.swap(members_[std::size_t(g)]);
    for (std::size_t i = 0; i < members.size(); ++i) {
        int id = g;
        // The first member keeps the old index. A group of s pieces needs s - 1 more, as many as
        // its joins had put in spare_.
        if (i > 0) {
            id = spare_.back();
            spare_.pop_back();
        }
        groupOf_[std::size_t(members[i])] = id;
        members_[std::size_t(id)].push_back(members[i]);
    }
}

void RebuildGroups(PieceGroups& groups, const std::vector<PieceFrame>& frames,
                   const std::vector<PiecePose>& poses) {
    // Comes before the size test, so frames or poses too short for the count leave every piece
    // alone.
    groups.Dissolve();
    const int count = groups.Count();
    if (int(frames.size()) <= count || int(poses.size()) <= count) return;
    for (int n = 1; n <= count; ++n) {
        int near[kMaxNeighbours];
        const int k = groups.Neighbours(n, near);
        for (int i = 0; i < k; ++i) {
            const int q = near[i];
            // Each pair once, from its lower number.
            if (q <= n) continue;
            Point off;
            // Only an exact fit counts here, with no snap distance: neighbours one pixel off stay
            // apart.
            if (Offset(frames, poses, n, q, off) && off.x == 0 && off.y == 0) groups.Join(n, q);
        }
    }
}

bool JoinAtDrop(PieceGroups& groups, const std::vector<PieceFrame>& frames,
                std::vector<PiecePose>& poses, int dropped, int snap) {
    const int count = groups.Count();
    if (dropped < 1 || dropped > count) return false;
    if (int(frames.size()) <= count || int(poses.size()) <= count) return false;
    bool joined = false;
    // Each join changes the group, so the search starts over until nothing more joins.
    for (bool again = true; again;) {
        again = false;
        // A copy, because Join below adds to the list or empties it.
        const std::vector<int> members = groups.Members(dropped);
        for (int m : members) {
            int near[kMaxNeighbours];
            const int k = groups.Neighbours(m, near);
            for (int i = 0; i < k && !again; ++i) {
                const int q = near[i];
                Point off;
                if (groups.Together(m, q) || !Offset(frames, poses, m, q, off)) continue;
                // Strictly less on both axes: with a snap of 10, an offset of 9 joins and 10 does
                // not.
                if (std::abs(off.x) >= snap || std::abs(off.y) >= snap) continue;
                if (!joined) {
                    // The first join moves the dropped group onto its neighbour. Later ones move
                    // the neighbour's group instead, since moving the dropped one again would
                    // carry along the pieces it has just joined.
                    ShiftGroup(members, poses, off.x, off.y);
                } else {
                    ShiftGroup(groups.Members(q), poses, -off.x, -off.y);
                }
                groups.Join(m, q);
                joined = true;
                again = true;
            }
            if (again) break;
        }
    }
    return joined;
}

void TurnGroup(const PieceGroups& groups, const std::vector<PieceFrame>& frames,
               std::vector<PiecePose>& poses, int pivot) {
    const int count = groups.Count();
    if (pivot < 1 || pivot > count) return;
    if (int(frames.size()) <= count || int(poses.size()) <= count) return;
    PiecePose& p = poses[std::size_t(pivot)];
    // Worked out before the loop, because `p` is also one of the members whose turn the loop sets.
    int turn = p.turn + 1;
    if (turn > 3 || turn < 0) turn = 0;
    for (int m : groups.Members(pivot)) {
        PiecePose& pm = poses[std::size_t(m)];
        pm.turn = turn;
        // The pivot keeps its position, and each other member is placed from it with its frame
        // turned the same way. Places are thus computed afresh at each turn, and no error builds
        // up.
        if (m == pivot) continue;
        const Point rel = RelativePlace(frames[std::size_t(pivot)], frames[std::size_t(m)], turn);
        pm.x = p.x + rel.x;
        pm.y = p.y + rel.y;
    }
}

}  // namespace morcel
