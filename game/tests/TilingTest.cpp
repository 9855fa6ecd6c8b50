// The cuts as tilings: over every cut, many seeds and counts, the cells' pixels at home
// cover the picture exactly once, neighbours share an edge, and each cell is one piece.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Tiling.h"

namespace morcel {
namespace {

// A picture of about `side` x `side` pixels a cell, of a 4:3 shape.
struct Case {
    CutKind cut;
    int count;
    std::uint32_t seed;
};

TilingRequest RequestFor(const Case& c, int side = 28) {
    const GridSize grid = GridForCount(c.count, 4, 3);
    TilingRequest r;
    r.cut = c.cut;
    r.seed = c.seed;
    r.columns = grid.columns;
    r.rows = grid.rows;
    r.width = grid.columns * side - side / 2;
    r.height = grid.rows * side - side / 2;
    return r;
}

double PathLength(const std::vector<PointD>& path) {
    double length = 0;
    for (std::size_t k = 1; k < path.size(); ++k) {
        length += std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
    }
    return length;
}

// The cell each pixel belongs to, checking that no pixel belongs to two or to none.
struct Coverage {
    std::vector<int> owner;
    int gaps = 0;
    int overlaps = 0;
    int outside = 0;  // mask pixels outside the picture
};

Coverage Cover(const Tiling& t, std::vector<CellMask>& masks) {
    Coverage c;
    c.owner.assign(std::size_t(t.width) * std::size_t(t.height), -1);
    masks.clear();
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
        masks.push_back(RasteriseCell(t, int(i)));
        const CellMask& m = masks.back();
        for (int y = m.bounds.top; y < m.bounds.bottom; ++y) {
            for (int x = m.bounds.left; x < m.bounds.right; ++x) {
                if (!m.At(x, y)) continue;
                if (x < 0 || y < 0 || x >= t.width || y >= t.height) {
                    ++c.outside;
                    continue;
                }
                int& o = c.owner[std::size_t(y) * std::size_t(t.width) + std::size_t(x)];
                if (o >= 0) ++c.overlaps;
                o = int(i);
            }
        }
    }
    for (const int o : c.owner) c.gaps += o < 0 ? 1 : 0;
    return c;
}

// Whether a mask's pixels form one region, a pixel touching another by a side or a corner
// (a cell's sharp corner may end in pixels that meet by their corners).
bool IsOnePiece(const CellMask& m) {
    const int w = m.bounds.Width();
    const int h = m.bounds.Height();
    std::vector<std::uint8_t> seen(m.bits.size(), 0);
    std::vector<std::pair<int, int>> stack;
    int total = 0;
    for (const std::uint8_t b : m.bits) total += b;
    if (total == 0) return false;
    for (int y = 0; y < h && stack.empty(); ++y) {
        for (int x = 0; x < w; ++x) {
            if (m.bits[std::size_t(y * w + x)]) {
                stack.push_back({x, y});
                seen[std::size_t(y * w + x)] = 1;
                break;
            }
        }
    }
    int reached = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        for (int d = 0; d < 8; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t k = std::size_t(ny * w + nx);
            if (m.bits[k] && !seen[k]) {
                seen[k] = 1;
                stack.push_back({nx, ny});
            }
        }
    }
    return reached == total;
}

// Every property of one tiling; the failures name the case.
void CheckTiling(const Case& c, bool thorough) {
    const TilingRequest request = RequestFor(c);
    const Tiling t = BuildTiling(request);
    const std::string name = "cut " + std::to_string(int(c.cut)) + ", count " +
                             std::to_string(c.count) + ", seed " + std::to_string(c.seed);
    ASSERT_EQ(t.cells.size(), std::size_t(request.columns) * std::size_t(request.rows)) << name;

    std::vector<CellMask> masks;
    const Coverage cover = Cover(t, masks);
    EXPECT_EQ(cover.gaps, 0) << name;
    EXPECT_EQ(cover.overlaps, 0) << name;
    EXPECT_EQ(cover.outside, 0) << name;

    // Pixel contacts between cells: pairs of side-by-side pixels of two cells.
    std::map<std::pair<int, int>, int> contacts;
    const auto touch = [&](int a, int b) {
        if (a == b || a < 0 || b < 0) return;
        ++contacts[{std::min(a, b), std::max(a, b)}];
    };
    std::vector<bool> onBorder(t.cells.size(), false);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const int o = cover.owner[std::size_t(y) * std::size_t(t.width) + std::size_t(x)];
            if (x + 1 < t.width)
                touch(o, cover.owner[std::size_t(y) * std::size_t(t.width) + x + 1]);
            if (y + 1 < t.height)
                touch(o, cover.owner[std::size_t(y + 1) * std::size_t(t.width) + std::size_t(x)]);
            if ((x == 0 || y == 0 || x + 1 == t.width || y + 1 == t.height) && o >= 0)
                onBorder[std::size_t(o)] = true;
        }
    }

    for (std::size_t i = 0; i < t.cells.size(); ++i) {
        const TileCell& cell = t.cells[i];
        // Neighbours go both ways, and cells that touch along a few pixels are neighbours.
        for (const int n : cell.neighbours) {
            const auto& back = t.cells[std::size_t(n)].neighbours;
            EXPECT_TRUE(std::binary_search(back.begin(), back.end(), int(i)))
                << name << ": " << i << " and " << n;
        }
        if (onBorder[i]) {
            EXPECT_TRUE(cell.border) << name << ": cell " << i;
        }
        if (thorough) {
            EXPECT_TRUE(IsOnePiece(masks[i])) << name << ": cell " << i;
        }
    }
    for (const auto& [pair, count] : contacts) {
        if (count < 3) continue;
        const auto& n = t.cells[std::size_t(pair.first)].neighbours;
        EXPECT_TRUE(std::binary_search(n.begin(), n.end(), pair.second))
            << name << ": " << pair.first << " and " << pair.second << " touch along " << count;
    }
    // Each edge between two cells of any length shows as pixels side by side; the border
    // edges of a cell flagged on the border show on the picture's border.
    for (const TileEdge& e : t.edges) {
        if (PathLength(e.path) < 3) continue;
        if (e.b >= 0) {
            EXPECT_TRUE(contacts.count({std::min(e.a, e.b), std::max(e.a, e.b)}))
                << name << ": edge " << e.a << " | " << e.b;
        } else {
            EXPECT_TRUE(onBorder[std::size_t(e.a)]) << name << ": border cell " << e.a;
        }
    }
}

TEST(TilingTest, EveryCutCoversThePictureOnceWithItsNeighbours) {
    for (int cut = 0; cut < kCutCount; ++cut) {
        for (const int count : {12, 13, 30, 100, 540}) {
            for (std::uint32_t seed = 1; seed <= 12; ++seed) {
                CheckTiling({CutKind(cut), count, seed * 7919u}, true);
                if (HasFailure()) return;
            }
        }
    }
}

TEST(TilingTest, LargeCountsCoverThePictureOnce) {
    for (int cut = 0; cut < kCutCount; ++cut) {
        for (const int count : {2000, 5000, 10000}) {
            CheckTiling({CutKind(cut), count, 20240101u + std::uint32_t(count)}, false);
            if (HasFailure()) return;
        }
    }
}

// A join puts a neighbour at its place relative to the pressed piece: the two masks, moved
// by the same whole-pixel offset from their homes, meet without a gap or an overlap along
// their shared edge, whichever offset.
TEST(TilingTest, NeighboursJoinExactlyAwayFromHome) {
    for (int cut = 0; cut < kCutCount; ++cut) {
        const Tiling t = BuildTiling(RequestFor({CutKind(cut), 60, 4242u}));
        std::vector<CellMask> masks;
        for (std::size_t i = 0; i < t.cells.size(); ++i) masks.push_back(RasteriseCell(t, int(i)));
        const int a = int(t.cells.size() / 2);
        for (const int b : t.cells[std::size_t(a)].neighbours) {
            const int dx = 317, dy = -211;
            // Pixel by pixel over both bounds, shifted: each pixel is in at most one mask, and
            // the union is what the two cover at home.
            const Rect both = UnionRect(masks[std::size_t(a)].bounds, masks[std::size_t(b)].bounds);
            int atHome = 0, shifted = 0;
            for (int y = both.top; y < both.bottom; ++y) {
                for (int x = both.left; x < both.right; ++x) {
                    const bool inA = masks[std::size_t(a)].At(x, y);
                    const bool inB = masks[std::size_t(b)].At(x, y);
                    EXPECT_FALSE(inA && inB) << "cut " << cut;
                    atHome += inA || inB;
                    const int sx = x + dx, sy = y + dy;
                    shifted += masks[std::size_t(a)].At(sx - dx, sy - dy) ||
                               masks[std::size_t(b)].At(sx - dx, sy - dy);
                }
            }
            EXPECT_EQ(atHome, shifted);
        }
    }
}

TEST(TilingTest, SameRequestSameCells) {
    for (int cut = 0; cut < kCutCount; ++cut) {
        const TilingRequest r = RequestFor({CutKind(cut), 200, 99u});
        const Tiling a = BuildTiling(r);
        const Tiling b = BuildTiling(r);
        ASSERT_EQ(a.cells.size(), b.cells.size());
        for (std::size_t i = 0; i < a.cells.size(); ++i) {
            EXPECT_EQ(a.cells[i].outline, b.cells[i].outline);
            EXPECT_EQ(a.cells[i].bounds, b.cells[i].bounds);
        }
        // Another seed cuts another puzzle, but for the regular and large-knob grids the
        // knobs' sides only.
        TilingRequest other = r;
        other.seed = 100u;
        const Tiling c = BuildTiling(other);
        bool differs = false;
        for (std::size_t i = 0; i < a.cells.size() && !differs; ++i)
            differs = a.cells[i].outline != c.cells[i].outline;
        EXPECT_TRUE(differs) << "cut " << cut;
    }
}

// The classic cut's cells follow the side codes given, on the classic grid's lines: cell
// (r, c)'s knob of code 1 on its top side rises into the row above.
TEST(TilingTest, ClassicCellsFollowTheSideCodes) {
    TilingRequest r;
    r.cut = CutKind::Classic;
    r.columns = 3;
    r.rows = 3;
    r.sizeLevel = 2;
    r.width = 3 * 30 - 16;
    r.height = 3 * 30 - 16;
    r.topCodes.assign(9, 2);
    r.leftCodes.assign(9, 2);
    r.topCodes[4] = 1;  // the centre's top: its knob into cell (0, 1)
    const Tiling t = BuildTiling(r);
    ASSERT_EQ(t.cells.size(), 9u);
    // The knob of EdgeCurveH1 at (nomL, nomT) = (22, 22) peaks about 3.79 units above.
    const CellMask centre = RasteriseCell(t, 4);
    EXPECT_TRUE(centre.At(22 + 15, 22 - 6));
    EXPECT_FALSE(RasteriseCell(t, 1).At(22 + 15, 22 - 6));
    EXPECT_EQ(t.cells[4].neighbours, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_FALSE(t.cells[4].border);
    EXPECT_TRUE(t.cells[0].border);
    // The outer cells are cut flat on the picture's border.
    EXPECT_EQ(t.cells[0].bounds.left, 0);
    EXPECT_EQ(t.cells[0].bounds.top, 0);
    EXPECT_EQ(t.cells[8].bounds.right, r.width);
    EXPECT_EQ(t.cells[8].bounds.bottom, r.height);
}

TEST(TilingTest, HexagonalCellsHaveSixNeighboursInside) {
    const Tiling t = BuildTiling(RequestFor({CutKind::Hexagonal, 100, 1u}));
    int inner = 0;
    for (const TileCell& cell : t.cells) {
        if (cell.border) continue;
        ++inner;
        EXPECT_EQ(cell.neighbours.size(), 6u);
    }
    EXPECT_GT(inner, 20);
}

// The irregular cells' sizes stay close: none is more than three times another's.
TEST(TilingTest, IrregularCellsStayCloseInSize) {
    const Tiling t = BuildTiling(RequestFor({CutKind::Irregular, 540, 5u}));
    std::size_t smallest = SIZE_MAX, largest = 0;
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
        const CellMask m = RasteriseCell(t, int(i));
        std::size_t area = 0;
        for (const std::uint8_t b : m.bits) area += b;
        smallest = std::min(smallest, area);
        largest = std::max(largest, area);
    }
    EXPECT_LT(double(largest), 3.0 * double(smallest));
}

TEST(TilingTest, RequestsWithoutCellsGiveNone) {
    for (const auto& [columns, rows, width, height] :
         std::vector<std::array<int, 4>>{{0, 3, 100, 100},
                                         {3, 0, 100, 100},
                                         {3, 3, 0, 100},
                                         {3, 3, 100, -1},
                                         {200, 200, 1000, 1000}}) {
        for (int cut = 0; cut < kCutCount; ++cut) {
            TilingRequest r;
            r.cut = CutKind(cut);
            r.columns = columns;
            r.rows = rows;
            r.width = width;
            r.height = height;
            EXPECT_TRUE(BuildTiling(r).cells.empty());
        }
    }
}

}  // namespace
}  // namespace morcel
