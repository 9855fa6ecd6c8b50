// Paints the sample pictures of the play folder: our own procedural drawings, as JPEG and BMP.
//
// Usage: morcel_samples FOLDER — writes the pictures that FOLDER does not hold yet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PictureFile.h"

namespace {

using morcel::Bitmap;

// Channels on a scale of 0 to 255, kept as doubles so that successive blends are not rounded
// before Put.
struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Packs the colour as 0xRRGGBB, dropping fractions: {250, 150, 70} becomes 0xFA9646. The clamp has
// to come before the cast, as converting a negative double to an unsigned integer is undefined.
void Put(Bitmap& bmp, int x, int y, Rgb c) {
    auto ch = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 255.0)); };
    bmp.Row(y)[x] = (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Hands shade fractions of the width and height, from 0 up to but not including 1, so a drawing
// does not depend on the picture's size. Returns the same bitmap so that the call can stand inside
// an encoder's argument.
Bitmap* Paint(Bitmap& bmp, const std::function<Rgb(double, double)>& shade) {
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            Put(bmp, x, y, shade(double(x) / bmp.Width(), double(y) / bmp.Height()));
    return &bmp;
}

// A sunset over hills and a calm sea.
Rgb Sunset(double x, double y) {
    const double horizon = 0.62;
    const Rgb top{70, 40, 120}, low{250, 150, 70};
    const double sunX = 0.66, sunY = 0.40, sunR = 0.07;
    auto sky = [&](double yy) {
        Rgb c = Mix(top, low, yy / horizon);
        // The factor 1.33 makes up for the 4:3 picture, so the sun comes out round.
        const double d = std::hypot((x - sunX) * 1.33, yy - sunY);
        if (d < sunR) return Mix(Rgb{255, 235, 150}, Rgb{255, 200, 90}, d / sunR);
        return Mix(c, Rgb{255, 210, 120}, 0.35 * std::exp(-d * 6));
    };
    if (y < horizon) {
        // The ridges, as y values growing downwards. The nearer hill2 is tested first because it
        // hides hill1; its ridge stays between 0.51 and 0.61, just above the horizon at 0.62.
        const double hill1 = 0.50 + 0.05 * std::sin(x * 7.0 + 1.0) + 0.03 * std::sin(x * 17.0);
        const double hill2 = 0.56 + 0.03 * std::sin(x * 11.0 + 2.0) + 0.02 * std::sin(x * 29.0);
        if (y > hill2) return Mix(Rgb{60, 35, 70}, Rgb{40, 25, 55}, (y - hill2) * 8);
        if (y > hill1) return Mix(Rgb{110, 60, 100}, Rgb{85, 45, 85}, (y - hill1) * 8);
        return sky(y);
    }
    // The sea mirrors the sky, darker, with ripples.
    const double mirror = 2 * horizon - y - 0.004 * std::sin(y * 400.0 + x * 30.0);
    // At y = 0.84 the mirrored height is about 0.40, the sun's own, so its reflection lies there,
    // already blended 0.35 of the way to dark blue.
    Rgb c = Mix(sky(std::max(mirror, 0.0)), Rgb{30, 40, 90}, (y - horizon) * 1.6);
    // The sun's glitter: a column narrowing from 0.05 to about 0.03 on each side at the bottom,
    // broken into bands by the sine.
    if (std::fabs(x - sunX) < 0.05 * (1.0 - (y - horizon)) && std::sin(y * 300.0) > 0.3)
        c = Mix(c, Rgb{255, 220, 140}, 0.6);
    return c;
}

// Stained glass: Voronoi cells of bright colours with dark lead between them.
void StainedGlass(Bitmap& bmp) {
    // The fixed seed restarts the same number sequence on each run, so the cells do not move
    // between runs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Seed {
        double x, y;
        Rgb c;
    };
    std::vector<Seed> seeds;
    const Rgb palette[] = {{200, 30, 40},  {240, 180, 20}, {30, 90, 200}, {20, 150, 80},
                           {150, 40, 170}, {240, 110, 30}, {60, 190, 210}};
    for (int i = 0; i < 90; ++i) seeds.push_back({u(rng), u(rng), palette[i % 7]});
    // Distances are measured in picture heights on both axes; without this the cells would be
    // stretched sideways.
    const double aspect = double(bmp.Width()) / bmp.Height();
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            const double px = double(x) / bmp.Width() * aspect, py = double(y) / bmp.Height();
            double best = 1e9, second = 1e9;
            const Seed* nearest = &seeds[0];
            for (const auto& s : seeds) {
                const double d = std::hypot(px - s.x * aspect, py - s.y);
                // Keeps the two smallest distances in one pass: a new nearest seed pushes the
                // former one down to second.
                if (d < best) {
                    second = best;
                    best = d;
                    nearest = &s;
                } else if (d < second) {
                    second = d;
                }
            }
            const double edge = second - best;
            Rgb c = Mix(nearest->c, Rgb{255, 255, 230}, 0.25 * std::exp(-best * 20));
            // The two distances are equal on the border between cells, so a small difference marks
            // the lead. At 960 pixels high it is about 6 pixels wide where it crosses the line
            // between the two seeds.
            if (edge < 0.006) c = Rgb{45, 40, 35};
            Put(bmp, x, y, c);
        }
    }
}

// Hot-air balloons in a blue sky with clouds.
void Balloons(Bitmap& bmp) {
    const int w = bmp.Width(), h = bmp.Height();
    Paint(bmp, [](double x, double y) {
        Rgb c = Mix(Rgb{70, 130, 220}, Rgb{190, 220, 250}, y);
        const double cloud = std::sin(x * 9 + std::sin(y * 13) * 2) * std::sin(y * 7 + 1.3);
        if (cloud > 0.55) c = Mix(c, Rgb{250, 250, 250}, (cloud - 0.55) * 4);
        return c;
    });
    // Centre as fractions of the picture, radius as a fraction of its height, and the two stripe
    // colours. Later balloons are painted over earlier ones.
    struct Balloon {
        double x, y, r;
        Rgb a, b;
    };
    const Balloon balloons[] = {{0.25, 0.35, 0.12, {220, 40, 40}, {250, 220, 60}},
                                {0.62, 0.25, 0.09, {40, 160, 80}, {250, 250, 250}},
                                {0.80, 0.55, 0.07, {120, 60, 200}, {250, 150, 40}},
                                {0.45, 0.65, 0.05, {240, 120, 20}, {40, 90, 200}}};
    for (const auto& bl : balloons) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double dx = (double(x) / w - bl.x) * w / h, dy = double(y) / h - bl.y;
                // An egg shape, narrower below.
                const double ry = dy > 0 ? bl.r * 1.25 : bl.r;
                // The width shrinks to 0.4 of the radius at the foot of the envelope. Pixels far
                // below are tested too, where the formula goes negative; the floor of 0.15 keeps
                // the divisor in k above zero.
                const double narrow = dy > 0 ? std::max(0.15, 1.0 - 0.6 * dy / ry) : 1.0;
                const double k =
                    (dx * dx) / (bl.r * bl.r * narrow * narrow) + (dy * dy) / (ry * ry);
                if (std::fabs(dy) <= ry && k <= 1.0) {
                    // Inside the envelope dx stays within the radius, so the angle is within a
                    // quarter of pi and the sum with 2 is positive. The index runs from 7 to 16
                    // and the remainder is never negative.
                    const int stripe = int(std::floor((std::atan2(dx, bl.r) + 2) * 6)) % 2;
                    Rgb c = stripe ? bl.a : bl.b;
                    c = Mix(c, Rgb{30, 30, 40}, 0.45 * std::max(0.0, dx / bl.r));
                    Put(bmp, x, y, c);
                }
                // The envelope ends 1.25 radii below the centre and the basket starts at 1.45,
                // which leaves a gap between them.
                const double basketTop = bl.y + bl.r * 1.45, basketH = bl.r * 0.25;
                if (dy + bl.y > basketTop && dy + bl.y < basketTop + basketH &&
                    std::fabs(dx) < bl.r * 0.2)
                    Put(bmp, x, y, Rgb{120, 80, 40});
            }
        }
    }
}

// Concentric rings over a checkerboard: easy to see whether every piece sits right.
Rgb Rings(double x, double y) {
    // Distance in picture widths, the 0.75 keeping the rings round in a 4:3 picture. Each ring is
    // a 24th of the width, about 33 pixels at 800.
    const double d = std::hypot(x - 0.5, (y - 0.5) * 0.75);
    const int ring = int(d * 24);
    const Rgb colours[] = {
        {230, 60, 60}, {240, 200, 40}, {60, 180, 90}, {50, 110, 220}, {170, 70, 200}};
    Rgb c = colours[ring % 5];
    // Lightens every other square of a 16 x 12 board, 50 pixels a side at 800 x 600.
    if ((int(x * 16) + int(y * 12)) % 2) c = Mix(c, Rgb{255, 255, 255}, 0.3);
    return c;
}

// Tests by opening for reading, so a file that cannot be read counts as absent.
bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

// Set by Save and read at the end of main, so one failed picture does not stop the others.
bool failed = false;

void Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open leaves the stream in error and makes the write do nothing, so this test covers
    // that case too.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        failed = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // The overload with an error code does not throw. A folder that could not be made shows up
    // when Save fails to write into it.
    std::filesystem::create_directories(folder, error);
    // Gives an empty path for a picture already there, which skips both the painting and the
    // writing and leaves the existing file untouched.
    auto want = [&](const char* name) {
        const std::string path = folder + "/" + name;
        return Exists(path) ? std::string() : path;
    };
    if (auto p = want("coucher_de_soleil.jpg"); !p.empty()) {
        Bitmap b(1600, 1200);
        Save(p, morcel::EncodeJpeg(*Paint(b, Sunset), 92));
    }
    if (auto p = want("vitrail.jpg"); !p.empty()) {
        Bitmap b(1280, 960);
        StainedGlass(b);
        Save(p, morcel::EncodeJpeg(b, 92));
    }
    if (auto p = want("montgolfieres.bmp"); !p.empty()) {
        Bitmap b(1024, 768);
        Balloons(b);
        Save(p, morcel::EncodeBmp24(b));
    }
    if (auto p = want("anneaux.bmp"); !p.empty()) {
        Bitmap b(800, 600);
        Save(p, morcel::EncodeBmp24(*Paint(b, Rings)));
    }
    return failed ? 1 : 0;
}
