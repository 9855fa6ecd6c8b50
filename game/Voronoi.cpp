// The cells of a point set clipped to the picture's rectangle, and the point sets of the
// hexagonal and the irregular cuts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "game/Tiling.h"

namespace morcel {

namespace {

// The rectangle's sides as the site across them: left, top, right, bottom.
constexpr int kLeftSide = -1;
constexpr int kTopSide = -2;
constexpr int kRightSide = -3;
constexpr int kBottomSide = -4;

// The sites filed by square buckets, so that a cell is clipped only by the sites near it.
class SiteBuckets {
  public:
    SiteBuckets(const std::vector<PointD>& sites, double width, double height) {
        const double area = std::max(width * height, 1.0);
        size_ = std::sqrt(area / double(std::max<std::size_t>(sites.size(), 1)));
        size_ = std::max(size_, 1e-6);
        columns_ = std::max(1, int(std::ceil(width / size_)));
        rows_ = std::max(1, int(std::ceil(height / size_)));
        buckets_.resize(std::size_t(columns_) * std::size_t(rows_));
        for (std::size_t i = 0; i < sites.size(); ++i) {
            buckets_[Index(Column(sites[i].x), Row(sites[i].y))].push_back(int(i));
        }
    }

    double Size() const { return size_; }
    int Column(double x) const { return std::clamp(int(std::floor(x / size_)), 0, columns_ - 1); }
    int Row(double y) const { return std::clamp(int(std::floor(y / size_)), 0, rows_ - 1); }
    int Reach() const { return std::max(columns_, rows_); }

    // Calls visit(site) for every site of the buckets at Chebyshev distance `ring` from
    // (column, row).
    template <typename Visit>
    void VisitRing(int column, int row, int ring, const Visit& visit) const {
        for (int r = row - ring; r <= row + ring; ++r) {
            if (r < 0 || r >= rows_) continue;
            const bool edgeRow = r == row - ring || r == row + ring;
            const int step = edgeRow || ring == 0 ? 1 : 2 * ring;
            for (int c = column - ring; c <= column + ring; c += step) {
                if (c < 0 || c >= columns_) continue;
                for (const int site : buckets_[Index(c, r)]) visit(site);
            }
        }
    }

  private:
    std::size_t Index(int column, int row) const {
        return std::size_t(row) * std::size_t(columns_) + std::size_t(column);
    }
    double size_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<int>> buckets_;
};

// The centre of the circle through three sites, from their indices in ascending order.
PointD Circumcentre(const std::vector<PointD>& sites, int i, int j, int k) {
    int s[3] = {i, j, k};
    std::sort(s, s + 3);
    const PointD a = sites[std::size_t(s[0])];
    const double bx = sites[std::size_t(s[1])].x - a.x;
    const double by = sites[std::size_t(s[1])].y - a.y;
    const double cx = sites[std::size_t(s[2])].x - a.x;
    const double cy = sites[std::size_t(s[2])].y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    return {a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
}

// Where the bisector of two sites meets a side of the rectangle, from the sites in ascending
// order.
PointD BisectorOnSide(const std::vector<PointD>& sites, int i, int j, int side, double width,
                      double height) {
    if (i > j) std::swap(i, j);
    const PointD a = sites[std::size_t(i)];
    const PointD b = sites[std::size_t(j)];
    const double nx = b.x - a.x;
    const double ny = b.y - a.y;
    const double mx = (a.x + b.x) / 2;
    const double my = (a.y + b.y) / 2;
    if (side == kLeftSide || side == kRightSide) {
        const double x = side == kLeftSide ? 0.0 : width;
        return {x, my - nx * (x - mx) / ny};
    }
    const double y = side == kTopSide ? 0.0 : height;
    return {mx - ny * (y - my) / nx, y};
}

PointD RectangleCorner(int side1, int side2, double width, double height) {
    const bool right = side1 == kRightSide || side2 == kRightSide;
    const bool bottom = side1 == kBottomSide || side2 == kBottomSide;
    return {right ? width : 0.0, bottom ? height : 0.0};
}

// Keeps the part of the cell nearer `own` than `other`: the corners on the own side, and
// where a side crosses the bisector a new corner, the part beyond it replaced by a side
// across `other`.
void ClipByBisector(VoronoiCell& cell, VoronoiCell& scratch, const PointD& own, const PointD& other,
                    int otherIndex) {
    const double nx = other.x - own.x;
    const double ny = other.y - own.y;
    const double mx = (own.x + other.x) / 2;
    const double my = (own.y + other.y) / 2;
    const auto side = [&](const PointD& p) { return nx * (p.x - mx) + ny * (p.y - my); };
    const std::size_t n = cell.corners.size();
    bool anyOut = false;
    for (const PointD& p : cell.corners) {
        if (side(p) > 0) {
            anyOut = true;
            break;
        }
    }
    if (!anyOut) return;
    scratch.corners.clear();
    scratch.across.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const PointD p = cell.corners[k];
        const PointD q = cell.corners[(k + 1) % n];
        const double fp = side(p);
        const double fq = side(q);
        const bool inP = fp <= 0;
        const bool inQ = fq <= 0;
        if (inP) {
            scratch.corners.push_back(p);
            scratch.across.push_back(cell.across[k]);
        }
        if (inP != inQ) {
            const double t = fp / (fp - fq);
            scratch.corners.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            scratch.across.push_back(inP ? otherIndex : cell.across[k]);
        }
    }
    std::swap(cell, scratch);
}

double FarthestCorner(const VoronoiCell& cell, const PointD& site) {
    double far = 0;
    for (const PointD& p : cell.corners) {
        far = std::max(far, (p.x - site.x) * (p.x - site.x) + (p.y - site.y) * (p.y - site.y));
    }
    return std::sqrt(far);
}

PointD Centroid(const std::vector<PointD>& corners, const PointD& fallback) {
    double area = 0, cx = 0, cy = 0;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const PointD p = corners[k];
        const PointD q = corners[(k + 1) % n];
        const double cross = p.x * q.y - q.x * p.y;
        area += cross;
        cx += (p.x + q.x) * cross;
        cy += (p.y + q.y) * cross;
    }
    if (std::abs(area) < 1e-12) return fallback;
    return {cx / (3 * area), cy / (3 * area)};
}

}  // namespace

std::vector<VoronoiCell> VoronoiCells(const std::vector<PointD>& sites, double width,
                                      double height) {
    std::vector<VoronoiCell> cells(sites.size());
    if (sites.empty() || width <= 0 || height <= 0) return cells;
    const SiteBuckets buckets(sites, width, height);
    VoronoiCell scratch;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const PointD own = sites[i];
        VoronoiCell& cell = cells[i];
        cell.corners = {{0, 0}, {width, 0}, {width, height}, {0, height}};
        cell.across = {kTopSide, kRightSide, kBottomSide, kLeftSide};
        const int column = buckets.Column(own.x);
        const int row = buckets.Row(own.y);
        for (int ring = 0; ring <= buckets.Reach(); ++ring) {
            buckets.VisitRing(column, row, ring, [&](int j) {
                if (std::size_t(j) == i) return;
                const PointD other = sites[std::size_t(j)];
                if (other == own) return;
                ClipByBisector(cell, scratch, own, other, j);
            });
            // A site of the next ring lies at least `ring` buckets away, and only a site
            // nearer than twice the farthest corner can cut the cell.
            if (2 * FarthestCorner(cell, own) <= double(ring) * buckets.Size()) break;
        }
        // The corners again, each from what makes it, so that every cell meeting there has
        // the same numbers.
        const std::size_t n = cell.corners.size();
        for (std::size_t k = 0; k < n; ++k) {
            const int before = cell.across[(k + n - 1) % n];
            const int after = cell.across[k];
            if (before == after) continue;
            if (before >= 0 && after >= 0) {
                cell.corners[k] = Circumcentre(sites, int(i), before, after);
            } else if (before >= 0 || after >= 0) {
                const int site = before >= 0 ? before : after;
                const int side = before >= 0 ? after : before;
                cell.corners[k] = BisectorOnSide(sites, int(i), site, side, width, height);
            } else {
                cell.corners[k] = RectangleCorner(before, after, width, height);
            }
        }
    }
    return cells;
}

std::vector<PointD> HexagonSites(int columns, int rows, double width, double height) {
    std::vector<PointD> sites;
    if (columns <= 0 || rows <= 0) return sites;
    sites.reserve(std::size_t(columns) * std::size_t(rows));
    const double dx = width / columns;
    const double dy = height / rows;
    // Row by row, so that the pieces are numbered as a grid's are.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double shift = (c % 2 == 1) ? 0.75 : 0.25;
            sites.push_back({(c + 0.5) * dx, (r + shift) * dy});
        }
    }
    return sites;
}

std::vector<PointD> IrregularSites(int columns, int rows, double width, double height,
                                   std::uint32_t seed) {
    std::vector<PointD> sites;
    if (columns <= 0 || rows <= 0) return sites;
    sites.reserve(std::size_t(columns) * std::size_t(rows));
    CutRandom random(0x1A2B3C4Dull ^ (std::uint64_t(seed) << 17));
    const double dx = width / columns;
    const double dy = height / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            sites.push_back(
                {(c + random.Between(0.15, 0.85)) * dx, (r + random.Between(0.15, 0.85)) * dy});
        }
    }
    // Each relaxation moves every site to its cell's centroid, which evens the cells' sizes.
    constexpr int kRelaxations = 2;
    for (int pass = 0; pass < kRelaxations; ++pass) {
        const std::vector<VoronoiCell> cells = VoronoiCells(sites, width, height);
        for (std::size_t i = 0; i < sites.size(); ++i) {
            sites[i] = Centroid(cells[i].corners, sites[i]);
        }
    }
    return sites;
}

}  // namespace morcel
