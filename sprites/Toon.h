// A frame strip: equal-sized frames cut from a source bitmap, each with its monochrome mask.
#pragma once

#include <memory>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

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
    // A rectangle of the first frame, in the frame's coordinates and inside both the frame and
    // its mask, where the mask is black: drawn there, the frame covers whatever lies under
    // it. It is the largest such rectangle holding the frame's middle pixel, or empty when
    // that pixel is transparent. Found on first use with scratch (which it may grow) and kept
    // until Cut or ForgetOpaqueCore; whatever changes the first frame or mask must call that.
    const Rect& OpaqueCore(std::vector<int>& scratch);
    void ForgetOpaqueCore() { coreKnown_ = false; }

  private:
    Rect core_;
    bool coreKnown_ = false;
};

// Makes mask monochrome: white exactly where frame has the transparent colour, black elsewhere;
// when that colour is not black, turns those frame pixels black.
void MakeMask(Bitmap& frame, Bitmap& mask, int width, int height, TColor transparentColor);

// The largest rectangle inside width x height (and mask) holding its middle pixel whose mask
// pixels are all black; empty when that pixel is not black. Uses scratch as room.
Rect CentralOpaqueRect(const Bitmap& mask, int width, int height, std::vector<int>& scratch);

// Turns a bitmap a quarter turn clockwise in place (as seen on the screen); makes it pf24bit.
void RotateClockwise(Bitmap& bitmap);

}  // namespace morcel
