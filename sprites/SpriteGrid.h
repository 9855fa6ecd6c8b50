// An index of a pool's slots by rectangle: a uniform grid of square cells over an area, each
// cell listing the slots whose rectangle meets it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace morcel {

// A rectangle reaching outside the area is filed in the cells along the area's edge, and a
// query is clamped the same way, so a query finds every filed rectangle it meets wherever the
// two lie; the area only decides how well the slots are spread over the cells.
class SpriteGrid {
  public:
    // Forgets every slot; the grid then covers area (an empty area counts as one pixel) for
    // slots 0..slotCount-1.
    void Reset(const Rect& area, int slotCount);
    const Rect& Area() const { return area_; }
    int Slots() const { return int(filed_.size()); }
    // Files slot under r, in place of where it was filed; an empty r removes it. Allocates
    // nothing while r stays in the same cells, and rarely otherwise (a cell's list grows).
    void Place(int slot, const Rect& r);
    void Remove(int slot) { Place(slot, Rect{}); }
    // Appends to out, once each, every slot filed under a rectangle that meets r. Allocates
    // nothing once out has grown.
    void Near(const Rect& r, std::vector<int>& out);
    // The rectangle slot is filed under (empty when it is not filed).
    const Rect& Filed(int slot) const { return rects_[std::size_t(slot)]; }

  private:
    // Cells x0..x1, y0..y1 inclusive; x0 > x1 when none.
    struct Cells {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool Empty() const { return x0 > x1 || y0 > y1; }
        friend bool operator==(const Cells&, const Cells&) = default;
    };
    Cells CellsOf(const Rect& r) const;
    std::vector<int>& Cell(int x, int y) {
        return cells_[std::size_t(y) * std::size_t(columns_) + std::size_t(x)];
    }

    Rect area_;
    int originX_ = 0;  // the top-left corner of the first cell
    int originY_ = 0;
    int side_ = 64;  // cell side in pixels
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<Cells> filed_;          // by slot
    std::vector<Rect> rects_;           // by slot: the rectangle it is filed under
    std::vector<std::uint32_t> marks_;  // by slot: the query that last reported it
    std::uint32_t query_ = 0;
};

}  // namespace morcel
