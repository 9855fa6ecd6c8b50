// Groups of joined pieces in play: raising, turning, dragging and dropping a whole group, and
// the joins a drop makes.
#include <algorithm>
#include <climits>

#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {

// How far n's group must move so that every member's hot spot lies on the board, each member
// at place(member); where the group is wider than the board, its right and bottom edges win,
// as they do for a dragged piece.
template <typename Place>
Point Game::GroupShiftOntoBoard(int n, Place place) const {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int m : Groups.Members(n)) {
        const Point p = place(m);
        minX = std::min(minX, p.x + Pool->HotSpotX(m));
        maxX = std::max(maxX, p.x + Pool->HotSpotX(m));
        minY = std::min(minY, p.y + Pool->HotSpotY(m));
        maxY = std::max(maxY, p.y + Pool->HotSpotY(m));
    }
    int dx = minX < 0 ? -minX : 0;
    int dy = minY < 0 ? -minY : 0;
    if (maxX + dx > BoardWidth()) dx = BoardWidth() - maxX;
    if (maxY + dy > BoardHeight()) dy = BoardHeight() - maxY;
    return {dx, dy};
}

void Game::ReadPoses() {
    const int count = Pool != nullptr ? Pool->Capacity : 0;
    frames_.assign(std::size_t(count) + 1, PieceFrame{});
    poses_.assign(std::size_t(count) + 1, PiecePose{});
    for (const PieceRef piece : AllPieces(*this)) {
        const int n = piece.number;
        if (n > count) break;
        const Rect b = GetPieceBounds(piece.row, piece.column);
        const Point home = HomeOf(*this, n);
        frames_[std::size_t(n)] = {home.x, home.y, b.right - b.left + 1, b.bottom - b.top + 1};
        poses_[std::size_t(n)] = {Pool->PositionX(n), Pool->PositionY(n),
                                  Pieces[piece.row][piece.column].Rotation, !IsPlaced(*this, n)};
    }
}

void Game::ApplyPoses(const std::vector<int>& pieces) {
    changed_.clear();
    for (int n : pieces) {
        if (n < 1 || n >= int(poses_.size())) continue;
        const PiecePose& p = poses_[std::size_t(n)];
        PieceCell* cell = FindCell(*this, n);
        bool moved = false;
        if (cell != nullptr && cell->Rotation != p.turn) {
            cell->Rotation = p.turn;
            Pool->SetRotation(n, p.turn);
            moved = true;
        }
        if (Pool->PositionX(n) != p.x || Pool->PositionY(n) != p.y) {
            Pool->SetPosition(n, p.x, p.y);
            moved = true;
        }
        if (moved) changed_.push_back(n);
    }
    if (changed_.size() == 1) {
        Pool->MoveSprite(changed_.front());
    } else if (!changed_.empty()) {
        Pool->MoveSprites(changed_);
    }
}

void Game::RaiseGroup(int n) {
    // In their present order, the pressed piece last, so that it ends on top as alone.
    std::vector<int> order;
    for (const TSprite* s = Pool->First; s; s = s->Next)
        if (s->Index != n && Groups.Together(s->Index, n)) order.push_back(s->Index);
    for (int m : order) Pool->BringToTop(m, TopLayer);
    Pool->BringToTop(n, TopLayer);
}

void Game::TurnGroupAt(int n) {
    ReadPoses();
    TurnGroup(Groups, frames_, poses_, n);
    // Every hot spot stays on the board, as a dragged piece's does.
    const Point by = GroupShiftOntoBoard(n, [this](int m) {
        return Point{poses_[std::size_t(m)].x, poses_[std::size_t(m)].y};
    });
    for (int m : Groups.Members(n)) {
        poses_[std::size_t(m)].x += by.x;
        poses_[std::size_t(m)].y += by.y;
    }
    ApplyPoses(Groups.Members(n));
}

void Game::KeepGroupOnBoard(int n) {
    const Point by = GroupShiftOntoBoard(n, [this](int m) {
        return Point{Pool->PositionX(m), Pool->PositionY(m)};
    });
    if (by.x == 0 && by.y == 0) return;
    for (int m : Groups.Members(n))
        Pool->SetPosition(m, Pool->PositionX(m) + by.x, Pool->PositionY(m) + by.y);
}

void Game::StartGroupDrag(int x, int y) {
    Dragging = true;
    const int px = Pool->PositionX(CurrentPiece);
    const int py = Pool->PositionY(CurrentPiece);
    DragOffsetX = x - px;
    DragOffsetY = y - py;
    dragGroup_ = Groups.Members(CurrentPiece);
    dragOffsets_.clear();
    dragHotSpots_ = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int m : dragGroup_) {
        const Point off{Pool->PositionX(m) - px, Pool->PositionY(m) - py};
        dragOffsets_.push_back(off);
        dragHotSpots_.left = std::min(dragHotSpots_.left, off.x + Pool->HotSpotX(m));
        dragHotSpots_.top = std::min(dragHotSpots_.top, off.y + Pool->HotSpotY(m));
        dragHotSpots_.right = std::max(dragHotSpots_.right, off.x + Pool->HotSpotX(m));
        dragHotSpots_.bottom = std::max(dragHotSpots_.bottom, off.y + Pool->HotSpotY(m));
    }
}

void Game::MoveGroup(int x, int y) {
    const Rect& h = dragHotSpots_;
    const int width = BoardWidth();
    const int height = BoardHeight();
    // Every member's hot spot stays on the board, as a lone piece's does.
    if (h.left + x - DragOffsetX < 0) x = DragOffsetX - h.left;
    if (h.top + y - DragOffsetY < 0) y = DragOffsetY - h.top;
    if (h.right + x - DragOffsetX > width) x = width - h.right + DragOffsetX;
    if (h.bottom + y - DragOffsetY > height) y = height - h.bottom + DragOffsetY;

    const int px = x - DragOffsetX;
    const int py = y - DragOffsetY;
    for (std::size_t i = 0; i < dragGroup_.size(); ++i)
        Pool->SetPosition(dragGroup_[i], px + dragOffsets_[i].x, py + dragOffsets_[i].y);
    Pool->MoveSprites(dragGroup_);
}

void Game::DropGroup() {
    const int n = CurrentPiece;
    const std::vector<int> members = std::move(dragGroup_);
    dragGroup_.clear();
    if (SnapsHome(n)) {
        // The whole group goes home; placed pieces belong to no group.
        Groups.Break(n);
        for (int m : members) {
            const Point h = HomeOf(*this, m);
            Pool->SetPosition(m, h.x, h.y);
            Pool->SetLayer(m, 0);
            SetPlaced(*this, m, true);
        }
        Pool->MoveSprites(members);
        return;
    }
    for (int m : members) SetPlaced(*this, m, false);
    RaiseGroup(n);
    if (PiecesMenu.JoinNeighbours) JoinAfterDrop(n);
}

void Game::JoinAfterDrop(int n) {
    if (Groups.Count() != Pool->Capacity) return;
    ReadPoses();
    if (!JoinAtDrop(Groups, frames_, poses_, n, DeviceLength(SnapDistance))) return;
    ApplyPoses(Groups.Members(n));
}

}  // namespace morcel
