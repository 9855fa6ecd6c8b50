// The union copy against one plain copy per rectangle.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sprites/RectUnion.h"

namespace morcel {
namespace {

void Paint(Bitmap& b, std::uint32_t seed) {
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x)
            b.Row(y)[x] = (seed * 7919u + std::uint32_t(x * 131 + y * 17)) & 0xFFFFFFu;
    }
}

TEST(RectUnionCopier, SamePixelsAsOneCopyPerRectangle) {
    std::mt19937 random(42);
    RectUnionCopier copier;  // reused across cases, as a pool reuses it
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int w = 20 + int(random() % 40);
        const int h = 20 + int(random() % 40);
        // The target may be smaller than the source, as a board may be smaller than Work.
        Bitmap src(w, h);
        Bitmap dst(w - int(random() % 5), h - int(random() % 5));
        Bitmap expected(dst.Width(), dst.Height());
        Paint(src, 1);
        Paint(dst, 2);
        Paint(expected, 2);
        std::vector<Rect> rects;
        const int n = int(random() % 12);
        for (int i = 0; i < n; ++i) {
            const int l = int(random() % std::uint32_t(w + 20)) - 10;
            const int t = int(random() % std::uint32_t(h + 20)) - 10;
            // Empty and inverted rectangles among them.
            rects.push_back({l, t, l + int(random() % 25) - 2, t + int(random() % 25) - 2});
        }
        for (const Rect& r : rects) {
            expected.GetCanvas().Mode = SRCCOPY;
            expected.GetCanvas().CopyRect(r, src.GetCanvas(), r);
        }
        copier.Copy(dst, src, rects);
        for (int y = 0; y < dst.Height(); ++y) {
            for (int x = 0; x < dst.Width(); ++x) {
                ASSERT_EQ(dst.Row(y)[x], expected.Row(y)[x]) << x << "," << y;
            }
        }
    }
}

TEST(RectUnionCopier, OnlyBetweenDistinctColourBitmaps) {
    Bitmap a(4, 4);
    Bitmap b(4, 4);
    Bitmap mono(4, 4, PixelFormat::pf1bit);
    EXPECT_TRUE(RectUnionCopier::CanCopy(a, b));
    EXPECT_FALSE(RectUnionCopier::CanCopy(a, a));
    EXPECT_FALSE(RectUnionCopier::CanCopy(a, mono));
    EXPECT_FALSE(RectUnionCopier::CanCopy(mono, b));
}

// The partition's pieces cover exactly the union, each pixel once.
TEST(RectPartition, DisjointPiecesCoverTheUnionExactly) {
    std::mt19937 random(7);
    RectPartition partition;
    constexpr int kSide = 80;  // holds every rectangle
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        std::vector<Rect> rects;
        const int n = int(random() % 14);
        for (int i = 0; i < n; ++i) {
            const int l = int(random() % 50), t = int(random() % 50);
            rects.push_back({l, t, l + int(random() % 20) - 2, t + int(random() % 20) - 2});
        }
        std::vector<int> inUnion(kSide * kSide, 0), covered(kSide * kSide, 0);
        for (const Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) inUnion[y * kSide + x] = 1;
        for (const Rect& r : partition.Split(rects)) {
            EXPECT_FALSE(r.IsEmpty());
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) ++covered[y * kSide + x];
        }
        EXPECT_EQ(covered, inUnion);
    }
    // A grid of touching squares becomes one rectangle per row band at most.
    std::vector<Rect> grid;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) grid.push_back({10 * x, 10 * y, 10 * x + 12, 10 * y + 12});
    EXPECT_EQ(partition.Split(grid), (std::vector<Rect>{{0, 0, 42, 42}}));
}

}  // namespace
}  // namespace morcel
