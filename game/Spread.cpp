// Spreading pieces over the free bands of the board in an even grid of slots.
#include "game/Spread.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace morcel {

namespace {

// The parts of the board above, below, left and right of keepOut; the board itself when
// keepOut does not touch it.
std::vector<Rect> FreeBands(const Rect& board, const Rect& keepOut) {
    const Rect k = IntersectRect(board, keepOut);
    if (k.IsEmpty()) return {board};
    std::vector<Rect> bands;
    const Rect candidates[] = {{board.left, board.top, board.right, k.top},
                               {board.left, k.bottom, board.right, board.bottom},
                               {board.left, k.top, k.left, k.bottom},
                               {k.right, k.top, board.right, k.bottom}};
    for (const Rect& r : candidates)
        if (!r.IsEmpty()) bands.push_back(r);
    return bands;
}

// Where slot i of n begins: the n slots spread evenly over the length, one alone centred.
int SlotStart(int start, int length, int side, int n, int i) {
    if (n <= 1) return start + (length - side) / 2;
    return start + int(std::int64_t(i) * (length - side) / (n - 1));
}

bool Blocked(const Rect& slot, const std::vector<Rect>& obstacles) {
    for (const Rect& o : obstacles)
        if (!IntersectRect(slot, o).IsEmpty()) return true;
    return false;
}

// What a grid of slots must leave in view of each slot before the slots after it cover the
// rest: an area, and a least width and height (the patch).
struct InView {
    std::int64_t area;
    int patch;
    int margin;  // what a slot shows of its image's edge before the piece itself begins
};

struct Grid {
    int columns = 0;
    int rows = 0;
};

// The grid of one band with the most slots that each keep `view` in sight. Evenly spread
// slots lie at least (length - side) / (count - 1) apart, so a slot shows min(that, side) of
// its width and of its height.
Grid BandGrid(const Rect& band, int side, InView view) {
    const int spanX = band.Width() - side;
    const int spanY = band.Height() - side;
    Grid best;
    if (spanX < 0 || spanY < 0) return best;
    for (int columns = 1; columns == 1 || columns - 1 <= spanX; ++columns) {
        const int shownX =
            (columns == 1 ? side : std::min(side, spanX / (columns - 1))) - view.margin;
        if (shownX < view.patch) break;
        const std::int64_t needY =
            std::max<std::int64_t>(view.patch, (view.area + shownX - 1) / shownX) + view.margin;
        if (needY > side) continue;
        const int rows = spanY / int(needY) + 1;
        if (std::int64_t(columns) * rows > std::int64_t(best.columns) * best.rows)
            best = {columns, rows};
    }
    return best;
}

// Visits the free slots of the bands for one view, band by band, row by row; stops when
// visit returns false.
template <typename Visit>
void ForEachSlot(const std::vector<Rect>& bands, int side, InView view,
                 const std::vector<Rect>& obstacles, Visit visit) {
    for (const Rect& band : bands) {
        const Grid grid = BandGrid(band, side, view);
        for (int j = 0; j < grid.rows; ++j) {
            const int y = SlotStart(band.top, band.Height(), side, grid.rows, j);
            for (int i = 0; i < grid.columns; ++i) {
                const int x = SlotStart(band.left, band.Width(), side, grid.columns, i);
                if (!obstacles.empty() && Blocked({x, y, x + side, y + side}, obstacles)) continue;
                if (!visit(Point{x, y})) return;
            }
        }
    }
}

std::size_t CountSlots(const std::vector<Rect>& bands, int side, InView view,
                       const std::vector<Rect>& obstacles, std::size_t needed) {
    std::size_t count = 0;
    ForEachSlot(bands, side, view, obstacles, [&](Point) { return ++count < needed; });
    return count;
}

// The largest view, at least `patch` wide and high, whose slots hold `needed` items; an area
// of 0 when even the closest grid cannot.
InView LargestView(const std::vector<Rect>& bands, int side, int patch, int margin,
                   const std::vector<Rect>& obstacles, std::size_t needed) {
    const auto holds = [&](std::int64_t area) {
        return CountSlots(bands, side, {area, patch, margin}, obstacles, needed) >= needed;
    };
    if (!holds(1)) return {0, patch, margin};
    std::int64_t fits = 1;
    std::int64_t fails = std::int64_t(side) * side + 1;
    while (fails - fits > 1) {
        const std::int64_t mid = fits + (fails - fits) / 2;
        (holds(mid) ? fits : fails) = mid;
    }
    return {fits, patch, margin};
}

}  // namespace

SpreadPlan PlanSpread(const Rect& board, const Rect& keepOut, const std::vector<Rect>& obstacles,
                      const std::vector<SpreadItem>& items, int tab) {
    SpreadPlan plan;
    plan.places.reserve(items.size());
    for (const SpreadItem& item : items) plan.places.push_back(item.at);
    plan.order.resize(items.size());
    std::iota(plan.order.begin(), plan.order.end(), 0);
    if (items.empty() || board.IsEmpty()) return plan;

    int side = 1;
    int smallest = INT_MAX;
    for (const SpreadItem& item : items) {
        side = std::max({side, item.width, item.height});
        smallest = std::min({smallest, item.width, item.height});
    }

    // Short of room, pieces may reach a little past the board's edges, as a dragged piece
    // may: never so far that a hot spot (half a piece in) leaves the board.
    const int overhang = std::max(0, std::min(side / 4, smallest / 2 - 1));
    const Rect wide{board.left - overhang, board.top - overhang, board.right + overhang,
                    board.bottom + overhang};
    const int patch = std::max(tab, 1);
    const int reach = std::max(tab, 0) + 2;
    // From the best to the last resort: beside the frame on the board, then reaching past
    // its edges, with the piece's own patch in view past its knobs, then with the patch
    // counted from the image's edge, then with any view at all; at last over the whole board.
    struct Attempt {
        Rect area;
        bool besideFrame;
        int patch;
        int margin;
    };
    const Attempt attempts[] = {{board, true, patch, reach},
                                {wide, true, patch, reach},
                                {wide, true, patch, 0},
                                {wide, true, 1, 0},
                                {wide, false, 1, 0}};
    std::vector<Rect> bands;
    InView view{0, 1, 0};
    for (const Attempt& a : attempts) {
        bands = a.besideFrame ? FreeBands(a.area, keepOut) : std::vector<Rect>{a.area};
        view = LargestView(bands, side, a.patch, a.margin, obstacles, items.size());
        if (view.area > 0) break;
    }
    if (view.area == 0) return plan;

    std::vector<Point> slots;
    ForEachSlot(bands, side, view, obstacles, [&](Point p) {
        slots.push_back(p);
        return true;
    });
    const auto above = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(slots.begin(), slots.end(), above);

    // The items, ordered by where their centres lie now, take slots picked evenly from all.
    const auto centre = [&items](int i) {
        const SpreadItem& it = items[std::size_t(i)];
        return Point{it.at.x + it.width / 2, it.at.y + it.height / 2};
    };
    std::stable_sort(plan.order.begin(), plan.order.end(),
                     [&](int a, int b) { return above(centre(a), centre(b)); });
    const std::size_t n = items.size();
    const std::size_t m = slots.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Point slot = slots[(2 * k + 1) * m / (2 * n)];
        plan.places[std::size_t(plan.order[k])] = slot;
    }
    return plan;
}

SpreadPlan PlanSpreadApart(const Rect& board, const Rect& keepOut,
                           const std::vector<Rect>& obstacles, const std::vector<SpreadItem>& items,
                           int patch, std::size_t lead, bool byRows) {
    SpreadPlan plan = PlanSpread(board, keepOut, obstacles, items, patch);
    const std::size_t n = items.size();
    lead = std::min(lead, n);
    bool kept = true;
    for (std::size_t i = 0; i < n && kept; ++i) kept = plan.places[i] == items[i].at;
    // Without a slot every item keeps its place, and none takes another's.
    if (n == 0 || kept) return plan;

    std::vector<Point> slots = plan.places;
    std::sort(slots.begin(), slots.end(), [byRows](Point a, Point b) {
        return byRows ? (a.y != b.y ? a.y < b.y : a.x < b.x) : (a.x != b.x ? a.x < b.x : a.y < b.y);
    });
    const auto above = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    const auto centre = [&items](std::size_t i) {
        return Point{items[i].at.x + items[i].width / 2, items[i].at.y + items[i].height / 2};
    };
    const auto assign = [&](std::size_t from, std::size_t to) {
        std::vector<std::size_t> part(to - from);
        std::iota(part.begin(), part.end(), from);
        std::stable_sort(part.begin(), part.end(),
                         [&](std::size_t a, std::size_t b) { return above(centre(a), centre(b)); });
        std::sort(slots.begin() + long(from), slots.begin() + long(to), above);
        for (std::size_t k = 0; k < part.size(); ++k) plan.places[part[k]] = slots[from + k];
    };
    assign(0, lead);
    assign(lead, n);
    std::stable_sort(plan.order.begin(), plan.order.end(), [&](int a, int b) {
        return above(plan.places[std::size_t(a)], plan.places[std::size_t(b)]);
    });
    return plan;
}

}  // namespace morcel
