// Cutting strips from a source grid, the masks and blackened frames, the quarter turn and the
// turn by sixths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sprites/Toon.h"

namespace morcel {
namespace {

// A source whose every pixel is a different colour that is never black.
const Bitmap& NumberedSource() {
    // Built on the first call and shared by later ones. The column goes in the high byte and the
    // row in the middle one, so pixel (14, 2) is 0x0F0301; the low byte is 1 throughout, which
    // keeps black out.
    static const std::unique_ptr<Bitmap> source = [] {
        auto b = std::make_unique<Bitmap>(40, 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                b->Row(y)[x] = 0x010101u + (std::uint32_t(x) << 16 | std::uint32_t(y) << 8);
            }
        }
        return b;
    }();
    return *source;
}

TEST(Cut, FramesComeFromTheGridCells) {
    // cells holds the top left corner of each expected frame in the source, in frame order; its
    // size is the expected frame count.
    struct Case {
        int count, rows, columns, spacing;
        std::vector<Point> cells;
    };
    // Spacing also lies before the first row and column: with 10 x 8 cells and spacing 2, columns
    // start at 2 and 2 + 12 = 14, rows at 2, 12 and 22. Cells are taken row by row, so the fifth
    // frame is the first cell of the third row. Seven frames asked of a 3 x 2 grid give six.
    const Case cases[] = {
        {5, 3, 2, 2, {{2, 2}, {14, 2}, {2, 12}, {14, 12}, {2, 22}}},
        {7, 3, 2, 0, {{0, 0}, {10, 0}, {0, 8}, {10, 8}, {0, 16}, {10, 16}}},  // grid limits count
        {3, 1, 3, -3, {{0, 0}, {10, 0}, {20, 0}}},                            // as spacing 0
    };
    const Bitmap& source = NumberedSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TToon strip;
        strip.Cut(source, c.count, c.rows, c.columns, 10, 8, c.spacing, clBlack);
        // The sizes are asserted before the loop because k indexes the cells, the frames and the
        // masks alike.
        ASSERT_EQ(strip.FrameCount, int(c.cells.size()));
        ASSERT_EQ(strip.Frames.size(), c.cells.size());
        ASSERT_EQ(strip.Masks.size(), c.cells.size());
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            const Bitmap& f = *strip.Frames[k];
            ASSERT_EQ(f.Width(), 10);
            ASSERT_EQ(f.Height(), 8);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 10; ++x) {
                    // The source has no black, the transparent colour here, so blackening changes
                    // nothing and the frame must match its cell exactly.
                    ASSERT_EQ(f.Row(y)[x], source.Row(c.cells[k].y + y)[c.cells[k].x + x])
                        << "frame " << k << " at " << x << "," << y;
                }
            }
            EXPECT_TRUE(strip.Masks[k]->Monochrome());
        }
    }
}

TEST(Cut, CellPastTheSourceEdgeIsTransparentThere) {
    // Two 10 x 8 cells need 20 x 8 pixels. The second starts at x = 10, so just its left 5 columns
    // and top 6 rows lie on the source.
    Bitmap source(15, 6);
    source.GetCanvas().BrushColor = 0x3366CC;
    source.GetCanvas().FillRect(source.Bounds());
    TToon strip;
    // The fill is not white, so white in the second mask can come from nowhere but the part of the
    // cell outside the source.
    strip.Cut(source, 2, 1, 2, 10, 8, 0, clWhite);
    ASSERT_EQ(strip.FrameCount, 2);
    const Bitmap& frame = *strip.Frames[1];
    const Bitmap& mask = *strip.Masks[1];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x < 5 && y < 6;
            EXPECT_EQ(frame.Pixel(x, y), inside ? 0x3366CCu : clBlack) << x << "," << y;
            EXPECT_EQ(mask.Pixel(x, y), inside ? clBlack : clWhite) << x << "," << y;
        }
    }
}

TEST(MakeMask, TransparentColourIsBlackInTheFrameAndWhiteInTheMask) {
    // A row of black, white, a colour and the colour off by one in blue.
    const TColor row[] = {clBlack, clWhite, 0x204060, 0x214060};
    struct Case {
        TColor transparent;
        TColor frameAfter[4];
        TColor maskAfter[4];
    };
    // In the second case black and white both end up black in the frame, and the mask alone tells
    // the opaque black pixel from the transparent one. In the third, 0x214060 stays opaque because
    // the match is exact.
    const Case cases[] = {
        {clBlack, {clBlack, clWhite, 0x204060, 0x214060}, {clWhite, clBlack, clBlack, clBlack}},
        {clWhite, {clBlack, clBlack, 0x204060, 0x214060}, {clBlack, clWhite, clBlack, clBlack}},
        {0x204060, {clBlack, clWhite, clBlack, 0x214060}, {clBlack, clBlack, clWhite, clBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent);
        Bitmap source(4, 1);
        for (int x = 0; x < 4; ++x) source.SetPixel(x, 0, row[x]);
        TToon strip;
        strip.Cut(source, 1, 1, 1, 4, 1, 0, c.transparent);
        ASSERT_EQ(strip.FrameCount, 1);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(strip.Frames[0]->Pixel(x, 0), c.frameAfter[x]) << x;
            EXPECT_EQ(strip.Masks[0]->Pixel(x, 0), c.maskAfter[x]) << x;
        }
        // Cutting has to leave the frame's canvas in plain copy mode with a white brush, whatever
        // it set while making the mask.
        EXPECT_EQ(strip.Frames[0]->GetCanvas().Mode, SRCCOPY);
        EXPECT_EQ(strip.Frames[0]->GetCanvas().BrushColor, clWhite);
    }
}

TEST(RotateClockwise, FormerPixelMovesToHeightMinusOneMinusYAndX) {
    Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y) {
        // Each pixel spells its own position, counted from one: column 2 of row 1 holds 0x302.
        for (int x = 0; x < 3; ++x) b.Row(y)[x] = std::uint32_t(0x100 * (x + 1) + y + 1);
    }
    RotateClockwise(b);
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Row and column swap roles: with a former height of 2, pixel (0, 0) lands in column 1
            // of row 0, and (2, 1) in column 0 of row 2.
            EXPECT_EQ(b.Row(x)[2 - 1 - y], std::uint32_t(0x100 * (x + 1) + y + 1));
        }
    }
    // Three more quarter turns complete the circle, so size and pixels must be back where they
    // began.
    for (int i = 0; i < 3; ++i) RotateClockwise(b);
    ASSERT_EQ(b.Width(), 3);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Row(y)[x], std::uint32_t(0x100 * (x + 1) + y + 1));
    }

    // A bitmap without pixels keeps its size; its sides are not swapped to 5 x 0.
    Bitmap empty(0, 5);
    RotateClockwise(empty);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 5);
}

// The opaque core is a largest all-black rectangle holding the middle pixel, checked against
// every rectangle of small masks of several shapes; the rims beside it are black too.
TEST(OpaqueCore, IsTheLargestBlackRectangleThroughTheMiddle) {
    // black says which pixels are black in the mask, that is, opaque; the frame gets a colour
    // there and black elsewhere.
    struct Case {
        const char* what;
        int w, h;
        bool (*black)(int x, int y);
    };
    // The middle pixel decides: the ring and the single pixel leave it white, so their core must
    // be empty. In the L the middle is (3, 4), and the best rectangle is the 4 x 9 upright, area
    // 36.
    const Case cases[] = {
        {"all black", 7, 5, [](int, int) { return true; }},
        {"all white", 6, 4, [](int, int) { return false; }},
        {"one pixel", 5, 5, [](int x, int y) { return x == 3 && y == 1; }},
        {"cut corners", 9, 8, [](int x, int y) { return (x + y > 2) && (x - y < 6); }},
        {"a ring", 8, 8, [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7; }},
        {"an L", 7, 9, [](int x, int y) { return x < 4 || y > 5; }},
        {"a cross", 9, 9, [](int x, int y) { return (x > 2 && x < 6) || (y > 3 && y < 5); }},
        {"a tab on the left", 10, 8, [](int x, int y) { return x > 3 || (y > 2 && y < 5); }},
        {"a disc", 11, 11,
         [](int x, int y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5) <= 20; }},
        {"empty", 0, 0, [](int, int) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap frame(c.w, c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) frame.Row(y)[x] = c.black(x, y) ? 0x336699u : 0u;
        }
        TToon strip;
        strip.Cut(frame, 1, 1, 1, c.w, c.h, 0, clBlack);
        // The empty case takes no mask; its search loops have no rows to run over, so best stays
        // 0.
        const Bitmap* mask = c.w > 0 ? strip.Masks.front().get() : nullptr;
        const auto allBlack = [&](const Rect& r) {
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    if (mask->Row(y)[x] != 0) return false;
                }
            }
            return true;
        };
        int best = 0;
        // Right and bottom are exclusive, so they run up to and including the frame's size. An 11
        // x 11 mask has 66 x 66 = 4356 rectangles, few enough to try one by one.
        for (int t = 0; t < c.h; ++t) {
            for (int b = t + 1; b <= c.h; ++b) {
                for (int l = 0; l < c.w; ++l) {
                    for (int r = l + 1; r <= c.w; ++r) {
                        const bool middle = Rect{l, t, r, b}.Contains(c.w / 2, c.h / 2);
                        if (middle && allBlack({l, t, r, b})) {
                            best = std::max(best, (r - l) * (b - t));
                        }
                    }
                }
            }
        }
        std::vector<int> scratch;
        const OpaqueCover& cover = strip.Opaque(scratch);
        const Rect core = cover.core;
        for (const Rect& rim : cover.rims) {
            if (rim.IsEmpty()) continue;
            EXPECT_TRUE(IntersectRect(rim, core).IsEmpty());
            // Clipping to the frame changes nothing when the rim already lies wholly inside it.
            EXPECT_TRUE(IntersectRect(rim, {0, 0, c.w, c.h}) == rim);
            EXPECT_TRUE(allBlack(rim));
        }
        // Areas are compared, not positions, because several rectangles can tie for the largest.
        EXPECT_EQ(core.IsEmpty() ? 0 : core.Width() * core.Height(), best);
        if (!core.IsEmpty()) {
            EXPECT_TRUE(Rect({0, 0, c.w, c.h}).Contains(core.left, core.top));
            EXPECT_LE(core.right, c.w);
            EXPECT_LE(core.bottom, c.h);
            EXPECT_TRUE(allBlack(core));
        }
    }
}

// A hexagon-like piece, off its frame's centre, with a knob to one side; every opaque pixel
// numbered and never black.
std::unique_ptr<Bitmap> PieceLikeFrame() {
    auto frame = std::make_unique<Bitmap>(45, 37);
    Bitmap& b = *frame;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const double dx = x + 0.5 - 20, dy = y + 0.5 - 17;
            // Half as wide as 17 at the middle row, narrowing to 10 at the top and bottom. The
            // body alone looks the same after a half turn; the knob, which overlaps its right end,
            // makes the direction show.
            const bool body = std::abs(dy) < 14 && std::abs(dx) + std::abs(dy) / 2 < 17;
            const bool knob = (x + 0.5 - 38) * (x + 0.5 - 38) + dy * dy < 36;
            b.Row(y)[x] = body || knob ? 0x010101u + std::uint32_t(x << 16 | y << 8) : 0;
        }
    return frame;
}

struct Moments {
    double count = 0, x = 0, y = 0;
};

// The opaque pixels' count and centroid, from the frame's centre.
Moments MomentsOf(const Bitmap& b) {
    // Offsets are taken from pixel centres to the frame's centre, so frames of different sizes can
    // be compared directly.
    Moments m;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            if ((b.Row(y)[x] & 0xFFFFFF) == 0) continue;
            m.count += 1;
            m.x += x + 0.5 - b.Width() / 2.0;
            m.y += y + 0.5 - b.Height() / 2.0;
        }
    // Needs at least one opaque pixel, since the sums are divided by the count.
    m.x /= m.count;
    m.y /= m.count;
    return m;
}

// Each sixth turns the frame's opaque pixels about its centre: as many of them, their centroid
// turned by as many sixths of a circle clockwise, the frame grown by the margin on each side;
// no turn gives the frame back exactly, and a half turn sends each pixel to its opposite.
TEST(TurnBySixths, TurnsTheOpaquePixelsAboutTheFramesCentre) {
    const std::unique_ptr<Bitmap> frame = PieceLikeFrame();
    const Bitmap& upright = *frame;
    const Moments before = MomentsOf(upright);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Bitmap turned(1, 1);
        TurnBySixths(upright, k, turned);
        const Point m = SixthTurnMargin(upright.Width(), upright.Height(), k);
        ASSERT_EQ(turned.Width(), upright.Width() + 2 * m.x);
        ASSERT_EQ(turned.Height(), upright.Height() + 2 * m.y);
        // Upright and half turns need no margin; the other four must grow the frame in at least
        // one direction.
        EXPECT_EQ(m.x == 0 && m.y == 0, k % 3 == 0);
        const Moments after = MomentsOf(turned);
        // A turn by 60 degrees does not map the pixel grid onto itself, so count and centroid are
        // compared with a tolerance.
        EXPECT_NEAR(after.count / before.count, 1.0, 0.03);
        const double a = k * 3.14159265358979323846 / 3;
        // With y pointing down this matrix turns clockwise on screen: for k = 1, an offset of (1,
        // 0) goes to about (0.5, 0.87), right and below.
        EXPECT_NEAR(after.x, before.x * std::cos(a) - before.y * std::sin(a), 0.3);
        EXPECT_NEAR(after.y, before.x * std::sin(a) + before.y * std::cos(a), 0.3);
        // Nothing is cut off: the opaque pixels keep away from the grown frame's sides.
        for (int x = 0; x < turned.Width(); ++x) {
            EXPECT_EQ(turned.Row(0)[x] & 0xFFFFFF, 0u) << x;
            EXPECT_EQ(turned.Row(turned.Height() - 1)[x] & 0xFFFFFF, 0u) << x;
        }
        if (k == 0 || k == 3) {
            for (int y = 0; y < upright.Height(); ++y)
                for (int x = 0; x < upright.Width(); ++x) {
                    // The margin is zero for these two turns, so both frames share one size; a
                    // half turn sends (0, 0) to (44, 36).
                    const int tx = k == 0 ? x : upright.Width() - 1 - x;
                    const int ty = k == 0 ? y : upright.Height() - 1 - y;
                    ASSERT_EQ(turned.Row(ty)[tx], upright.Row(y)[x]) << x << "," << y;
                }
        }
    }
}

}  // namespace
}  // namespace morcel
