// The pieces' shapes from the tiling of a cut other than the classic one.
#include "game/PieceCut.h"

#include <cmath>
#include <cstddef>

namespace morcel {

// Kind and seed are stored even when no tiling follows, so Kind() and Seed() still answer for a
// cut without cells. Clearing first drops the cells of an earlier cut.
void PieceCut::Make(CutKind kind, std::uint32_t seed, const BoardLayout& layout) {
    Clear();
    kind_ = kind;
    seed_ = seed;
    if (kind == CutKind::Classic) return;
    TilingRequest request;
    request.cut = kind;
    request.seed = seed;
    request.columns = layout.Columns;
    request.rows = layout.Rows;
    request.width = layout.PictureRect.Width();
    request.height = layout.PictureRect.Height();
    request.sizeLevel = layout.SizeLevel;
    tiling_ = BuildTiling(request);
}

const TileCell* PieceCut::Cell(int n) const {
    // Pieces count from 1 and cells from 0, so piece 1 is cells[0]. Testing n < 1 first keeps a
    // negative number from turning into a huge index in the cast.
    if (n < 1 || std::size_t(n) > tiling_.cells.size()) return nullptr;
    return &tiling_.cells[std::size_t(n - 1)];
}

Rect PieceCut::InclusiveBounds(int n) const {
    const TileCell* cell = Cell(n);
    // As inclusive bounds, four zeros still span one pixel, so DrawShape makes 1 x 1 bitmaps for a
    // piece without a cell.
    if (cell == nullptr || cell->bounds.IsEmpty()) return {0, 0, 0, 0};
    // The cell's right and bottom lie one past its last pixel: left 10 and right 30 become 10 to
    // 29, still 20 pixels wide.
    return {cell->bounds.left, cell->bounds.top, cell->bounds.right - 1, cell->bounds.bottom - 1};
}

bool PieceCut::IsBorder(int n) const {
    const TileCell* cell = Cell(n);
    return cell != nullptr && cell->border;
}

std::vector<std::vector<int>> PieceCut::Adjacency() const {
    std::vector<std::vector<int>> near;
    if (!HasCells()) return near;
    near.resize(tiling_.cells.size() + 1);
    for (std::size_t i = 0; i < tiling_.cells.size(); ++i) {
        // Both sides shift from cell index to piece number: neighbour 4 of cell 0 is entered as
        // piece 5 under near[1].
        for (const int other : tiling_.cells[i].neighbours) near[i + 1].push_back(other + 1);
    }
    return near;
}

void PieceCut::DrawShape(int n, Bitmap& fill, Bitmap& outline) const {
    const Rect b = InclusiveBounds(n);
    const int w = b.right - b.left + 1;
    const int h = b.bottom - b.top + 1;
    fill.SetSize(w, h);
    outline.SetSize(w, h);
    const TileCell* cell = Cell(n);
    // The bitmaps are sized by now but nothing is drawn in them. Past this test the mask's rows
    // are exactly w bytes long, which the indexing below relies on.
    if (cell == nullptr || cell->bounds.Width() != w || cell->bounds.Height() != h) return;
    // The mask covers the bounds exactly, one byte a pixel.
    const CellMask mask = RasteriseOutline(cell->outline, cell->bounds);
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               mask.bits[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0;
    };
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = mask.bits.data() + std::size_t(y) * std::size_t(w);
        std::uint32_t* f = fill.Row(y);
        std::uint32_t* o = outline.Row(y);
        for (int x = 0; x < w; ++x) {
            if (row[x] == 0) {
                f[x] = 0;
                o[x] = 0;
                continue;
            }
            f[x] = kWhite;
            // The tests for x at either end come before the reads beside it, which would leave the
            // row. Only the four direct neighbours count, and a pixel on the bounds' edge is
            // always rim.
            const bool rim = x == 0 || row[x - 1] == 0 || x + 1 == w || row[x + 1] == 0 ||
                             !in(x, y - 1) || !in(x, y + 1);
            o[x] = rim ? kWhite : 0;
        }
    }
}

void PieceCut::DrawCutLines(Canvas& canvas) const {
    for (const TileEdge& edge : tiling_.edges) {
        // Edges with a negative b are left out, since only lines between two cells are drawn.
        if (edge.b < 0 || edge.path.empty()) continue;
        const auto pixel = [](const PointD& p) {
            // Floor, as a cast alone would round -0.5 to 0 instead of -1.
            return Point{int(std::floor(p.x)), int(std::floor(p.y))};
        };
        Point at = pixel(edge.path.front());
        canvas.MoveTo(at.x, at.y);
        for (std::size_t k = 1; k < edge.path.size(); ++k) {
            const Point to = pixel(edge.path[k]);
            if (to == at) continue;
            canvas.LineTo(to.x, to.y);
            at = to;
        }
        // LineTo leaves the last pixel out: one more step draws it.
        canvas.LineTo(at.x + 1, at.y);
    }
}

}  // namespace morcel
