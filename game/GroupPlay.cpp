// Groups of joined pieces in play: raising, turning, dragging and dropping a whole group, and
// the joins a drop makes.
#include <algorithm>
#include <climits>
#include <utility>

#include "game/Dealer.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"

namespace morcel {

// How far n's group must move so that every member's hot spot lies on the board, each member
// at place(member); where the group is wider than the board, its right and bottom edges win,
// as they do for a dragged piece.
template <typename Place>
Point Play::GroupShiftOntoBoard(int n, Place place) const {
    const TPool& pool = *state_.table.Pool;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    // An empty group leaves the extremes at their starting values, and the shift comes out as
    // zero.
    for (int m : state_.table.Groups.Members(n)) {
        const Point p = place(m);
        minX = std::min(minX, p.x + pool.HotSpotX(m));
        maxX = std::max(maxX, p.x + pool.HotSpotX(m));
        minY = std::min(minY, p.y + pool.HotSpotY(m));
        maxY = std::max(maxY, p.y + pool.HotSpotY(m));
    }
    // With a board 800 wide, hot spots from -30 to 500 give dx = 30. From -10 to 850, dx is first
    // 10, then 860 passes 800 and dx becomes -50: the right edge is tested last and wins.
    int dx = minX < 0 ? -minX : 0;
    int dy = minY < 0 ? -minY : 0;
    if (maxX + dx > model_.BoardWidth()) dx = model_.BoardWidth() - maxX;
    if (maxY + dy > model_.BoardHeight()) dy = model_.BoardHeight() - maxY;
    return {dx, dy};
}

void Play::ReadPoses() {
    const TPool* pool = state_.table.Pool;
    const int count = pool != nullptr ? pool->Capacity : 0;
    // One more than the pieces, because entries are indexed by piece number and numbers start at
    // 1.
    frames_.assign(std::size_t(count) + 1, PieceFrame{});
    poses_.assign(std::size_t(count) + 1, PiecePose{});
    for (const PieceRef piece : AllPieces(state_.layout)) {
        const int n = piece.number;
        // Without a pool the count is 0, so the loop ends here before `pool` is dereferenced.
        if (n > count) break;
        const Rect b = dealer_.GetPieceBounds(piece.row, piece.column);
        const Point home = HomeOf(state_.layout, *pool, n);
        // The bounds are inclusive, hence the + 1 on each side.
        frames_[std::size_t(n)] = {home.x, home.y, b.right - b.left + 1, b.bottom - b.top + 1};
        // A piece the edge filter hides is no loose piece to join.
        poses_[std::size_t(n)] = {pool->PositionX(n), pool->PositionY(n),
                                  state_.table.Pieces[piece.row][piece.column].Rotation,
                                  !IsPlaced(pool, n) && !aids_.Hidden(n)};
    }
}

// Takes the listed pieces from poses_ to the table. Only those whose turn or position differs are
// written and gathered in changed_, so unchanged pieces are left out of the sprite update.
void Play::ApplyPoses(const std::vector<int>& pieces) {
    TPool& pool = *state_.table.Pool;
    changed_.clear();
    for (int n : pieces) {
        if (n < 1 || n >= int(poses_.size())) continue;
        const PiecePose& p = poses_[std::size_t(n)];
        PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, n);
        bool moved = false;
        // The turn is held both in the table's cell and in the pool, and the two must change
        // together.
        if (cell != nullptr && cell->Rotation != p.turn) {
            cell->Rotation = p.turn;
            pool.SetRotation(n, p.turn);
            moved = true;
        }
        if (pool.PositionX(n) != p.x || pool.PositionY(n) != p.y) {
            pool.SetPosition(n, p.x, p.y);
            moved = true;
        }
        if (moved) changed_.push_back(n);
    }
    if (changed_.size() == 1) {
        pool.MoveSprite(changed_.front());
    } else if (!changed_.empty()) {
        pool.MoveSprites(changed_);
    }
}

void Play::RaiseGroup(int n) {
    RaiseWith(n, [this, n](int m) { return state_.table.Groups.Together(m, n); });
}

void Play::TurnGroupAt(int n) {
    // Poses are read afresh from the pool, as TurnGroup and the shift below work on poses_ and not
    // on the pool itself.
    ReadPoses();
    TurnGroup(state_.table.Groups, frames_, poses_, n);
    // Every hot spot stays on the board, as a dragged piece's does.
    const Point by = GroupShiftOntoBoard(n, [this](int m) {
        return Point{poses_[std::size_t(m)].x, poses_[std::size_t(m)].y};
    });
    // The same shift goes to each member, so the joined edges still meet exactly.
    for (int m : state_.table.Groups.Members(n)) {
        poses_[std::size_t(m)].x += by.x;
        poses_[std::size_t(m)].y += by.y;
    }
    ApplyPoses(state_.table.Groups.Members(n));
}

void Play::StartGroupDrag(int n, int x, int y) {
    drag_ = DragOf(n, x, y, state_.table.Groups.Members(n), false);
}

// Records each member's place relative to piece n, and the box around all hot spots relative to n
// as well. MoveGroup can then clamp a whole group with four comparisons, without going through the
// members.
Drag Play::DragOf(int n, int x, int y, std::vector<int> members, bool selection) const {
    const TPool& pool = *state_.table.Pool;
    const int px = pool.PositionX(n);
    const int py = pool.PositionY(n);
    Drag drag{
        n,        {x - px, y - py}, std::move(members), {}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        selection};
    drag.offsets.reserve(drag.members.size());
    Rect& h = drag.hotSpots;
    for (int m : drag.members) {
        const Point off{pool.PositionX(m) - px, pool.PositionY(m) - py};
        drag.offsets.push_back(off);
        h.left = std::min(h.left, off.x + pool.HotSpotX(m));
        h.top = std::min(h.top, off.y + pool.HotSpotY(m));
        h.right = std::max(h.right, off.x + pool.HotSpotX(m));
        h.bottom = std::max(h.bottom, off.y + pool.HotSpotY(m));
    }
    return drag;
}

void Play::MoveGroup(int x, int y) {
    const Drag& drag = *drag_;
    const Rect& h = drag.hotSpots;
    const Point off = drag.offset;
    const int width = model_.BoardWidth();
    // Left and top are tested first, so right and bottom win when the group is larger than the
    // board. With h.left = -100 and off.x = 20, x = 50 would put the leftmost hot spot at -70; x
    // becomes 120 and that hot spot lands on 0.
    const int height = model_.BoardHeight();
    // Every member's hot spot stays on the board, as a lone piece's does.
    if (h.left + x - off.x < 0) x = off.x - h.left;
    if (h.top + y - off.y < 0) y = off.y - h.top;
    if (h.right + x - off.x > width) x = width - h.right + off.x;
    if (h.bottom + y - off.y > height) y = height - h.bottom + off.y;

    TPool& pool = *state_.table.Pool;
    const int px = x - off.x;
    const int py = y - off.y;
    // Places come from the offsets taken at the start of the drag, not from the last position, so
    // clamping never distorts the group.
    for (std::size_t i = 0; i < drag.members.size(); ++i)
        pool.SetPosition(drag.members[i], px + drag.offsets[i].x, py + drag.offsets[i].y);
    pool.MoveSprites(drag.members);
}

void Play::DropGroup(const Drag& drag) {
    TPool& pool = *state_.table.Pool;
    const int n = drag.piece;
    // The dragged piece alone decides for all the members.
    if (SnapsHome(n)) {
        // The whole group goes home; placed pieces belong to no group.
        state_.table.Groups.Break(n);
        // The drag holds its own list of members, so it is still complete after Break has emptied
        // the group.
        for (int m : drag.members) {
            const Point h = HomeOf(state_.layout, pool, m);
            pool.SetPosition(m, h.x, h.y);
            pool.SetLayer(m, 0);
            SetPlaced(pool, m, true);
            aids_.Deselect(m);
        }
        pool.MoveSprites(drag.members);
        aids_.FlashOutlines(drag.members);
        aids_.Sound(GameSound::Snap);
        return;
    }
    // Cleared before the join, since ReadPoses counts a placed piece as not loose and JoinAtDrop
    // would then pass it over.
    for (int m : drag.members) SetPlaced(pool, m, false);
    RaiseGroup(n);
    if (options_.PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
}

void Play::JoinAfterDrop(int n) {
    // Groups set up for another number of pieces do not match the pool, and their numbers could
    // not be used with its poses.
    if (state_.table.Groups.Count() != state_.table.Pool->Capacity) return;
    ReadPoses();
    // Changes both the groups and poses_. Nothing reaches the table until ApplyPoses below.
    if (!JoinAtDrop(state_.table.Groups, frames_, poses_, n,
                    model_.DeviceLength(options_.Rules.SnapDistance)))
        return;
    // Members is asked again after the join, so the list includes the pieces just gained, some of
    // which may have moved too.
    ApplyPoses(state_.table.Groups.Members(n));
    aids_.FlashOutlines(state_.table.Groups.Members(n));
    aids_.Sound(GameSound::Join);
    model_.Announcer().Joined(state_.table.Groups.Size(n));
}

// ---- The selection of several pieces, moved and turned as one.

Drag Play::StartSelectionDrag(int n, int x, int y) {
    TPool& pool = *state_.table.Pool;
    const Selection& selection = aids_.CurrentSelection();
    // Raised by membership of the selection, where RaiseGroup uses membership of the group.
    RaiseWith(n, [&selection](int m) { return selection.Contains(m); });

    Drag drag = DragOf(n, x, y, selection.Pieces(), true);
    pool.MoveSprites(drag.members);
    return drag;
}

void Play::TurnSelection() {
    // Each piece turns in place, each group about itself, once.
    const std::vector<int> pieces = aids_.CurrentSelection().Pieces();
    std::vector<int> turned;
    for (int n : pieces) {
        // A group with several selected pieces would otherwise turn once for each of them: with 4
        // and 5 joined and both selected, 4 turns the pair and 5 is skipped.
        if (std::find(turned.begin(), turned.end(), n) != turned.end()) continue;
        if (InGroup(n)) {
            // All members are noted, the unselected ones too, because turning one piece of a group
            // turns the whole of it.
            const std::vector<int> members = state_.table.Groups.Members(n);
            turned.insert(turned.end(), members.begin(), members.end());
        } else {
            turned.push_back(n);
        }
        TurnPiece(n);
    }
}

}  // namespace morcel
