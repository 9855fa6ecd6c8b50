// Groups of joined pieces in play: raising, turning, dragging and dropping a whole group, and
// the joins a drop makes.
#include <algorithm>
#include <climits>
#include <utility>

#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {

// How far n's group must move so that every member's hot spot lies on the board, each member
// at place(member); where the group is wider than the board, its right and bottom edges win,
// as they do for a dragged piece.
template <typename Place>
Point Game::GroupShiftOntoBoard(int n, Place place) const {
    const TPool& pool = *table_.Pool;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int m : table_.Groups.Members(n)) {
        const Point p = place(m);
        minX = std::min(minX, p.x + pool.HotSpotX(m));
        maxX = std::max(maxX, p.x + pool.HotSpotX(m));
        minY = std::min(minY, p.y + pool.HotSpotY(m));
        maxY = std::max(maxY, p.y + pool.HotSpotY(m));
    }
    int dx = minX < 0 ? -minX : 0;
    int dy = minY < 0 ? -minY : 0;
    if (maxX + dx > BoardWidth()) dx = BoardWidth() - maxX;
    if (maxY + dy > BoardHeight()) dy = BoardHeight() - maxY;
    return {dx, dy};
}

void Game::ReadPoses() {
    const TPool* pool = table_.Pool;
    const int count = pool != nullptr ? pool->Capacity : 0;
    frames_.assign(std::size_t(count) + 1, PieceFrame{});
    poses_.assign(std::size_t(count) + 1, PiecePose{});
    for (const PieceRef piece : AllPieces(layout_)) {
        const int n = piece.number;
        if (n > count) break;
        const Rect b = GetPieceBounds(piece.row, piece.column);
        const Point home = HomeOf(layout_, *pool, n);
        frames_[std::size_t(n)] = {home.x, home.y, b.right - b.left + 1, b.bottom - b.top + 1};
        // A piece the edge filter hides is no loose piece to join.
        poses_[std::size_t(n)] = {pool->PositionX(n), pool->PositionY(n),
                                  table_.Pieces[piece.row][piece.column].Rotation,
                                  !IsPlaced(pool, n) && !Hidden(n)};
    }
}

void Game::ApplyPoses(const std::vector<int>& pieces) {
    TPool& pool = *table_.Pool;
    changed_.clear();
    for (int n : pieces) {
        if (n < 1 || n >= int(poses_.size())) continue;
        const PiecePose& p = poses_[std::size_t(n)];
        PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
        bool moved = false;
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

void Game::RaiseGroup(int n) {
    RaiseWith(n, [this, n](int m) { return table_.Groups.Together(m, n); });
}

void Game::TurnGroupAt(int n) {
    ReadPoses();
    TurnGroup(table_.Groups, frames_, poses_, n);
    // Every hot spot stays on the board, as a dragged piece's does.
    const Point by = GroupShiftOntoBoard(n, [this](int m) {
        return Point{poses_[std::size_t(m)].x, poses_[std::size_t(m)].y};
    });
    for (int m : table_.Groups.Members(n)) {
        poses_[std::size_t(m)].x += by.x;
        poses_[std::size_t(m)].y += by.y;
    }
    ApplyPoses(table_.Groups.Members(n));
}

void Game::StartGroupDrag(int n, int x, int y) {
    drag_ = DragOf(n, x, y, table_.Groups.Members(n), false);
}

Drag Game::DragOf(int n, int x, int y, std::vector<int> members, bool selection) const {
    const TPool& pool = *table_.Pool;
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

void Game::MoveGroup(int x, int y) {
    const Drag& drag = *drag_;
    const Rect& h = drag.hotSpots;
    const Point off = drag.offset;
    const int width = BoardWidth();
    const int height = BoardHeight();
    // Every member's hot spot stays on the board, as a lone piece's does.
    if (h.left + x - off.x < 0) x = off.x - h.left;
    if (h.top + y - off.y < 0) y = off.y - h.top;
    if (h.right + x - off.x > width) x = width - h.right + off.x;
    if (h.bottom + y - off.y > height) y = height - h.bottom + off.y;

    TPool& pool = *table_.Pool;
    const int px = x - off.x;
    const int py = y - off.y;
    for (std::size_t i = 0; i < drag.members.size(); ++i)
        pool.SetPosition(drag.members[i], px + drag.offsets[i].x, py + drag.offsets[i].y);
    pool.MoveSprites(drag.members);
}

void Game::DropGroup(const Drag& drag) {
    TPool& pool = *table_.Pool;
    const int n = drag.piece;
    if (SnapsHome(n)) {
        // The whole group goes home; placed pieces belong to no group.
        table_.Groups.Break(n);
        for (int m : drag.members) {
            const Point h = HomeOf(layout_, pool, m);
            pool.SetPosition(m, h.x, h.y);
            pool.SetLayer(m, 0);
            SetPlaced(pool, m, true);
            selection_.Remove(m);
        }
        pool.MoveSprites(drag.members);
        FlashOutlines(drag.members);
        Sound(GameSound::Snap);
        return;
    }
    for (int m : drag.members) SetPlaced(pool, m, false);
    RaiseGroup(n);
    if (PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
}

void Game::JoinAfterDrop(int n) {
    if (table_.Groups.Count() != table_.Pool->Capacity) return;
    ReadPoses();
    if (!JoinAtDrop(table_.Groups, frames_, poses_, n, DeviceLength(Rules.SnapDistance))) return;
    ApplyPoses(table_.Groups.Members(n));
    FlashOutlines(table_.Groups.Members(n));
    Sound(GameSound::Join);
    announcements_.Joined(table_.Groups.Size(n));
}

}  // namespace morcel
