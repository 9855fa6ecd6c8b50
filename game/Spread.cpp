// Spreading pieces over the free bands of the board in an even grid of slots.
#include "game/Spread.h"

#include <algorithm>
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

// Slots of size `side` along a length at a pitch of at least `pitch`.
int SlotCount(int length, int side, int pitch) {
    return length < side ? 0 : (length - side) / pitch + 1;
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

// Visits the free slots of the bands at one pitch, band by band, row by row; stops when
// visit returns false.
template <typename Visit>
void ForEachSlot(const std::vector<Rect>& bands, int side, int pitch,
                 const std::vector<Rect>& obstacles, Visit visit) {
    for (const Rect& band : bands) {
        const int nx = SlotCount(band.Width(), side, pitch);
        const int ny = SlotCount(band.Height(), side, pitch);
        for (int j = 0; j < ny; ++j) {
            const int y = SlotStart(band.top, band.Height(), side, ny, j);
            for (int i = 0; i < nx; ++i) {
                const int x = SlotStart(band.left, band.Width(), side, nx, i);
                if (!obstacles.empty() && Blocked({x, y, x + side, y + side}, obstacles)) continue;
                if (!visit(Point{x, y})) return;
            }
        }
    }
}

// The largest pitch whose slots hold `needed` items, or 0 when even the closest grid cannot.
int LargestPitch(const std::vector<Rect>& bands, int side, const std::vector<Rect>& obstacles,
                 std::size_t needed) {
    int longest = 0;
    for (const Rect& b : bands) longest = std::max({longest, b.Width(), b.Height()});
    // Above this pitch every band holds one slot a side, as at this pitch.
    for (int pitch = std::max(longest - side, 1); pitch >= 1; --pitch) {
        std::size_t count = 0;
        ForEachSlot(bands, side, pitch, obstacles, [&](Point) { return ++count < needed; });
        if (count >= needed) return pitch;
    }
    return 0;
}

}  // namespace

SpreadPlan PlanSpread(const Rect& board, const Rect& keepOut, const std::vector<Rect>& obstacles,
                      const std::vector<SpreadItem>& items) {
    SpreadPlan plan;
    plan.places.reserve(items.size());
    for (const SpreadItem& item : items) plan.places.push_back(item.at);
    plan.order.resize(items.size());
    std::iota(plan.order.begin(), plan.order.end(), 0);
    if (items.empty() || board.IsEmpty()) return plan;

    int side = 1;
    for (const SpreadItem& item : items) side = std::max({side, item.width, item.height});

    std::vector<Rect> bands = FreeBands(board, keepOut);
    int pitch = LargestPitch(bands, side, obstacles, items.size());
    if (pitch == 0) {
        bands.assign(1, board);
        pitch = LargestPitch(bands, side, obstacles, items.size());
    }
    if (pitch == 0) return plan;

    std::vector<Point> slots;
    ForEachSlot(bands, side, pitch, obstacles, [&](Point p) {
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
        const std::size_t i = std::size_t(plan.order[k]);
        plan.places[i] = {slot.x + (side - items[i].width) / 2,
                          slot.y + (side - items[i].height) / 2};
    }
    return plan;
}

}  // namespace morcel
