// The grid of slots by rectangle: filing a slot in the cells its rectangle meets, and queries.
#include "sprites/SpriteGrid.h"

#include <algorithm>

namespace morcel {

namespace {

constexpr int kMinCellSide = 64;
constexpr std::int64_t kMaxCells = 8192;  // larger areas get larger cells
constexpr std::size_t kCellReserve = 8;

}  // namespace

void SpriteGrid::Reset(const Rect& area, int slotCount) {
    area_ = area;
    const std::int64_t w = area.IsEmpty() ? 1 : std::int64_t(area.right) - area.left;
    const std::int64_t h = area.IsEmpty() ? 1 : std::int64_t(area.bottom) - area.top;
    originX_ = area.left;
    originY_ = area.top;
    // The side doubles until the cell count fits the limit: an area of 10000 x 10000 gives 157 x
    // 157 = 24649 cells at side 64, too many, and 79 x 79 = 6241 at side 128.
    std::int64_t side = kMinCellSide;
    while (((w + side - 1) / side) * ((h + side - 1) / side) > kMaxCells) side *= 2;
    side_ = int(side);
    columns_ = int((w + side - 1) / side);
    rows_ = int((h + side - 1) / side);
    cells_.assign(std::size_t(columns_) * std::size_t(rows_), {});
    for (auto& cell : cells_) cell.reserve(kCellReserve);
    filed_.assign(std::size_t(std::max(slotCount, 0)), Cells{});
    // Near raises query_ before comparing, so a mark of 0 means not yet reported.
    marks_.assign(filed_.size(), 0);
    rects_.assign(filed_.size(), Rect{});
    query_ = 0;
}

SpriteGrid::Cells SpriteGrid::CellsOf(const Rect& r) const {
    // Before the first Reset there are no columns, and the clamp below would get an upper bound
    // under its lower one.
    if (r.IsEmpty() || columns_ == 0) return {};
    // Wide integers: r may lie anywhere in the int range. Before the area, the division
    // rounds toward zero, which the clamp makes the first cell anyway.
    const auto column = [this](std::int64_t x) {
        return int(std::clamp<std::int64_t>((x - originX_) / side_, 0, columns_ - 1));
    };
    const auto row = [this](std::int64_t y) {
        return int(std::clamp<std::int64_t>((y - originY_) / side_, 0, rows_ - 1));
    };
    // Right and bottom are exclusive, hence the minus one: with the origin at 0 and side 64, a
    // rectangle from 0 to 64 stays in column 0.
    return {column(r.left), row(r.top), column(std::int64_t(r.right) - 1),
            row(std::int64_t(r.bottom) - 1)};
}

void SpriteGrid::Place(int slot, const Rect& r) {
    if (slot < 0 || std::size_t(slot) >= filed_.size()) return;
    Cells& filed = filed_[std::size_t(slot)];
    const Cells next = CellsOf(r);
    // Stored ahead of the early return, since Near tests the exact rectangle even when the cells
    // stay the same.
    rects_[std::size_t(slot)] = r;
    if (next == filed || (next.Empty() && filed.Empty())) return;
    // Only cells that are left or entered change: going from columns 0..1 to 1..2 in the same rows
    // takes the slot out of column 0 and adds it to column 2.
    for (int y = filed.y0; y <= filed.y1; ++y) {
        for (int x = filed.x0; x <= filed.x1; ++x) {
            if (next.x0 <= x && x <= next.x1 && next.y0 <= y && y <= next.y1) continue;
            std::vector<int>& cell = Cell(x, y);
            const auto at = std::find(cell.begin(), cell.end(), slot);
            if (at == cell.end()) continue;
            *at = cell.back();
            // The last entry has filled the gap, so a cell's list keeps no order and callers of
            // Near can't rely on one.
            cell.pop_back();
        }
    }
    for (int y = next.y0; y <= next.y1; ++y) {
        for (int x = next.x0; x <= next.x1; ++x) {
            if (filed.x0 <= x && x <= filed.x1 && filed.y0 <= y && y <= filed.y1) continue;
            Cell(x, y).push_back(slot);
        }
    }
    // filed refers to the stored entry, and both loops above need its old value, so it is replaced
    // last.
    filed = next;
}

void SpriteGrid::Near(const Rect& r, std::vector<int>& out) {
    const Cells cells = CellsOf(r);
    if (cells.Empty()) return;
    // When the counter wraps to 0, marks left from old queries could match new ones, so they are
    // all cleared and counting restarts at 1.
    if (++query_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0);
        query_ = 1;
    }
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            for (int slot : Cell(x, y)) {
                std::uint32_t& mark = marks_[std::size_t(slot)];
                if (mark == query_) continue;
                // Marked before the test below, so a slot that fails it is not tested again in its
                // other cells.
                mark = query_;
                if (!IntersectRect(rects_[std::size_t(slot)], r).IsEmpty()) out.push_back(slot);
            }
        }
    }
}

}  // namespace morcel
