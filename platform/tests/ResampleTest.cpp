// The smooth scaler against a slow area average computed here, and its quality against
// nearest neighbour on fine detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Resample.h"

namespace morcel {
namespace {

using u32 = std::uint32_t;

int Channel(u32 p, int c) {
    return int((p >> (8 * c)) & 0xFF);
}

// The exact area average of `source` over destination pixel (x, y) of a dw x dh grid, one
// channel, in levels (not rounded).
double AreaAverage(const Bitmap& source, int dw, int dh, int x, int y, int c) {
    const double sx = double(source.Width()) / dw;
    const double sy = double(source.Height()) / dh;
    const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
    double sum = 0;
    for (int j = int(y0); j < source.Height() && j < y1; ++j) {
        const double cy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
        for (int i = int(x0); i < source.Width() && i < x1; ++i) {
            const double cx = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
            sum += cx * cy * Channel(source.Row(j)[i], c);
        }
    }
    return sum / (sx * sy);
}

// PSNR of `image` against the area average of `source`, over every channel.
double PsnrAgainstAreaAverage(const Bitmap& image, const Bitmap& source) {
    double squares = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const double e = Channel(image.Row(y)[x], c) -
                                 AreaAverage(source, image.Width(), image.Height(), x, y, c);
                squares += e * e;
            }
        }
    }
    const double mse = squares / (3.0 * image.Width() * image.Height());
    return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-12));
}

void FillNoise(Bitmap& b, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = random() & 0xFFFFFF;
    }
}

// Fine detail of the kinds that alias: one-pixel stripes, a fine checker standing in for
// text, a zone plate, and noise, each in its own band.
void FillDetail(Bitmap& b) {
    std::mt19937 random(7);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            u32 p = 0;
            switch (4 * y / b.Height()) {
                case 0:
                    p = (x % 2) ? 0xFFFFFF : 0x102030;
                    break;
                case 1:
                    p = ((x / 2 + y / 3) % 2) ? 0x000000 : 0xF0E0D0;
                    break;
                case 2: {
                    const double r2 = double(x) * x + double(y) * y;
                    const u32 v = u32(127.5 + 127.5 * std::cos(r2 / 300.0));
                    p = v << 16 | (255 - v) << 8 | v;
                    break;
                }
                default:
                    p = random() & 0xFFFFFF;
                    break;
            }
            b.Row(y)[x] = p;
        }
    }
}

TEST(SmoothStretch, MatchesTheAreaAverageAtEveryRatio) {
    struct Case {
        int sw, sh, dw, dh;
    };
    // Shrinks by non-integer and integer factors, one axis only, extreme thinning, a picture
    // large enough to be shared among threads, and enlargements (which the game never asks for
    // but must still be sane).
    const Case cases[] = {{97, 61, 36, 22}, {40, 30, 20, 15}, {50, 40, 50, 17},
                          {33, 40, 7, 40},  {2000, 3, 3, 2},  {1500, 1000, 560, 410},
                          {5, 4, 13, 9},    {3, 2, 6, 4},     {7, 7, 1, 1}};
    for (const Case& k : cases) {
        Bitmap source(k.sw, k.sh);
        FillNoise(source, unsigned(k.sw * 1000 + k.dw));
        Bitmap target(k.dw, k.dh);
        SmoothStretch(target, target.Bounds(), source);
        int worst = 0;
        for (int y = 0; y < k.dh; ++y) {
            for (int x = 0; x < k.dw; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double want = AreaAverage(source, k.dw, k.dh, x, y, c);
                    worst =
                        std::max(worst, int(std::abs(Channel(target.Row(y)[x], c) - want) + 0.5));
                }
            }
        }
        // Rows are weighted in 1/128ths: on noise a level or two off.
        EXPECT_LE(worst, 2) << k.sw << "x" << k.sh << " -> " << k.dw << "x" << k.dh;
    }
}

TEST(SmoothStretch, KeepsFlatColoursAndCopiesExactlyAtOneToOne) {
    Bitmap flat(1237, 9);
    flat.GetCanvas().BrushColor = RGB(1, 128, 255);
    flat.GetCanvas().FillRect(flat.Bounds());
    for (const Rect& dest : {Rect{0, 0, 101, 7}, Rect{0, 0, 3, 1}, Rect{0, 0, 1300, 20}}) {
        Bitmap target(dest.right, dest.bottom);
        SmoothStretch(target, dest, flat);
        for (int y = 0; y < dest.bottom; ++y) {
            for (int x = 0; x < dest.right; ++x) ASSERT_EQ(target.Row(y)[x], flat.Row(0)[0]);
        }
    }

    Bitmap noise(31, 17);
    FillNoise(noise, 3);
    Bitmap target(40, 30);
    SmoothStretch(target, {5, 6, 36, 23}, noise);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 36 && y >= 6 && y < 23;
            ASSERT_EQ(target.Row(y)[x], inside ? noise.Row(y - 6)[x - 5] : 0u) << x << "," << y;
        }
    }
}

TEST(SmoothStretch, ClipsToTheTargetAndReportsWhatItWrote) {
    Bitmap source(50, 40);
    FillNoise(source, 11);
    // The same stretch onto a target large enough to hold it, as the reference.
    Bitmap whole(60, 50);
    SmoothStretch(whole, {0, 0, 23, 19}, source);

    Bitmap target(10, 8);
    std::vector<Rect> damage;
    target.GetCanvas().SetDamageListener([&](const Rect& r) { damage.push_back(r); });
    SmoothStretch(target, {-5, -4, 18, 15}, source);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) ASSERT_EQ(target.Row(y)[x], whole.Row(y + 4)[x + 5]);
    }
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], target.Bounds());

    // Nothing to do: empty source, empty or inverted destination, destination off the target.
    damage.clear();
    Bitmap empty;
    SmoothStretch(target, target.Bounds(), empty);
    SmoothStretch(target, {5, 5, 5, 9}, source);
    SmoothStretch(target, {9, 9, 2, 2}, source);
    SmoothStretch(target, {20, 0, 30, 8}, source);
    EXPECT_TRUE(damage.empty());

    // A destination spanning every int maps without overflow: each pixel is a tiny part of
    // the one source pixel under it.
    Bitmap dot(1, 1);
    dot.Row(0)[0] = 0xABCDEF;
    SmoothStretch(target, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, dot);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) ASSERT_EQ(target.Row(y)[x], 0xABCDEFu);
    }
}

TEST(SmoothStretch, ShrinksFineDetailFarBetterThanNearestNeighbour) {
    // 997 x 601 onto 360 x 217: a factor of about 2.77 on both axes.
    Bitmap source(997, 601);
    FillDetail(source);
    Bitmap smooth(360, 217);
    SmoothStretch(smooth, smooth.Bounds(), source);
    Bitmap nearest(360, 217);
    nearest.GetCanvas().StretchDraw(nearest.Bounds(), source);

    const double smoothPsnr = PsnrAgainstAreaAverage(smooth, source);
    const double nearestPsnr = PsnrAgainstAreaAverage(nearest, source);
    RecordProperty("SmoothPsnr", std::to_string(smoothPsnr));
    RecordProperty("NearestPsnr", std::to_string(nearestPsnr));
    EXPECT_GE(smoothPsnr, 35.0);
    EXPECT_LE(nearestPsnr, 20.0);
}

}  // namespace
}  // namespace morcel
