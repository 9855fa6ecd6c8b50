// Raster bitmaps and the canvas that draws on them.
//
// Pixels are 32-bit words 0x00RRGGBB in rows from the top, the layout that
// QImage::Format_RGB32 reads, so the window layer shows a bitmap without converting it.
// The pixel format (24-bit colour or 1-bit monochrome) is a logical property: a monochrome
// bitmap holds only 0x000000 (black, 0) and 0xFFFFFF (white, 1) pixels in the same layout.
// Every canvas operation clips to its bitmap; empty or inverted rectangles draw nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Colour.h"
#include "platform/Geometry.h"

namespace morcel {

enum class PixelFormat { pf24bit, pf1bit };

enum CopyMode : std::uint32_t {
    SRCCOPY = 0x00CC0020,    // d = s
    SRCAND = 0x008800C6,     // d = d AND s
    SRCPAINT = 0x00EE0086,   // d = d OR s
    SRCINVERT = 0x00660046,  // d = d XOR s
};

enum class FillStyle { fsBorder, fsSurface };

class Bitmap;

// Told of every rectangle (already clipped to the bitmap) that a canvas operation wrote.
using DamageListener = std::function<void(const Rect&)>;

class Canvas {
  public:
    explicit Canvas(Bitmap& owner) : bitmap_(owner) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TColor BrushColor = clWhite;  // fills; background colour of colour/monochrome conversions
    TColor PenColor = clBlack;    // one-pixel lines
    TColor FontColor = clBlack;   // foreground colour of monochrome-to-colour conversions
    CopyMode Mode = SRCCOPY;      // how Draw, StretchDraw and CopyRect combine

    Bitmap& Owner() { return bitmap_; }
    const Bitmap& Owner() const { return bitmap_; }

    void FillRect(const Rect& r);
    // Pen outline with a brush interior over the pixels x1..x2-1, y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A pen line from the current position to (x, y), without its end pixel.
    void LineTo(int x, int y);
    Point PenPos() const { return pen_; }
    // count = 3n + 1 points: n cubic Bezier segments joined end to start, drawn with the pen.
    // The pixels depend only on the points' positions relative to each other: the same curve
    // translated by an integer offset gives the same pixels translated. Leaves PenPos alone.
    void PolyBezier(const Point* points, int count);
    // fsBorder: fills with the brush the 4-connected region around (x, y) bounded by pixels
    // of `colour`. fsSurface: fills the 4-connected region of pixels equal to `colour`.
    void FloodFill(int x, int y, TColor colour, FillStyle style);

    // 1:1 copy of the whole source at (x, y), combined by Mode.
    void Draw(int x, int y, const Bitmap& source);
    // The whole source scaled (nearest neighbour) into dest, combined by Mode.
    void StretchDraw(const Rect& dest, const Bitmap& source);
    // sourceRect of source's bitmap scaled into dest (1:1 when the sizes match), by Mode.
    // Colour into monochrome: pixels equal to source's BrushColor become white, others black.
    // Monochrome into colour: white takes this canvas's BrushColor, black its FontColor.
    void CopyRect(const Rect& dest, const Canvas& source, const Rect& sourceRect);
    // Like CopyRect with SRCCOPY, each source pixel equal to `colour` replaced by BrushColor.
    void BrushCopy(const Rect& dest, const Bitmap& source, const Rect& sourceRect, TColor colour);

    void SetDamageListener(DamageListener listener) { damage_ = std::move(listener); }
    // Reports r to the damage listener, if any (for operations done through raw rows).
    void Damage(const Rect& r) const {
        if (damage_ && !r.IsEmpty()) damage_(r);
    }

  private:
    Bitmap& bitmap_;
    Point pen_{};
    DamageListener damage_;
};

class Bitmap {
  public:
    Bitmap();
    Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // Resizes; the pixels that stay inside keep their value, new ones are black.
    // Negative sizes count as 0.
    void SetSize(int width, int height);

    PixelFormat Format() const { return format_; }
    bool Monochrome() const { return format_ == PixelFormat::pf1bit; }
    // Switching to pf1bit turns every non-black pixel white.
    void SetFormat(PixelFormat format);

    // Palettes matter only on palette displays; on true colour they are a recorded no-op.
    bool HasPalette() const { return hasPalette_; }
    void SetPalette(bool has) { hasPalette_ = has; }

    std::uint32_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* Row(int y) const {
        return pixels_.data() + std::size_t(y) * std::size_t(width_);
    }
    std::uint32_t* Bits() { return pixels_.data(); }
    const std::uint32_t* Bits() const { return pixels_.data(); }

    // Colour of one pixel; 0 outside the bitmap. SetPixel ignores points outside.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    Canvas& GetCanvas() { return canvas_; }
    const Canvas& GetCanvas() const { return canvas_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

  private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    bool hasPalette_ = false;
    std::vector<std::uint32_t> pixels_;
    Canvas canvas_;
};

}  // namespace morcel
