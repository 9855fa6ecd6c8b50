// Partial stretches: redrawing the parts of a stretch that changed gives the whole stretch, at
// every ratio, with the destination shifted or larger than its target.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Resample.h"

namespace morcel {
namespace {

using u32 = std::uint32_t;

void FillNoise(Bitmap& b, std::mt19937& random) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = u32(random()) & 0xFFFFFFu;
}

void Fill(Bitmap& b, u32 colour) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = colour;
}

// Where two bitmaps of one size first differ, or "" when they are equal.
std::string FirstDifference(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row(y)[x] != b.Row(y)[x])
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

using Stretch = Rect (*)(Bitmap&, const Rect&, const Bitmap&, const Rect&);

// The whole stretch, made from a part that covers the whole source.
void Whole(Stretch stretch, Bitmap& target, const Rect& dest, const Bitmap& source) {
    stretch(target, dest, source, source.Bounds());
}

struct Case {
    const char* name;
    Stretch stretch;
    int sourceWidth, sourceHeight;
    Rect dest;  // on a 120 x 90 target: shifted, cut by its edges, or inside it
};

const Case kCases[] = {
    {"smooth third", SmoothStretchPart, 301, 200, {-17, -9, 100, 67}},
    {"smooth half, larger than the target", SmoothStretchPart, 400, 300, {-40, -25, 160, 125}},
    {"smooth odd ratio", SmoothStretchPart, 257, 181, {3, 2, 96, 70}},
    {"smooth two thirds", SmoothStretchPart, 150, 111, {-5, 0, 95, 74}},
    {"smooth one to one", SmoothStretchPart, 130, 95, {-7, -3, 123, 92}},
    {"pixels twice", PixelStretchPart, 70, 50, {-11, -6, 129, 94}},
    {"pixels three times", PixelStretchPart, 41, 33, {-2, -5, 121, 94}},
    {"pixels one and a half", PixelStretchPart, 81, 61, {0, 0, 121, 91}},
};

// A source changes inside a few rectangles; redrawing only what each one reaches brings the
// target to what a whole stretch of the changed source gives, pixels outside the target and
// outside the reached parts untouched.
TEST(StretchPart, RedrawingTheChangedPartsEqualsAWholeStretch) {
    std::mt19937 random(20261225u);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap source(c.sourceWidth, c.sourceHeight);
        FillNoise(source, random);
        Bitmap partial(120, 90);
        Fill(partial, 0x123456u);
        Whole(c.stretch, partial, c.dest, source);
        for (int change = 0; change < 12; ++change) {
            // A small rectangle, some of them across the source's edges.
            const int x = int(random() % unsigned(c.sourceWidth + 10)) - 5;
            const int y = int(random() % unsigned(c.sourceHeight + 10)) - 5;
            const Rect part{x, y, x + 1 + int(random() % 40u), y + 1 + int(random() % 30u)};
            const Rect inside = IntersectRect(part, source.Bounds());
            for (int py = inside.top; py < inside.bottom; ++py)
                for (int px = inside.left; px < inside.right; ++px)
                    source.Row(py)[px] = u32(random()) & 0xFFFFFFu;
            const Rect written = c.stretch(partial, c.dest, source, part);
            EXPECT_EQ(IntersectRect(written, partial.Bounds()), written);
        }
        Bitmap whole(120, 90);
        Fill(whole, 0x123456u);
        Whole(c.stretch, whole, c.dest, source);
        EXPECT_EQ(FirstDifference(partial, whole), "");
    }
}

// The whole target made of parts laid side by side, in any order, is the whole stretch; the
// smooth one is the one SmoothStretch makes.
TEST(StretchPart, TilesMakeTheWholeStretch) {
    std::mt19937 random(7u);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap source(c.sourceWidth, c.sourceHeight);
        FillNoise(source, random);
        Bitmap whole(120, 90);
        Fill(whole, 0x654321u);
        Whole(c.stretch, whole, c.dest, source);
        if (c.stretch == SmoothStretchPart) {
            Bitmap reference(120, 90);
            Fill(reference, 0x654321u);
            SmoothStretch(reference, c.dest, source);
            EXPECT_EQ(FirstDifference(whole, reference), "");
        }
        Bitmap tiled(120, 90);
        Fill(tiled, 0x654321u);
        const int step = 23;
        for (int ty = (c.sourceHeight / step) * step; ty >= 0; ty -= step)
            for (int tx = 0; tx < c.sourceWidth; tx += step)
                c.stretch(tiled, c.dest, source, {tx, ty, tx + step, ty + step});
        EXPECT_EQ(FirstDifference(tiled, whole), "");
    }
}

TEST(StretchPart, ReachesWhatThePartCoversAndNothingOutside) {
    // A third: destination pixel i covers source pixels 3i..3i+2.
    EXPECT_EQ(StretchedArea({0, 0, 100, 100}, 300, 300, {3, 6, 6, 7}, {0, 0, 100, 100}),
              (Rect{1, 2, 2, 3}));
    // Shifted by the destination's place: left of the clip, or straddling two pixels.
    EXPECT_TRUE(
        StretchedArea({-10, 5, 90, 105}, 300, 300, {2, 2, 4, 4}, {0, 0, 100, 200}).IsEmpty());
    EXPECT_EQ(StretchedArea({-10, 5, 90, 105}, 300, 300, {32, 2, 34, 4}, {0, 0, 100, 200}),
              (Rect{0, 5, 2, 7}));
    // Twice: source pixel j covers destination pixels 2j and 2j + 1.
    EXPECT_EQ(StretchedArea({0, 0, 20, 20}, 10, 10, {4, 4, 5, 6}, {0, 0, 20, 20}),
              (Rect{8, 8, 10, 12}));
    // Outside the source, empty parts and empty destinations reach nothing.
    EXPECT_TRUE(StretchedArea({0, 0, 20, 20}, 10, 10, {10, 0, 14, 5}, {0, 0, 20, 20}).IsEmpty());
    EXPECT_TRUE(StretchedArea({0, 0, 20, 20}, 10, 10, {3, 3, 3, 9}, {0, 0, 20, 20}).IsEmpty());
    EXPECT_TRUE(StretchedArea({5, 5, 5, 20}, 10, 10, {0, 0, 10, 10}, {0, 0, 20, 20}).IsEmpty());
    // A destination far larger than int's range of pixels per source pixel does not overflow.
    EXPECT_EQ(StretchedArea({0, 0, 2000000000, 2000000000}, 2, 2, {1, 1, 2, 2}, {0, 0, 10, 10}),
              Rect{});
}

}  // namespace
}  // namespace morcel
