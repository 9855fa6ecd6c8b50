// The shapes of the pieces of a game when its cut is not the classic one: the tiling of the
// laid-out picture, the cut that made it and its seed, so that the same seed cuts the same
// puzzle again.
//
// The classic cut keeps its own path (side codes, the four edge curves and a flood fill of
// each outline), so that its pieces and files stay as they always were; for it this part
// holds no cells and answers as the grid does.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Layout.h"
#include "game/Tiling.h"
#include "platform/Bitmap.h"

namespace morcel {

class PieceCut {
  public:
    // The cut of a layout's picture; the classic cut holds no cells. A layout without pieces
    // or with more than the tiling's limit gives none either.
    void Make(CutKind kind, std::uint32_t seed, const BoardLayout& layout);
    void Clear() { *this = PieceCut{}; }

    CutKind Kind() const { return kind_; }
    std::uint32_t Seed() const { return seed_; }
    bool IsClassic() const { return kind_ == CutKind::Classic; }
    // Whether piece n's shape comes from the cells (any cut but the classic one).
    bool HasCells() const { return !tiling_.cells.empty(); }
    const Tiling& Cells() const { return tiling_; }

    // Piece n's cell; nullptr for the classic cut or a number without one.
    const TileCell* Cell(int n) const;
    // Piece n's bounds on the picture, right and bottom included as the classic bounds are.
    Rect InclusiveBounds(int n) const;
    // Whether piece n touches the picture's border, for a cut with cells.
    bool IsBorder(int n) const;
    // By piece number, the pieces each shares an edge with (entry 0 empty); empty for the
    // classic cut, whose neighbours are the grid's.
    std::vector<std::vector<int>> Adjacency() const;

    // Piece n's shape on its bounds: white inside on black, and its outline, the pixels of
    // the shape beside one outside it, white on black.
    void DrawShape(int n, Bitmap& fill, Bitmap& outline) const;
    // The cut lines between the cells, with the canvas's pen, over the picture.
    void DrawCutLines(Canvas& canvas) const;

  private:
    CutKind kind_ = CutKind::Classic;
    std::uint32_t seed_ = 0;
    Tiling tiling_;
};

// A cut from its place in the "Découpe" list; the classic cut for a number outside it.
constexpr CutKind CutFromItem(int item) {
    return item >= 0 && item < kCutCount ? CutKind(item) : CutKind::Classic;
}

}  // namespace morcel
