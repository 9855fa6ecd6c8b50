// The board's view of a large table as the benchmarks measure it: the widget's path from the
// table's damaged rectangles to its view-sized cache, without Qt.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Resample.h"

namespace morcel {

// The size of a table laid out for 5,000 pieces with room around the picture for every piece.
inline constexpr int kTableWidth5000 = 7700;
inline constexpr int kTableHeight5000 = 5800;

// A table's framebuffer of picture-like content: smooth colour gradients with fine texture,
// never flat, so that averaging does real work.
inline std::unique_ptr<Bitmap> PictureTable(int width, int height) {
    auto table = std::make_unique<Bitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = table->Row(y);
        const auto g = std::uint32_t(30 + std::int64_t(y) * 190 / height);
        for (int x = 0; x < width; ++x) {
            const auto r = std::uint32_t(30 + std::int64_t(x) * 190 / width);
            const auto b = std::uint32_t(40 + (((x * 7) ^ (y * 13)) & 0x3F));
            row[x] = (r << 16) | (g << 8) | b;
        }
    }
    return table;
}

// A view of viewWidth x viewHeight device pixels on a table at zoom num / den below 1, its
// origin at the middle of the scaled table: the scaled table's place (sides rounded as the view
// rounds them) and the cache that the widget's paint event copies.
struct BenchView {
    Bitmap cache;
    Rect dest;

    BenchView(const Bitmap& table, int num, int den, int viewWidth = 1920, int viewHeight = 1080)
        : cache(viewWidth, viewHeight) {
        const int scaledWidth = int(std::llround(double(table.Width()) * num / den));
        const int scaledHeight = int(std::llround(double(table.Height()) * num / den));
        const int originX = (scaledWidth - viewWidth) / 2;
        const int originY = (scaledHeight - viewHeight) / 2;
        dest = {-originX, -originY, scaledWidth - originX, scaledHeight - originY};
    }

    // After a zoom or a pan: the whole view.
    Rect RedrawAll(const Bitmap& table) {
        return SmoothStretchPart(cache, dest, table, table.Bounds());
    }
    // After a change of the table inside `damaged` (table pixels): what the view shows of it.
    Rect Redraw(const Bitmap& table, const Rect& damaged) {
        return SmoothStretchPart(cache, dest, table, damaged);
    }

    // As the widget does it in play: the table's damage listener gathers rectangles (a game's
    // window passes them on from InvalidateBoard), and the paint that follows a drag step
    // redraws them all.
    void Damaged(const Rect& r) { pending.push_back(r); }
    void Paint(const Bitmap& table) {
        for (const Rect& r : pending) Redraw(table, r);
        pending.clear();
    }
    std::vector<Rect> pending;
};

}  // namespace morcel
