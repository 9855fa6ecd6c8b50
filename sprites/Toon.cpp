// Frame strips: cutting frames from a source, their masks, and the quarter turn of a frame.
#include "sprites/Toon.h"

#include <algorithm>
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
    FindOpaqueCore();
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

void TToon::FindOpaqueCore() {
    if (Frames.empty() || Masks.empty()) {
        OpaqueCore = {};
        return;
    }
    OpaqueCore = LargestOpaqueRect(*Masks.front(), std::min(FrameWidth, Frames.front()->Width()),
                                   std::min(FrameHeight, Frames.front()->Height()));
}

Rect LargestOpaqueRect(const Bitmap& mask, int width, int height) {
    const int w = std::clamp(width, 0, mask.Width());
    const int h = std::clamp(height, 0, mask.Height());
    // Row by row, the height of the black run ending at each column, and the largest
    // rectangle under that histogram found with a stack of rising heights.
    std::vector<int> run(std::size_t(w) + 1, 0);  // a last column of 0 empties the stack
    std::vector<int> stack;
    stack.reserve(std::size_t(w) + 1);
    std::int64_t bestArea = 0;
    Rect best;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = mask.Row(y);
        for (int x = 0; x < w; ++x) run[std::size_t(x)] = row[x] == 0 ? run[std::size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && run[std::size_t(stack.back())] >= run[std::size_t(x)]) {
                const int tall = run[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const std::int64_t area = std::int64_t(tall) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - tall, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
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

}  // namespace morcel
