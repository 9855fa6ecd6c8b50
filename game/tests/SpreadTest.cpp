// The spread planner: slots outside the frame and the obstacles, no overlap with room enough,
// an even packing with less, and the fallbacks when the frame leaves no room.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/Spread.h"

namespace morcel {
namespace {

Rect Image(const SpreadItem& item, Point at) {
    return {at.x, at.y, at.x + item.width, at.y + item.height};
}

// Sizes and positions come from the index alone, so each run sees the same items. Item 5, for
// example, is 40 + 2 * 6 = 52 wide and 46 - 1 * 3 = 43 high, at (185, 265).
std::vector<SpreadItem> Items(int n) {
    std::vector<SpreadItem> items;
    for (int i = 0; i < n; ++i)
        items.push_back({40 + (i % 3) * 6, 46 - (i % 4) * 3, {(i * 37) % 900, (i * 53) % 600}});
    return items;
}

// The largest overlap of two items' images, in pixels of area.
int WorstOverlap(const std::vector<SpreadItem>& items, const SpreadPlan& plan) {
    int worst = 0;
    for (std::size_t a = 0; a < items.size(); ++a)
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const Rect r =
                IntersectRect(Image(items[a], plan.places[a]), Image(items[b], plan.places[b]));
            // A disjoint pair must add nothing here, which relies on IntersectRect giving it a
            // zero side; two negative sides would multiply into a false overlap.
            worst = std::max(worst, r.Width() * r.Height());
        }
    return worst;
}

TEST(SpreadTest, WithRoomEnoughNothingOverlapsAndEverythingStaysOutside) {
    const Rect board{0, 0, 1000, 700};
    const Rect frame{250, 150, 750, 550};
    const std::vector<Rect> obstacles = {{20, 600, 200, 690}};
    const auto items = Items(40);
    const SpreadPlan plan = PlanSpread(board, frame, obstacles, items, 12);
    // This has to stop the test on a mismatch, since the code below indexes places by item number.
    ASSERT_EQ(plan.places.size(), items.size());
    EXPECT_EQ(WorstOverlap(items, plan), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect r = Image(items[i], plan.places[i]);
        // The intersection equals the image only when the image lies wholly inside the board.
        EXPECT_EQ(IntersectRect(r, board), r) << i;
        EXPECT_TRUE(IntersectRect(r, frame).IsEmpty()) << i;
        EXPECT_TRUE(IntersectRect(r, obstacles[0]).IsEmpty()) << i;
    }
    // A sorted permutation reads 0, 1, 2 and so on, so a repeated index shows up as a mismatch.
    std::vector<int> order = plan.order;
    std::sort(order.begin(), order.end());
    for (int i = 0; i < int(order.size()); ++i) EXPECT_EQ(order[std::size_t(i)], i);
}

// Short of room, neighbours overlap evenly, and each slot's top-left corner stays clear of
// every item stacked above it.
TEST(SpreadTest, ShortOfRoomItemsOverlapEvenlyAndKeepACornerInView) {
    const Rect board{0, 0, 800, 500};
    const Rect frame{150, 100, 650, 400};
    // Overlap is unavoidable: the board less the frame leaves 400000 - 150000 = 250000 pixels,
    // while 200 items averaging about 1900 pixels need some 380000.
    const auto items = Items(200);
    constexpr int kCorner = 10;
    const SpreadPlan plan = PlanSpread(board, frame, {}, items, kCorner);
    EXPECT_GT(WorstOverlap(items, plan), 0);
    std::vector<int> rank(items.size());
    // Inverts the stacking order, which runs from bottom to top: order {2, 0, 1} gives rank {1, 2,
    // 0}.
    for (std::size_t k = 0; k < plan.order.size(); ++k) rank[std::size_t(plan.order[k])] = int(k);
    for (std::size_t a = 0; a < items.size(); ++a) {
        const Rect r = Image(items[a], plan.places[a]);
        EXPECT_TRUE(IntersectRect(r, frame).IsEmpty()) << a;
        const Rect corner{r.left, r.top, r.left + kCorner, r.top + kCorner};
        for (std::size_t b = 0; b < items.size(); ++b) {
            // Skips the item itself and those stacked below it, which cannot hide its corner.
            if (rank[b] <= rank[a]) continue;
            EXPECT_TRUE(IntersectRect(corner, Image(items[b], plan.places[b])).IsEmpty())
                << a << " under " << b;
        }
    }
}

TEST(SpreadTest, WithoutRoomBesideTheFrameTheBoardIsUsedAndWithoutABoardNothingMoves) {
    const auto items = Items(6);
    const SpreadPlan whole = PlanSpread({0, 0, 400, 300}, {0, 0, 400, 300}, {}, items, 12);
    EXPECT_EQ(WorstOverlap(items, whole), 0);
    // No item fits a 10 x 10 board, the smallest sides being 40 and 37, so each keeps its starting
    // position.
    const SpreadPlan none = PlanSpread({0, 0, 10, 10}, {}, {}, items, 12);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(none.places[i], items[i].at);
    EXPECT_TRUE(PlanSpread({0, 0, 400, 300}, {}, {}, {}, 12).places.empty());
}

}  // namespace
}  // namespace morcel
