// Frame strips: cutting frames from a source, their masks, and the quarter turn of a frame.
#include "sprites/Toon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morcel {

namespace {

// Frame sides are kept well inside the int range so that positions plus sizes never overflow.
constexpr int kMaxFrameSide = 1 << 29;

int ClampSide(int side) {
    return std::clamp(side, 0, kMaxFrameSide);
}

// Copies the cell at (x, y) of source onto frame at (0, 0), limited to the part of the cell
// that lies inside source; the rest of the frame keeps what it holds.
void CopyCell(Bitmap& frame, const Bitmap& source, std::int64_t x, std::int64_t y) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(x + frame.Width(), source.Width());
    const std::int64_t bottom = std::min<std::int64_t>(y + frame.Height(), source.Height());
    if (right <= left || bottom <= top) return;
    const Rect from{int(left), int(top), int(right), int(bottom)};
    const Rect to{int(left - x), int(top - y), int(right - x), int(bottom - y)};
    Canvas& canvas = frame.GetCanvas();
    canvas.Mode = SRCCOPY;
    canvas.CopyRect(to, source.GetCanvas(), from);
}

}  // namespace

void TToon::Cut(const Bitmap& source, int count, int rows, int columns, int frameWidth,
                int frameHeight, int spacing, TColor transparentColor) {
    TransparentColor = transparentColor;
    FrameWidth = ClampSide(frameWidth);
    FrameHeight = ClampSide(frameHeight);
    const std::int64_t cells = std::int64_t(std::max(rows, 0)) * std::max(columns, 0);
    FrameCount = int(std::clamp<std::int64_t>(count, 0, cells));
    Frames.clear();
    Masks.clear();
    Frames.reserve(std::size_t(FrameCount));
    Masks.reserve(std::size_t(FrameCount));
    const std::int64_t gap = std::max(spacing, 0);

    std::int64_t x = gap;
    std::int64_t y = gap;
    int column = 1;
    for (int k = 0; k < FrameCount; ++k) {
        auto frame = std::make_unique<Bitmap>(FrameWidth, FrameHeight);
        frame->SetPalette(source.HasPalette());
        Canvas& canvas = frame->GetCanvas();
        const TColor brush = canvas.BrushColor;
        canvas.BrushColor = transparentColor;
        canvas.FillRect(frame->Bounds());
        canvas.BrushColor = brush;
        CopyCell(*frame, source, x, y);

        auto mask = std::make_unique<Bitmap>(FrameWidth, FrameHeight);
        MakeMask(*frame, *mask, FrameWidth, FrameHeight, transparentColor);

        x += FrameWidth + gap;
        if (++column > columns) {
            y += FrameHeight + gap;
            column = 1;
            x = gap;
        }
        Frames.push_back(std::move(frame));
        Masks.push_back(std::move(mask));
    }
    coverKnown_ = false;
}

void MakeMask(Bitmap& frame, Bitmap& mask, int width, int height, TColor transparentColor) {
    mask.SetFormat(PixelFormat::pf1bit);
    Canvas& frameCanvas = frame.GetCanvas();
    const TColor brush = frameCanvas.BrushColor;
    // The brush is the background colour of the colour-to-monochrome conversion: pixels of
    // that colour become white in the mask.
    frameCanvas.BrushColor = transparentColor;
    Canvas& maskCanvas = mask.GetCanvas();
    maskCanvas.Mode = SRCCOPY;
    maskCanvas.Draw(0, 0, frame);
    if (transparentColor != clBlack) {
        // The mask expands to the transparent colour where white and to black elsewhere, so
        // the exclusive-or blackens exactly the transparent pixels.
        const Rect r{0, 0, width, height};
        frameCanvas.Mode = SRCINVERT;
        frameCanvas.CopyRect(r, maskCanvas, r);
        frameCanvas.Mode = SRCCOPY;
    }
    frameCanvas.BrushColor = brush;
}

const OpaqueCover& TToon::Opaque(std::vector<int>& scratch) {
    if (coverKnown_) return cover_;
    cover_ = Frames.empty() || Masks.empty()
                 ? OpaqueCover{}
                 : CentralOpaqueCover(*Masks.front(), std::min(FrameWidth, Frames.front()->Width()),
                                      std::min(FrameHeight, Frames.front()->Height()), scratch);
    coverKnown_ = true;
    return cover_;
}

OpaqueCover CentralOpaqueCover(const Bitmap& mask, int width, int height,
                               std::vector<int>& scratch) {
    const int w = std::clamp(width, 0, mask.Width());
    const int h = std::clamp(height, 0, mask.Height());
    if (w == 0 || h == 0) return {};
    const int cx = w / 2;
    const int cy = h / 2;
    if (mask.Row(cy)[cx] != 0) return {};
    OpaqueCover cover;
    // Each row's black run through the middle column, going out from the middle row until a
    // row is not black there; then, for each top row, the runs' common part upwards, and for
    // each bottom row downwards, so that every pair of them gives a rectangle at once.
    scratch.assign(std::size_t(h) * 4, 0);
    int* left = scratch.data();
    int* right = left + h;
    int* commonLeft = right + h;
    int* commonRight = commonLeft + h;
    const auto run = [&](int y) {
        const std::uint32_t* row = mask.Row(y);
        if (row[cx] != 0) return false;
        int l = cx;
        while (l > 0 && row[l - 1] == 0) --l;
        int r = cx + 1;
        while (r < w && row[r] == 0) ++r;
        left[y] = l;
        right[y] = r;
        return true;
    };
    int top = cy;
    run(cy);
    commonLeft[cy] = left[cy];
    commonRight[cy] = right[cy];
    while (top > 0 && run(top - 1)) {
        --top;
        commonLeft[top] = std::max(commonLeft[top + 1], left[top]);
        commonRight[top] = std::min(commonRight[top + 1], right[top]);
    }
    int bottom = cy + 1;
    while (bottom < h && run(bottom)) {
        commonLeft[bottom] = std::max(commonLeft[bottom - 1], left[bottom]);
        commonRight[bottom] = std::min(commonRight[bottom - 1], right[bottom]);
        ++bottom;
    }
    std::int64_t bestArea = 0;
    Rect best;
    for (int t = top; t <= cy; ++t) {
        for (int b = cy; b < bottom; ++b) {
            const int l = std::max(commonLeft[t], commonLeft[b]);
            const int r = std::min(commonRight[t], commonRight[b]);
            const std::int64_t area = std::int64_t(r - l) * (b + 1 - t);
            if (area > bestArea) {
                bestArea = area;
                cover.core = {l, t, r, b + 1};
            }
        }
    }
    const Rect& core = cover.core;
    // Above and below the core, the widest band of rows whose runs all share a part.
    const auto band = [&](int from, int to, int step) {
        Rect rim;
        std::int64_t rimArea = 0;
        int l = 0;
        int r = w;
        for (int y = from; y != to; y += step) {
            l = std::max(l, left[y]);
            r = std::min(r, right[y]);
            if (r <= l) break;
            const int rows = (y - from) * step + 1;
            if (std::int64_t(r - l) * rows > rimArea) {
                rimArea = std::int64_t(r - l) * rows;
                rim = step > 0 ? Rect{l, from, r, y + 1} : Rect{l, y, r, from + 1};
            }
        }
        return rim;
    };
    cover.rims[0] = band(core.top - 1, top - 1, -1);
    cover.rims[1] = band(core.bottom, bottom, 1);
    // Beside the core, among its rows, the tallest-and-widest block the runs all reach.
    for (int t = core.top; t < core.bottom; ++t) {
        int l = 0;
        int r = w;
        for (int b = t; b < core.bottom; ++b) {
            l = std::max(l, left[b]);
            r = std::min(r, right[b]);
            const std::int64_t rows = b + 1 - t;
            if (l < core.left && std::int64_t(core.left - l) * rows >
                                     std::int64_t(cover.rims[2].Width()) * cover.rims[2].Height()) {
                cover.rims[2] = {l, t, core.left, b + 1};
            }
            if (r > core.right &&
                std::int64_t(r - core.right) * rows >
                    std::int64_t(cover.rims[3].Width()) * cover.rims[3].Height()) {
                cover.rims[3] = {core.right, t, r, b + 1};
            }
            if (l >= core.left && r <= core.right) break;
        }
    }
    return cover;
}

void RotateClockwise(Bitmap& bitmap) {
    if (bitmap.Empty()) return;
    bitmap.SetFormat(PixelFormat::pf24bit);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const std::vector<std::uint32_t> former(bitmap.Bits(),
                                            bitmap.Bits() + std::size_t(w) * std::size_t(h));
    bitmap.SetSize(h, w);
    // Former pixel (x, y) goes to (h - 1 - y, x).
    for (int r = 0; r < w; ++r) {
        std::uint32_t* row = bitmap.Row(r);
        for (int c = 0; c < h; ++c) {
            row[c] = former[std::size_t(h - 1 - c) * std::size_t(w) + std::size_t(r)] & 0xFFFFFFu;
        }
    }
    bitmap.GetCanvas().Damage(bitmap.Bounds());
}

namespace {

// Cosine and sine of k sixth turns; exact at the quarter-free turns 0 and 3.
struct SixthAngle {
    double c, s;
};

SixthAngle AngleOf(int sixths) {
    static constexpr double kHalfRoot3 = 0.86602540378443864676;
    static constexpr SixthAngle kAngles[6] = {{1, 0},  {0.5, kHalfRoot3},   {-0.5, kHalfRoot3},
                                              {-1, 0}, {-0.5, -kHalfRoot3}, {0.5, -kHalfRoot3}};
    return kAngles[((sixths % 6) + 6) % 6];
}

}  // namespace

Point SixthTurnMargin(int width, int height, int sixths) {
    const SixthAngle a = AngleOf(sixths);
    const double w = std::max(width, 0);
    const double h = std::max(height, 0);
    // Half the turned rectangle's extent, less half the frame's, rounded up (a hair's slack
    // so that an exact fit does not grow by a pixel).
    const auto grow = [](double half, double own) {
        return std::max(0, int(std::ceil(half - own / 2 - 1e-9)));
    };
    return {grow((std::abs(a.c) * w + std::abs(a.s) * h) / 2, w),
            grow((std::abs(a.s) * w + std::abs(a.c) * h) / 2, h)};
}

void TurnBySixths(const Bitmap& upright, int sixths, Bitmap& turned) {
    const int w = upright.Width();
    const int h = upright.Height();
    const Point m = SixthTurnMargin(w, h, sixths);
    const int tw = w + 2 * m.x;
    const int th = h + 2 * m.y;
    turned.SetFormat(PixelFormat::pf24bit);
    turned.SetSize(tw, th);
    const SixthAngle a = AngleOf(sixths);
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    for (int y = 0; y < th; ++y) {
        std::uint32_t* row = turned.Row(y);
        const double dy = y + 0.5 - m.y - cy;
        for (int x = 0; x < tw; ++x) {
            const double dx = x + 0.5 - m.x - cx;
            // Turned back by the same angle: the upright point this pixel's centre shows.
            const int ux = int(std::floor(dx * a.c + dy * a.s + cx));
            const int uy = int(std::floor(-dx * a.s + dy * a.c + cy));
            row[x] = ux >= 0 && ux < w && uy >= 0 && uy < h ? upright.Row(uy)[ux] & 0xFFFFFFu : 0;
        }
    }
    turned.GetCanvas().Damage(turned.Bounds());
}

}  // namespace morcel
