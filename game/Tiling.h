// The cuts of a picture into pieces: each cut is a tiling of the picture's rectangle into
// cells, each cell with its outline, its home, its neighbours and whether it touches the
// picture's border, and the pixels it covers.
//
// A tiling is a pure value: the same request gives the same cells, bit for bit, on every
// machine (the random draws come from a generator of our own, never from the standard
// library's distributions), so that a saved game's seed gives the same puzzle again.
//
// Every edge between two cells is computed once, as one path from one corner to the other;
// both cells take that very path, one of them reversed, and a pixel belongs to the cell whose
// outline holds its centre, a crossing counted on the half-open rule. So the cells' masks at
// their homes cover every pixel of the picture exactly once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace morcel {

// The cuts, in the order the options dialog lists them.
enum class CutKind : int {
    Classic = 0,     // the grid with the two fixed knob curves per direction and side codes
    Regular = 1,     // the grid, every knob centred and of one size
    Varied = 2,      // the grid gently waved, knobs of varied size, place and lean
    LargeKnobs = 3,  // the grid with larger, rounder knobs
    Hexagonal = 4,   // offset columns of hexagons, curved edges with knobs
    Irregular = 5,   // relaxed cells of a jittered point set, curved edges with knobs
};
inline constexpr int kCutCount = 6;

// Whether a cut's pieces are the cells of a grid (rows and columns, four sides each).
constexpr bool IsGridCut(CutKind cut) {
    return cut != CutKind::Hexagonal && cut != CutKind::Irregular;
}

// A point of an outline, in picture pixels (x to the right, y downwards).
struct PointD {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointD&, const PointD&) = default;
};

// What a tiling is made from. Every cut makes columns x rows cells over a picture of
// width x height pixels. The grid cuts lay their lines at k x cell - tab, the outer lines
// tab outside the picture, as the classic cut does.
struct TilingRequest {
    CutKind cut = CutKind::Classic;
    std::uint32_t seed = 0;
    int columns = 0;
    int rows = 0;
    int width = 0;  // the picture's rectangle, from (0, 0)
    int height = 0;
    int sizeLevel = 0;  // the unit of the classic curves: cell 15, tab 4 units
    // The classic cut's side codes, 1 or 2 for each inner side: topCodes[r * columns + c] is the
    // top side of cell (r, c) for r >= 1, leftCodes[r * columns + c] its left side for c >= 1.
    // Drawn from the seed when empty.
    std::vector<std::uint8_t> topCodes;
    std::vector<std::uint8_t> leftCodes;
};

// An edge between two cells, or between a cell and the outside (b = -1).
struct TileEdge {
    int a = 0;
    int b = -1;
    std::vector<PointD> path;  // from one corner to the other, as a's outline runs along it
};

struct TileCell {
    std::vector<PointD> outline;  // the closed outline, its last point joined to its first
    Rect bounds;                  // the picture pixels it covers, its home at the top left
    std::vector<int> neighbours;  // the cells it shares an edge with, in ascending order
    bool border = false;          // whether it touches the picture's border
    PointD centre;                // a point well inside the cell
};

struct Tiling {
    int width = 0;
    int height = 0;
    std::vector<TileCell> cells;  // cell i is piece i + 1; for a grid cut row by row
    std::vector<TileEdge> edges;
};

// One cell's pixels: bits[y * width + x] is 1 where the cell covers the picture pixel
// (bounds.left + x, bounds.top + y).
struct CellMask {
    Rect bounds;
    std::vector<std::uint8_t> bits;
    bool At(int x, int y) const {
        return bounds.Contains(x, y) &&
               bits[std::size_t(y - bounds.top) * std::size_t(bounds.Width()) +
                    std::size_t(x - bounds.left)] != 0;
    }
};

// The tiling a request gives; empty (no cells) for a request without cells or picture, or
// with more than kMaxTilingCells cells.
inline constexpr int kMaxTilingCells = 16384;
Tiling BuildTiling(const TilingRequest& request);

// The pixels of one cell, within its bounds.
CellMask RasteriseCell(const Tiling& tiling, int cell);

// A closed outline's pixels within `area`: those whose centre it holds, a crossing of a
// scan line at a pixel centre's height counted when one end of the segment lies at or above
// it and the other below.
CellMask RasteriseOutline(const std::vector<PointD>& outline, const Rect& area);

// The grid closest to `count` cells for a picture of this shape, each side at least 2.
struct GridSize {
    int columns = 0;
    int rows = 0;
};
GridSize GridForCount(int count, int width, int height);

// Seeded random numbers that are the same on every machine: splitmix64.
class CutRandom {
  public:
    explicit CutRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // A number in [lo, hi).
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Coin() { return (Next() >> 63) != 0; }

  private:
    std::uint64_t state_;
};

// The sites of the cells of a Voronoi cut, and the cells they give, clipped to the picture's
// rectangle: each cell's corners with, for each side, the site across it (-1 .. -4 for the
// rectangle's left, top, right and bottom sides). Corners are computed from the sites that
// make them, in one order, so that neighbours find the same corners bit for bit.
struct VoronoiCell {
    std::vector<PointD> corners;  // corner k starts side k
    std::vector<int> across;      // the site across side k, or a side of the rectangle
};
std::vector<VoronoiCell> VoronoiCells(const std::vector<PointD>& sites, double width,
                                      double height);

// The sites of the hexagonal cut: columns of rows sites, every other column half a row lower.
std::vector<PointD> HexagonSites(int columns, int rows, double width, double height);
// The sites of the irregular cut: one per cell of the grid, moved at random within it, then
// moved to their cells' centroids a few times so that the cells' sizes stay close.
std::vector<PointD> IrregularSites(int columns, int rows, double width, double height,
                                   std::uint32_t seed);

}  // namespace morcel
