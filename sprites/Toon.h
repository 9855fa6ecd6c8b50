// A frame strip: equal-sized frames cut from a source bitmap, each with its monochrome mask.
#pragma once

#include <memory>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

// Rectangles of a frame, in its own coordinates and inside both the frame and its mask, where
// the mask is black: drawn there, the frame covers whatever lies under it. The core is the
// largest such rectangle holding the frame's middle pixel (empty when that pixel is
// transparent); the rims, above, below, left and right of it, are black rectangles next to
// it, each empty when there is none.
struct OpaqueCover {
    Rect core;
    Rect rims[4];
};

class TToon {
  public:
    TColor TransparentColor = clBlack;
    int FrameWidth = 0;
    int FrameHeight = 0;
    int FrameCount = 0;
    std::vector<std::unique_ptr<Bitmap>> Frames;
    std::vector<std::unique_ptr<Bitmap>> Masks;
    int OffsetX = 0;  // stored for the caller (the game keeps a piece's home offset here)
    int OffsetY = 0;

    // Cuts min(count, rows * columns) frames from a grid of frameWidth x frameHeight cells
    // separated by `spacing` pixels (negative counts as 0), with a margin of `spacing` at the
    // left and top. Where a cell reaches past the source, the frame keeps the transparent colour.
    void Cut(const Bitmap& source, int count, int rows, int columns, int frameWidth,
             int frameHeight, int spacing, TColor transparentColor);
    // Rectangles of the first frame where its mask is black, found on first use with scratch
    // (which it may grow) and kept until Cut or ForgetOpaque; whatever else changes the first
    // frame or mask must call that.
    const OpaqueCover& Opaque(std::vector<int>& scratch);
    void ForgetOpaque() { coverKnown_ = false; }

  private:
    OpaqueCover cover_;
    bool coverKnown_ = false;
};

// Makes mask monochrome: white exactly where frame has the transparent colour, black elsewhere;
// when that colour is not black, turns those frame pixels black.
void MakeMask(Bitmap& frame, Bitmap& mask, int width, int height, TColor transparentColor);

// The opaque cover of a width x height frame (clipped to mask) from its mask; scratch is room.
OpaqueCover CentralOpaqueCover(const Bitmap& mask, int width, int height,
                               std::vector<int>& scratch);

// Draws the strip's first frame from `source` into `dest` of the canvas as a sprite is drawn:
// its mask by AND, then the frame by OR, so that its transparent pixels leave the canvas as it
// was. The canvas's brush must be white and its font black, as a monochrome mask expands.
void DrawToonFrame(Canvas& canvas, const TToon& strip, const Rect& dest, const Rect& source);

// Turns a bitmap a quarter turn clockwise in place (as seen on the screen); makes it pf24bit.
void RotateClockwise(Bitmap& bitmap);

}  // namespace morcel
