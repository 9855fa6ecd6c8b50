// The cuts as tilings: the grid cuts' corners and knobbed sides, the Voronoi cuts' edges made
// curved with knobs, every cell's outline from the shared edges, and the cells' pixels.
#include "game/Tiling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

#include "game/EdgeCurves.h"

namespace morcel {

namespace {

double Distance(PointD a, PointD b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// A path is built from cubic segments flattened into short straight steps.
class PathBuilder {
  public:
    explicit PathBuilder(std::vector<PointD>& out) : out_(out) {}
    void Start(PointD p) {
        out_.clear();
        out_.push_back(p);
    }
    void Cubic(PointD c1, PointD c2, PointD end) {
        const PointD s = out_.back();
        const double length = Distance(s, c1) + Distance(c1, c2) + Distance(c2, end);
        // About a step every three pixels of the control polygon, enough that the steps do
        // not show.
        const int steps = std::clamp(int(std::ceil(length / 3.0)), 2, 24);
        for (int k = 1; k < steps; ++k) {
            const double t = double(k) / steps;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out_.push_back({a * s.x + b * c1.x + c * c2.x + d * end.x,
                            a * s.y + b * c1.y + c * c2.y + d * end.y});
        }
        out_.push_back(end);
    }

  private:
    std::vector<PointD>& out_;
};

// The shape of a knob and of the line it sits on, in units of a length along the edge:
// the neck at `centre` (a fraction of the edge), the head a near circle.
struct KnobShape {
    bool knob = true;
    double centre = 0.5;  // fraction of the edge
    double neck = 0.08;   // half the neck's width
    double radius = 0.12;
    double height = 0.15;  // of the head's centre above the line
    double lean = 0;       // the head's centre beside the neck's
    double dip = 0.05;     // the line's small dip before and after the neck
    double wave1 = 0;      // the lines' bend before and after the knob
    double wave2 = 0;
    double sign = 1;  // which side the knob points to

    // The knob and its neck's dips `size` times as large.
    void Scale(double size) {
        neck *= size;
        radius *= size;
        height *= size;
        dip *= size;
    }
};

// The edge from p to q with its knob: u along the edge, v across it, both in edge lengths
// times `unit` (the knob's own length over the edge's).
void KnobPath(std::vector<PointD>& out, PointD p, PointD q, const KnobShape& k, double unit) {
    const double ex = q.x - p.x;
    const double ey = q.y - p.y;
    const auto at = [&](double u, double v) {
        const double w = v * k.sign;
        return PointD{p.x + u * ex - w * ey, p.y + u * ey + w * ex};
    };
    PathBuilder path(out);
    path.Start(p);
    if (!k.knob) {
        path.Cubic(at(1.0 / 3, k.wave1), at(2.0 / 3, k.wave2), q);
        out.back() = q;
        return;
    }
    const double n = k.neck * unit, r = k.radius * unit, h = k.height * unit;
    const double dip = k.dip * unit;
    const double a = k.centre - n;
    const double b = k.centre + n;
    const double c = k.centre + k.lean * unit;
    constexpr double kArc = 0.5523;
    path.Cubic(at(a * 0.45, k.wave1), at(a, -dip), at(a, 0));
    path.Cubic(at(a, 0.45 * h), at(c - r, h - 0.5 * r), at(c - r, h));
    path.Cubic(at(c - r, h + kArc * r), at(c - kArc * r, h + r), at(c, h + r));
    path.Cubic(at(c + kArc * r, h + r), at(c + r, h + kArc * r), at(c + r, h));
    path.Cubic(at(c + r, h - 0.5 * r), at(b, 0.45 * h), at(b, 0));
    path.Cubic(at(b, -dip), at(b + (1 - b) * 0.55, k.wave2), q);
    out.back() = q;
}

// The classic curve scaled by the units, with its point (0, 0) at p.
void ClassicPath(std::vector<PointD>& out, PointD p, PointD q, const EdgeCurve& curve, double unitX,
                 double unitY) {
    const auto at = [&](const Point& c) { return PointD{p.x + c.x * unitX, p.y + c.y * unitY}; };
    PathBuilder path(out);
    path.Start(p);
    for (int s = 1; s < 10; s += 3) {
        path.Cubic(at(curve[std::size_t(s)]), at(curve[std::size_t(s + 1)]),
                   at(curve[std::size_t(s + 2)]));
    }
    out.back() = q;
}

void StraightPath(std::vector<PointD>& out, PointD p, PointD q) {
    out.assign({p, q});
}

// A knob of the grid cuts, drawn for one edge. An outer row's or column's side starts or ends
// tab outside the picture (`outside` -1 or 1): a varied knob moves only towards the picture,
// so that it never reaches the picture's border.
KnobShape GridKnob(CutKind cut, CutRandom& random, int outside) {
    KnobShape k;
    k.sign = random.Coin() ? 1 : -1;
    if (cut == CutKind::LargeKnobs) {
        k.neck = 0.09;
        k.radius = 0.155;
        k.height = 0.17;
    } else if (cut == CutKind::Varied) {
        const double size = random.Between(0.85, 1.1);
        k.centre = random.Between(outside < 0 ? 0.5 : 0.42, outside > 0 ? 0.5 : 0.58);
        k.Scale(size);
        k.lean = random.Between(-0.025, 0.025);
        k.wave1 = random.Between(-0.025, 0.025);
        k.wave2 = random.Between(-0.025, 0.025);
    }
    return k;
}

std::uint8_t DrawnCode(CutRandom& random) {
    return random.Coin() ? 2 : 1;
}

std::uint8_t ClassicCode(const std::vector<std::uint8_t>& codes, std::size_t index,
                         CutRandom& random) {
    const std::uint8_t drawn = DrawnCode(random);
    if (index >= codes.size()) return drawn;
    return codes[index] == 2 ? 2 : 1;
}

// Joins a cell's sides into its outline: each side's path forwards or backwards, its last
// point dropped, as the next side starts there.
void AppendSide(std::vector<PointD>& outline, const std::vector<PointD>& path, bool forwards) {
    if (path.size() < 2) return;
    if (forwards) {
        outline.insert(outline.end(), path.begin(), path.end() - 1);
    } else {
        outline.insert(outline.end(), path.rbegin(), path.rend() - 1);
    }
}

// Bounds of the pixels whose centre an outline may hold.
Rect OutlineBounds(const std::vector<PointD>& outline, int width, int height) {
    if (outline.empty()) return {};
    double minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (const PointD& p : outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    Rect r{clampTo(std::ceil(minX - 0.5), width), clampTo(std::ceil(minY - 0.5), height),
           clampTo(std::ceil(maxX - 0.5), width), clampTo(std::ceil(maxY - 0.5), height)};
    return r.IsEmpty() ? Rect{} : r;
}

void Finish(Tiling& tiling) {
    for (TileCell& cell : tiling.cells) {
        cell.bounds = OutlineBounds(cell.outline, tiling.width, tiling.height);
        std::sort(cell.neighbours.begin(), cell.neighbours.end());
        cell.neighbours.erase(std::unique(cell.neighbours.begin(), cell.neighbours.end()),
                              cell.neighbours.end());
    }
}

// The grid cuts: corners on the lines k x cell - tab, sides from corner to corner.
Tiling GridTiling(const TilingRequest& request) {
    const int columns = request.columns;
    const int rows = request.rows;
    Tiling tiling;
    tiling.width = request.width;
    tiling.height = request.height;
    // One unit of the classic curves in each direction: the picture is 15 units a column less
    // the 8 units of the two outer tabs.
    const double unitX = double(request.width) / (15.0 * columns - 8.0);
    const double unitY = double(request.height) / (15.0 * rows - 8.0);
    CutRandom random(0x5EEDC075ull ^ (std::uint64_t(request.seed) << 21) ^
                     std::uint64_t(request.cut));

    // The corners, (columns + 1) x (rows + 1); the waved cut moves the inner ones a little.
    std::vector<PointD> corners(std::size_t(columns + 1) * std::size_t(rows + 1));
    const auto corner = [&](int k, int j) -> PointD& {
        return corners[std::size_t(j) * std::size_t(columns + 1) + std::size_t(k)];
    };
    for (int j = 0; j <= rows; ++j) {
        for (int k = 0; k <= columns; ++k) {
            PointD p{(15.0 * k - 4.0) * unitX, (15.0 * j - 4.0) * unitY};
            if (request.cut == CutKind::Varied && k > 0 && k < columns && j > 0 && j < rows) {
                p.x += random.Between(-0.6, 0.6) * unitX;
                p.y += random.Between(-0.6, 0.6) * unitY;
            }
            corner(k, j) = p;
        }
    }

    const auto cellIndex = [&](int r, int c) { return r * columns + c; };
    tiling.cells.resize(std::size_t(columns) * std::size_t(rows));
    // Sides: the top of row r (r = 0..rows) at column c, then the left of column c
    // (c = 0..columns) at row r. Each path runs left to right or top to bottom.
    std::vector<int> top(std::size_t(rows + 1) * std::size_t(columns));
    std::vector<int> left(std::size_t(rows) * std::size_t(columns + 1));
    const bool classic = request.cut == CutKind::Classic;
    // One side from p to q between cells a and b (-1 outside): straight outside, else the
    // classic curve of its code (from `codes` at `codeCell`) or a knob sized by `length`;
    // `outside` as GridKnob takes it. Gives the side's index.
    const auto addSide =
        [&](PointD p, PointD q, int a, int b, const std::vector<std::uint8_t>& codes, int codeCell,
            const EdgeCurve& curve1, const EdgeCurve& curve2, double length, int outside) {
            TileEdge edge;
            edge.a = a;
            edge.b = b;
            if (b < 0) {
                StraightPath(edge.path, p, q);
            } else if (classic) {
                const std::uint8_t code = ClassicCode(codes, std::size_t(codeCell), random);
                ClassicPath(edge.path, p, q, code == 1 ? curve1 : curve2, unitX, unitY);
            } else {
                KnobPath(edge.path, p, q, GridKnob(request.cut, random, outside),
                         length / Distance(p, q));
            }
            tiling.edges.push_back(std::move(edge));
            return int(tiling.edges.size()) - 1;
        };
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            if (c < columns) {
                const int below = r < rows ? cellIndex(r, c) : cellIndex(r - 1, c);
                const int above = r > 0 && r < rows ? cellIndex(r - 1, c) : -1;
                top[std::size_t(r) * std::size_t(columns) + std::size_t(c)] =
                    addSide(corner(c, r), corner(c + 1, r), below, above, request.topCodes,
                            cellIndex(std::min(r, rows - 1), c), EdgeCurveH1, EdgeCurveH2,
                            15.0 * unitX, c == 0 ? -1 : (c + 1 == columns ? 1 : 0));
            }
            if (r < rows) {
                const int leftCell = c > 0 ? cellIndex(r, c - 1) : cellIndex(r, c);
                const int rightCell = c > 0 && c < columns ? cellIndex(r, c) : -1;
                left[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)] =
                    addSide(corner(c, r), corner(c, r + 1), leftCell, rightCell, request.leftCodes,
                            cellIndex(r, std::min(c, columns - 1)), EdgeCurveV1, EdgeCurveV2,
                            15.0 * unitY, r == 0 ? -1 : (r + 1 == rows ? 1 : 0));
            }
        }
    }

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TileCell& cell = tiling.cells[std::size_t(cellIndex(r, c))];
            const auto& topEdge = tiling.edges[std::size_t(
                top[std::size_t(r) * std::size_t(columns) + std::size_t(c)])];
            const auto& bottomEdge = tiling.edges[std::size_t(
                top[std::size_t(r + 1) * std::size_t(columns) + std::size_t(c)])];
            const auto& leftEdge = tiling.edges[std::size_t(
                left[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c)])];
            const auto& rightEdge = tiling.edges[std::size_t(
                left[std::size_t(r) * std::size_t(columns + 1) + std::size_t(c + 1)])];
            AppendSide(cell.outline, topEdge.path, true);
            AppendSide(cell.outline, rightEdge.path, true);
            AppendSide(cell.outline, bottomEdge.path, false);
            AppendSide(cell.outline, leftEdge.path, false);
            if (r > 0) cell.neighbours.push_back(cellIndex(r - 1, c));
            if (r + 1 < rows) cell.neighbours.push_back(cellIndex(r + 1, c));
            if (c > 0) cell.neighbours.push_back(cellIndex(r, c - 1));
            if (c + 1 < columns) cell.neighbours.push_back(cellIndex(r, c + 1));
            cell.border = r == 0 || c == 0 || r + 1 == rows || c + 1 == columns;
            cell.centre = {(15.0 * c + 3.5) * unitX, (15.0 * r + 3.5) * unitY};
        }
    }
    Finish(tiling);
    return tiling;
}

// The knob of a Voronoi edge from p to q between sites a and b: sized by the edge and by the
// sites' distance, none on an edge too short for one.
KnobShape CellKnob(PointD p, PointD q, PointD a, PointD b, bool hexagonal, CutRandom& random,
                   double& unit) {
    KnobShape k;
    const double length = Distance(p, q);
    const double apart = Distance(a, b);
    k.sign = random.Coin() ? 1 : -1;
    const double own = std::min(length, 0.6 * apart);
    unit = length > 0 ? own / length : 1;
    k.knob = length >= 0.3 * apart && length > 6;
    if (hexagonal) {
        k.wave1 = random.Between(-0.03, 0.03);
        k.wave2 = random.Between(-0.03, 0.03);
    } else {
        k.centre = random.Between(0.45, 0.55);
        k.Scale(random.Between(0.9, 1.1));
        k.lean = random.Between(-0.02, 0.02);
        k.wave1 = random.Between(-0.04, 0.04);
        k.wave2 = random.Between(-0.04, 0.04);
        if (!k.knob) k.wave1 = k.wave2 = random.Between(-0.06, 0.06);
    }
    return k;
}

// The sine of the smaller angle between the edge and a side of the rectangle it ends on,
// 1 when it ends on none.
double AngleToSide(PointD p, PointD q, double width, double height) {
    const double length = Distance(p, q);
    if (length <= 0) return 0;
    const auto onVertical = [&](PointD v) { return v.x == 0 || v.x == width; };
    const auto onHorizontal = [&](PointD v) { return v.y == 0 || v.y == height; };
    double s = 1;
    if (onVertical(p) || onVertical(q)) s = std::min(s, std::abs(q.x - p.x) / length);
    if (onHorizontal(p) || onHorizontal(q)) s = std::min(s, std::abs(q.y - p.y) / length);
    return s;
}

Tiling CellTiling(const TilingRequest& request) {
    const double width = request.width;
    const double height = request.height;
    const bool hexagonal = request.cut == CutKind::Hexagonal;
    const std::vector<PointD> sites =
        hexagonal ? HexagonSites(request.columns, request.rows, width, height)
                  : IrregularSites(request.columns, request.rows, width, height, request.seed);
    const std::vector<VoronoiCell> cells = VoronoiCells(sites, width, height);
    Tiling tiling;
    tiling.width = request.width;
    tiling.height = request.height;
    tiling.cells.resize(cells.size());
    CutRandom random(0xCE11C075ull ^ (std::uint64_t(request.seed) << 19) ^
                     std::uint64_t(request.cut));

    // Each edge between two sites is made once, by the lower site, along its outline.
    std::map<std::pair<int, int>, int> shared;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const VoronoiCell& v = cells[i];
        TileCell& cell = tiling.cells[i];
        cell.centre = sites[i];
        const std::size_t n = v.corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            const PointD p = v.corners[k];
            const PointD q = v.corners[(k + 1) % n];
            if (p == q) continue;
            const int other = v.across[k];
            if (other < 0) {
                TileEdge edge;
                edge.a = int(i);
                StraightPath(edge.path, p, q);
                AppendSide(cell.outline, edge.path, true);
                tiling.edges.push_back(std::move(edge));
                cell.border = true;
                continue;
            }
            cell.neighbours.push_back(other);
            if (int(i) < other) {
                TileEdge edge;
                edge.a = int(i);
                edge.b = other;
                double unit = 1;
                KnobShape knob =
                    CellKnob(p, q, sites[i], sites[std::size_t(other)], hexagonal, random, unit);
                // An edge meeting the rectangle's side at a shallow angle stays unwaved, so
                // that it never crosses that side.
                if (AngleToSide(p, q, width, height) < 0.55) knob.wave1 = knob.wave2 = 0;
                KnobPath(edge.path, p, q, knob, unit);
                shared[{int(i), other}] = int(tiling.edges.size());
                AppendSide(cell.outline, edge.path, true);
                tiling.edges.push_back(std::move(edge));
            } else {
                const auto found = shared.find({other, int(i)});
                if (found != shared.end()) {
                    const TileEdge& edge = tiling.edges[std::size_t(found->second)];
                    AppendSide(cell.outline, edge.path, false);
                } else {
                    // The lower site's cell did not see this edge (a corner shared by four
                    // sites): the straight side keeps the outline closed.
                    std::vector<PointD> path{p, q};
                    AppendSide(cell.outline, path, true);
                }
            }
        }
    }
    Finish(tiling);
    return tiling;
}

}  // namespace

Tiling BuildTiling(const TilingRequest& request) {
    const std::int64_t count = std::int64_t(request.columns) * request.rows;
    if (request.columns < 1 || request.rows < 1 || count > kMaxTilingCells || request.width < 1 ||
        request.height < 1)
        return {};
    if (IsGridCut(request.cut)) return GridTiling(request);
    return CellTiling(request);
}

CellMask RasteriseOutline(const std::vector<PointD>& outline, const Rect& area) {
    CellMask mask;
    mask.bounds = area.IsEmpty() ? Rect{} : area;
    const int w = mask.bounds.Width();
    const int h = mask.bounds.Height();
    if (w <= 0 || h <= 0) return mask;
    mask.bits.assign(std::size_t(w) * std::size_t(h), 0);

    // Each segment from its upper end to its lower, so that a segment shared by two
    // outlines, run in either direction, crosses every scan line at the same x.
    struct Segment {
        PointD top;
        double slope;  // x per y
        int firstRow;  // the first and one past the last row it crosses
        int endRow;
    };
    std::vector<Segment> segments;
    segments.reserve(outline.size());
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        PointD p = outline[k];
        PointD q = outline[(k + 1) % n];
        if (p.y == q.y) continue;
        if (p.y > q.y) std::swap(p, q);
        // Rows y whose centre y + 0.5 lies in [p.y, q.y).
        const int first = std::max(int(std::ceil(p.y - 0.5)), mask.bounds.top);
        const int end = std::min(int(std::ceil(q.y - 0.5)), mask.bounds.bottom);
        if (first >= end) continue;
        segments.push_back({p, (q.x - p.x) / (q.y - p.y), first, end});
    }
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return a.firstRow < b.firstRow; });

    std::vector<const Segment*> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (int y = mask.bounds.top; y < mask.bounds.bottom; ++y) {
        while (next < segments.size() && segments[next].firstRow <= y) {
            active.push_back(&segments[next++]);
        }
        for (std::size_t k = 0; k < active.size();) {
            if (active[k]->endRow <= y) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
        const double centre = y + 0.5;
        crossings.clear();
        for (const Segment* s : active)
            crossings.push_back(s->top.x + (centre - s->top.y) * s->slope);
        // A handful of crossings a row: insertion sort.
        for (std::size_t k = 1; k < crossings.size(); ++k) {
            const double v = crossings[k];
            std::size_t j = k;
            for (; j > 0 && crossings[j - 1] > v; --j) crossings[j] = crossings[j - 1];
            crossings[j] = v;
        }
        std::uint8_t* row = mask.bits.data() + std::size_t(y - mask.bounds.top) * std::size_t(w);
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [from, to).
            const double from = std::ceil(crossings[k] - 0.5);
            const double to = std::ceil(crossings[k + 1] - 0.5);
            const int x0 =
                int(std::clamp(from, double(mask.bounds.left), double(mask.bounds.right)));
            const int x1 = int(std::clamp(to, double(mask.bounds.left), double(mask.bounds.right)));
            for (int x = x0; x < x1; ++x) row[x - mask.bounds.left] = 1;
        }
    }
    return mask;
}

CellMask RasteriseCell(const Tiling& tiling, int cell) {
    if (cell < 0 || std::size_t(cell) >= tiling.cells.size()) return {};
    const TileCell& c = tiling.cells[std::size_t(cell)];
    return RasteriseOutline(c.outline, c.bounds);
}

GridSize GridForCount(int count, int width, int height) {
    count = std::max(count, 4);
    const double aspect = height > 0 && width > 0 ? double(width) / height : 1.0;
    GridSize best{2, 2};
    int bestMiss = -1;
    for (int rows = 2; rows <= count / 2; ++rows) {
        const int columns = std::max(2, int(std::lround(rows * aspect)));
        const int miss = std::abs(columns * rows - count);
        if (bestMiss < 0 || miss < bestMiss) {
            best = {columns, rows};
            bestMiss = miss;
        }
        if (columns * rows > 2 * count) break;
    }
    return best;
}

}  // namespace morcel
