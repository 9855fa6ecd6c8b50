// Canvas drawing: fills, pen lines and curves, flood fill and the combining copies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {
namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kRgbMask = 0xFFFFFF;

// A rectangle in wide integers, so that offsets added to int coordinates cannot overflow.
struct Box {
    i64 left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

Box Wide(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The stored word for a colour drawn onto `b`: monochrome bitmaps keep only black and white.
u32 StoredPixel(const Bitmap& b, TColor c) {
    const u32 p = ColourToPixel(c);
    if (b.Monochrome()) return (p & kRgbMask) ? kWhite : 0u;
    return p;
}

// Growing bounding box of written pixels, reported once as damage.
struct DirtyBox {
    i64 left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    void Add(i64 x, i64 y) { AddSpan(x, x + 1, y); }
    void AddSpan(i64 x0, i64 x1, i64 y) {
        if (!any) {
            left = x0, right = x1, top = y, bottom = y + 1;
            any = true;
            return;
        }
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
    Rect ToRect() const {
        return any ? Rect{int(left), int(top), int(right), int(bottom)} : Rect{};
    }
};

// ---- Nearest-neighbour mapping -------------------------------------------------------------

// Source offset of destination offset i when `s` source pixels are spread over `d`
// destination pixels (d > 0): the source pixel under the centre of the destination pixel.
// Depends only on i, s and d, never on where either rectangle lies; identity when s == d.
i64 MapOffset(i64 i, i64 s, i64 d) {
    if (s == d) return i;
    constexpr i64 kNarrow = i64(1) << 30;
    // Wide arithmetic only where the products could overflow: it costs a library call.
    if (i < kNarrow && s < kNarrow && d < kNarrow) return ((2 * i + 1) * s) / (2 * d);
    return i64((__int128(2 * i + 1) * s) / (__int128(2) * d));
}

// The smallest i in [0, d] with MapOffset(i) >= v (MapOffset is non-decreasing).
i64 FirstMappedAtLeast(i64 v, i64 s, i64 d) {
    if (s == d) return std::clamp<i64>(v, 0, d);
    i64 lo = 0, hi = d;
    while (lo < hi) {
        const i64 mid = lo + (hi - lo) / 2;
        if (MapOffset(mid, s, d) >= v) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// One axis of a copy after clipping: destination offsets [first, last) of the unclipped
// destination span are written, each from source coordinate srcStart + MapOffset(i).
struct Axis {
    i64 first = 0, last = 0;
    i64 dstStart = 0, srcStart = 0, srcLen = 0, dstLen = 0;
    bool OneToOne() const { return srcLen == dstLen; }
    i64 Source(i64 i) const { return srcStart + MapOffset(i, srcLen, dstLen); }
    bool Empty() const { return last <= first; }
};

Axis ClipAxis(i64 d0, i64 d1, i64 dstSize, i64 s0, i64 s1, i64 srcSize) {
    Axis a;
    a.dstStart = d0;
    a.srcStart = s0;
    a.dstLen = d1 - d0;
    a.srcLen = s1 - s0;
    if (a.dstLen <= 0 || a.srcLen <= 0) return a;
    // Destination pixels inside the destination bitmap, and inside the source rectangle's
    // part that lies in the source bitmap.
    const i64 lo =
        std::max<i64>({0, -d0, FirstMappedAtLeast(std::max<i64>(0, -s0), a.srcLen, a.dstLen)});
    const i64 hi = std::min<i64>(
        {a.dstLen, dstSize - d0, FirstMappedAtLeast(srcSize - s0, a.srcLen, a.dstLen)});
    a.first = lo;
    a.last = std::max(lo, hi);
    return a;
}

// ---- Pixel conversions ----------------------------------------------------------------------

struct Identity {
    u32 operator()(u32 p) const { return p; }
};
// Colour into monochrome: the source background colour becomes white, all else black.
struct ToMono {
    u32 key;
    u32 operator()(u32 p) const { return (p & kRgbMask) == key ? kWhite : 0u; }
};
// Monochrome into colour (or normalised monochrome): white and black take given words.
struct FromMono {
    u32 white, black;
    u32 operator()(u32 p) const { return p ? white : black; }
};
// A brush copy: the key colour becomes the brush, other pixels convert as usual.
template <class Inner>
struct Replace {
    u32 key, brush;
    Inner inner;
    u32 operator()(u32 p) const { return (p & kRgbMask) == key ? brush : inner(p); }
};

template <CopyMode M>
inline u32 Combine(u32 d, u32 s) {
    if constexpr (M == SRCCOPY) return s;
    if constexpr (M == SRCAND) return d & s;
    if constexpr (M == SRCPAINT) return d | s;
    if constexpr (M == SRCINVERT) return d ^ s;
}

// Where source pixels are read from: a bitmap, or a private copy of part of one.
struct Source {
    const u32* data;
    std::size_t stride;
    i64 originX, originY;  // bitmap coordinates of data[0]
    const u32* Row(i64 y) const { return data + std::size_t(y - originY) * stride; }
};

// Copies n words. Fixed-size chunks compile to plain vector moves: the C library's
// string-move path for rows of a few kilobytes runs several times slower on some processors
// when source and destination are misaligned to each other.
inline void CopyRow(u32* d, const u32* s, i64 n) {
    i64 k = 0;
    for (; k + 16 <= n; k += 16) std::memcpy(d + k, s + k, 16 * sizeof(u32));
    if (k < n) std::memcpy(d + k, s + k, std::size_t(n - k) * sizeof(u32));
}

template <CopyMode M, class Conv>
void BlitLoop(Bitmap& dst, const Source& src, const Axis& ax, const Axis& ay, Conv conv,
              std::vector<i64>& columns) {
    const i64 width = ax.last - ax.first;
    const i64 dx0 = ax.dstStart + ax.first;
    if (ax.OneToOne()) {
        const i64 sx0 = ax.srcStart + ax.first - src.originX;
        for (i64 i = ay.first; i < ay.last; ++i) {
            u32* d = dst.Row(int(ay.dstStart + i)) + dx0;
            const u32* s = src.Row(ay.Source(i)) + sx0;
            if constexpr (M == SRCCOPY && std::is_same_v<Conv, Identity>) {
                CopyRow(d, s, width);
            } else {
                for (i64 k = 0; k < width; ++k) d[k] = Combine<M>(d[k], conv(s[k]));
            }
        }
        return;
    }
    columns.resize(std::size_t(width));
    for (i64 k = 0; k < width; ++k) columns[std::size_t(k)] = ax.Source(ax.first + k) - src.originX;
    const i64* col = columns.data();
    for (i64 i = ay.first; i < ay.last; ++i) {
        u32* d = dst.Row(int(ay.dstStart + i)) + dx0;
        const u32* s = src.Row(ay.Source(i));
        for (i64 k = 0; k < width; ++k) d[k] = Combine<M>(d[k], conv(s[col[k]]));
    }
}

template <class Conv>
void BlitMode(CopyMode mode, Bitmap& dst, const Source& src, const Axis& ax, const Axis& ay,
              Conv conv, std::vector<i64>& columns) {
    switch (mode) {
        case SRCAND:
            BlitLoop<SRCAND>(dst, src, ax, ay, conv, columns);
            break;
        case SRCPAINT:
            BlitLoop<SRCPAINT>(dst, src, ax, ay, conv, columns);
            break;
        case SRCINVERT:
            BlitLoop<SRCINVERT>(dst, src, ax, ay, conv, columns);
            break;
        default:
            BlitLoop<SRCCOPY>(dst, src, ax, ay, conv, columns);
            break;
    }
}

// For a brush copy: the source colour that the destination's brush replaces.
struct BrushReplace {
    bool on = false;
    u32 key = 0;
};

// Clips the copy of srcBox of `source` into dstBox of `target` once, then runs the loop for
// the mode and the conversion between the two formats. Returns the destination written.
Rect Blit(Canvas& target, const Box& dstBox, const Bitmap& source, TColor sourceBrush,
          const Box& srcBox, CopyMode mode, BrushReplace replace) {
    Bitmap& dst = target.Owner();
    if (dstBox.IsEmpty() || srcBox.IsEmpty() || dst.Empty() || source.Empty()) return {};
    const Axis ax =
        ClipAxis(dstBox.left, dstBox.right, dst.Width(), srcBox.left, srcBox.right, source.Width());
    const Axis ay = ClipAxis(dstBox.top, dstBox.bottom, dst.Height(), srcBox.top, srcBox.bottom,
                             source.Height());
    if (ax.Empty() || ay.Empty()) return {};

    const Rect written{int(ax.dstStart + ax.first), int(ay.dstStart + ay.first),
                       int(ax.dstStart + ax.last), int(ay.dstStart + ay.last)};
    const Rect read{int(ax.Source(ax.first)), int(ay.Source(ay.first)),
                    int(ax.Source(ax.last - 1) + 1), int(ay.Source(ay.last - 1) + 1)};

    Source src{source.Bits(), std::size_t(source.Width()), 0, 0};
    std::vector<u32> copy;
    if (&source == &dst && !IntersectRect(read, written).IsEmpty()) {
        // Reading and writing the same pixels: read from a snapshot of the source part.
        const std::size_t w = std::size_t(read.Width());
        copy.resize(w * std::size_t(read.Height()));
        for (int y = read.top; y < read.bottom; ++y) {
            std::memcpy(copy.data() + std::size_t(y - read.top) * w, source.Row(y) + read.left,
                        w * sizeof(u32));
        }
        src = {copy.data(), w, read.left, read.top};
    }

    std::vector<i64> columns;
    const bool monoSrc = source.Monochrome();
    const bool monoDst = dst.Monochrome();
    const u32 brush = StoredPixel(dst, target.BrushColor);
    const u32 font = StoredPixel(dst, target.FontColor);
    if (replace.on) {
        mode = SRCCOPY;
        const u32 key = ColourToPixel(replace.key) & kRgbMask;
        if (monoSrc) {
            const FromMono inner = monoDst ? FromMono{kWhite, 0} : FromMono{brush, font};
            BlitMode(mode, dst, src, ax, ay, Replace<FromMono>{key, brush, inner}, columns);
        } else if (monoDst) {
            const ToMono inner{ColourToPixel(sourceBrush) & kRgbMask};
            BlitMode(mode, dst, src, ax, ay, Replace<ToMono>{key, brush, inner}, columns);
        } else {
            BlitMode(mode, dst, src, ax, ay, Replace<Identity>{key, brush, {}}, columns);
        }
    } else if (monoSrc) {
        if (monoDst) {
            BlitMode(mode, dst, src, ax, ay, FromMono{kWhite, 0}, columns);
        } else if (brush == kWhite && font == 0) {
            BlitMode(mode, dst, src, ax, ay, Identity{}, columns);
        } else {
            BlitMode(mode, dst, src, ax, ay, FromMono{brush, font}, columns);
        }
    } else if (monoDst) {
        BlitMode(mode, dst, src, ax, ay, ToMono{ColourToPixel(sourceBrush) & kRgbMask}, columns);
    } else {
        BlitMode(mode, dst, src, ax, ay, Identity{}, columns);
    }
    return written;
}

// ---- Lines -----------------------------------------------------------------------------------

// Plots the line from (x0, y0) towards (x1, y1) without its end pixel: along the longer axis
// one pixel per step, the other coordinate rounded (halves up in magnitude) from the start.
// Only the steps whose pixel can fall inside the bitmap are visited.
void PlotLine(Bitmap& b, i64 x0, i64 y0, i64 x1, i64 y1, u32 colour, DirtyBox& dirty) {
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    const i64 adx = dx < 0 ? -dx : dx;
    const i64 ady = dy < 0 ? -dy : dy;
    const i64 n = std::max(adx, ady);
    if (n == 0) return;
    if (std::max(x0, x1) < 0 || std::max(y0, y1) < 0 || std::min(x0, x1) >= b.Width() ||
        std::min(y0, y1) >= b.Height()) {
        return;
    }
    const bool xMajor = adx >= ady;
    const i64 major0 = xMajor ? x0 : y0;
    const i64 minor0 = xMajor ? y0 : x0;
    const i64 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 minorLen = xMajor ? ady : adx;
    const i64 majorSize = xMajor ? b.Width() : b.Height();
    const i64 minorSize = xMajor ? b.Height() : b.Width();

    i64 first = 0, last = n;
    if (majorStep > 0) {
        first = std::max<i64>(first, -major0);
        last = std::min<i64>(last, majorSize - major0);
    } else {
        first = std::max<i64>(first, major0 - majorSize + 1);
        last = std::min<i64>(last, major0 + 1);
    }
    if (first >= last) return;

    // Minor offset at step i is floor((2 i minorLen + n) / 2n), kept as quotient and remainder.
    const __int128 den = __int128(2) * n;
    const __int128 num = __int128(2) * first * minorLen + n;
    i64 q = i64(num / den);
    i64 r = i64(num % den);
    const i64 rStep = 2 * minorLen;
    const i64 den64 = 2 * n;
    for (i64 i = first; i < last; ++i) {
        const i64 major = major0 + majorStep * i;
        const i64 minor = minor0 + minorStep * q;
        if (minor >= 0 && minor < minorSize) {
            const i64 x = xMajor ? major : minor;
            const i64 y = xMajor ? minor : major;
            b.Row(int(y))[x] = colour;
            dirty.Add(x, y);
        }
        r += rStep;
        if (r >= den64) {
            r -= den64;
            ++q;
        }
    }
}

void PlotPoint(Bitmap& b, i64 x, i64 y, u32 colour, DirtyBox& dirty) {
    if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
    b.Row(int(y))[x] = colour;
    dirty.Add(x, y);
}

// Upper bound on the chords of one cubic, so that absurd coordinates cost bounded time.
constexpr int kMaxChords = 4096;

// Plots one cubic from p[0] to p[3] as a chain of chords, without its end pixel. The chord
// count and the samples are computed from differences to p[0] only, so a translated curve
// gives the translated pixels.
void PlotCubic(Bitmap& b, const Point* p, u32 colour, DirtyBox& dirty) {
    const double d1x = double(i64(p[1].x) - p[0].x), d1y = double(i64(p[1].y) - p[0].y);
    const double d2x = double(i64(p[2].x) - p[0].x), d2y = double(i64(p[2].y) - p[0].y);
    const double d3x = double(i64(p[3].x) - p[0].x), d3y = double(i64(p[3].y) - p[0].y);
    const double polygon =
        std::hypot(d1x, d1y) + std::hypot(d2x - d1x, d2y - d1y) + std::hypot(d3x - d2x, d3y - d2y);
    // Chords of about two pixels follow the curve to well within half a pixel.
    const int chords = int(std::clamp(std::ceil(polygon / 2.0), 1.0, double(kMaxChords)));
    i64 px = 0, py = 0;
    for (int j = 1; j <= chords; ++j) {
        i64 qx, qy;
        if (j == chords) {
            qx = i64(d3x);
            qy = i64(d3y);
        } else {
            const double t = double(j) / chords;
            const double mt = 1.0 - t;
            const double a = 3.0 * mt * mt * t;
            const double c = 3.0 * mt * t * t;
            const double e = t * t * t;
            qx = i64(std::floor(a * d1x + c * d2x + e * d3x + 0.5));
            qy = i64(std::floor(a * d1y + c * d2y + e * d3y + 0.5));
        }
        if (qx == px && qy == py) continue;
        PlotLine(b, p[0].x + px, p[0].y + py, p[0].x + qx, p[0].y + qy, colour, dirty);
        px = qx;
        py = qy;
    }
}

// ---- Flood fill ------------------------------------------------------------------------------

struct Seed {
    int x, y;
};

// Scanline fill of the 4-connected region of pixels for which inside(pixel, index) holds,
// starting at (x, y). Every filled pixel must stop being inside, either by its new colour
// or through the visited marks when `Marked`.
template <bool Marked, class Inside>
void ScanFill(Bitmap& b, int x, int y, u32 fill, Inside inside, DirtyBox& dirty) {
    const int w = b.Width();
    const int h = b.Height();
    std::vector<std::uint8_t> visited;
    if constexpr (Marked) visited.assign(std::size_t(w) * std::size_t(h), 0);
    auto in = [&](const u32* row, int py, int px) {
        if constexpr (Marked) {
            if (visited[std::size_t(py) * std::size_t(w) + std::size_t(px)]) return false;
        }
        return inside(row[px]);
    };
    std::vector<Seed> stack;
    stack.push_back({x, y});
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        u32* row = b.Row(s.y);
        if (!in(row, s.y, s.x)) continue;
        int l = s.x;
        while (l > 0 && in(row, s.y, l - 1)) --l;
        int r = s.x;
        while (r + 1 < w && in(row, s.y, r + 1)) ++r;
        std::fill(row + l, row + r + 1, fill);
        if constexpr (Marked) {
            std::memset(visited.data() + std::size_t(s.y) * std::size_t(w) + std::size_t(l), 1,
                        std::size_t(r - l + 1));
        }
        dirty.AddSpan(l, r + 1, s.y);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            const u32* nrow = b.Row(ny);
            bool previous = false;
            for (int i = l; i <= r; ++i) {
                const bool now = in(nrow, ny, i);
                // One seed per run of fillable pixels along the neighbouring row.
                if (now && !previous) stack.push_back({i, ny});
                previous = now;
            }
        }
    }
}

}  // namespace

void Canvas::FillRect(const Rect& r) {
    Bitmap& b = bitmap_;
    const Rect c = IntersectRect(r, b.Bounds());
    if (c.IsEmpty()) return;
    const u32 p = StoredPixel(b, BrushColor);
    for (int y = c.top; y < c.bottom; ++y) std::fill_n(b.Row(y) + c.left, c.Width(), p);
    Damage(c);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    Bitmap& b = bitmap_;
    const Box box{x1, y1, x2, y2};
    if (box.IsEmpty()) return;
    const Rect c = IntersectRect({x1, y1, x2, y2}, b.Bounds());
    if (c.IsEmpty()) return;
    const u32 pen = StoredPixel(b, PenColor);
    const u32 brush = StoredPixel(b, BrushColor);
    for (int y = c.top; y < c.bottom; ++y) {
        u32* row = b.Row(y);
        if (y == y1 || y == y2 - 1) {
            std::fill_n(row + c.left, c.Width(), pen);
            continue;
        }
        std::fill_n(row + c.left, c.Width(), brush);
        if (c.left == x1) row[c.left] = pen;
        if (c.right == x2) row[c.right - 1] = pen;
    }
    Damage(c);
}

void Canvas::MoveTo(int x, int y) {
    pen_ = {x, y};
}

void Canvas::LineTo(int x, int y) {
    DirtyBox dirty;
    PlotLine(bitmap_, pen_.x, pen_.y, x, y, StoredPixel(bitmap_, PenColor), dirty);
    pen_ = {x, y};
    Damage(dirty.ToRect());
}

void Canvas::PolyBezier(const Point* points, int count) {
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return;
    const u32 pen = StoredPixel(bitmap_, PenColor);
    DirtyBox dirty;
    for (int k = 0; k + 3 < count; k += 3) PlotCubic(bitmap_, points + k, pen, dirty);
    PlotPoint(bitmap_, points[count - 1].x, points[count - 1].y, pen, dirty);
    Damage(dirty.ToRect());
}

void Canvas::FloodFill(int x, int y, TColor colour, FillStyle style) {
    Bitmap& b = bitmap_;
    if (!b.Bounds().Contains(x, y)) return;
    const u32 key = StoredPixel(b, colour) & kRgbMask;
    const u32 fill = StoredPixel(b, BrushColor);
    DirtyBox dirty;
    if (style == FillStyle::fsBorder) {
        auto inside = [key](u32 p) { return (p & kRgbMask) != key; };
        // Filling with the border colour turns filled pixels into border: no marks needed.
        if ((fill & kRgbMask) == key) {
            ScanFill<false>(b, x, y, fill, inside, dirty);
        } else {
            ScanFill<true>(b, x, y, fill, inside, dirty);
        }
    } else {
        // A region already of the brush colour stays as it is.
        if ((fill & kRgbMask) == key) return;
        ScanFill<false>(
            b, x, y, fill, [key](u32 p) { return (p & kRgbMask) == key; }, dirty);
    }
    Damage(dirty.ToRect());
}

void Canvas::Draw(int x, int y, const Bitmap& source) {
    const Box dst{x, y, i64(x) + source.Width(), i64(y) + source.Height()};
    Damage(
        Blit(*this, dst, source, source.GetCanvas().BrushColor, Wide(source.Bounds()), Mode, {}));
}

void Canvas::StretchDraw(const Rect& dest, const Bitmap& source) {
    Damage(Blit(*this, Wide(dest), source, source.GetCanvas().BrushColor, Wide(source.Bounds()),
                Mode, {}));
}

void Canvas::CopyRect(const Rect& dest, const Canvas& source, const Rect& sourceRect) {
    Damage(Blit(*this, Wide(dest), source.Owner(), source.BrushColor, Wide(sourceRect), Mode, {}));
}

void Canvas::BrushCopy(const Rect& dest, const Bitmap& source, const Rect& sourceRect,
                       TColor colour) {
    Damage(Blit(*this, Wide(dest), source, source.GetCanvas().BrushColor, Wide(sourceRect), SRCCOPY,
                {true, colour}));
}

}  // namespace morcel
