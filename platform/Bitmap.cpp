// Bitmap storage: size, pixel format and single-pixel access.
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace morcel {

// Keeps the pixels in one vector of width_ * height_ words that SetSize replaces as a whole. The
// constructors tie the embedded canvas to this object. SetFormat and SetPixel both reduce
// monochrome pixels to black or white.
Bitmap::Bitmap() : canvas_(*this) {}

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format), canvas_(*this) {
    SetSize(width, height);
}

void Bitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    const int keepW = std::min(width, width_);
    // A side of 0 leaves nothing to keep, and an empty vector's data may be null.
    const int keepH = keepW > 0 ? std::min(height, height_) : 0;
    // Row(y) steps by the old width_, so the members change only after this loop: from 4x3 to 2x5,
    // rows at offsets 0, 4, 8 land at 0, 2, 4.
    for (int y = 0; y < keepH; ++y) {
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), Row(y),
                    std::size_t(keepW) * sizeof(std::uint32_t));
    }
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
}

void Bitmap::SetFormat(PixelFormat format) {
    if (format == format_) return;
    format_ = format;
    // Returning to pf24bit leaves the words as they are, so colours already flattened stay black
    // or white.
    if (format == PixelFormat::pf1bit) {
        for (auto& p : pixels_) p = (p & 0xFFFFFF) ? 0xFFFFFFu : 0u;
    }
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return PixelToColour(Row(y)[x]);
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint32_t p = ColourToPixel(c);
    if (format_ == PixelFormat::pf1bit) p = p ? 0xFFFFFFu : 0u;
    Row(y)[x] = p;
}

}  // namespace morcel
