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
    // The largest rectangle of the first frame, in the frame's coordinates and inside both the
    // frame and its mask, where the mask is black: drawn there, the frame covers whatever lies
    // under it. Empty when there is none. Cut and a quarter turn find it again; whatever else
    // changes the first frame or mask must too.
    Rect OpaqueCore;

    // Cuts min(count, rows * columns) frames from a grid of frameWidth x frameHeight cells
    // separated by `spacing` pixels (negative counts as 0), with a margin of `spacing` at the
    // left and top. Where a cell reaches past the source, the frame keeps the transparent colour.
    void Cut(const Bitmap& source, int count, int rows, int columns, int frameWidth,
             int frameHeight, int spacing, TColor transparentColor);
    // Sets OpaqueCore from the first frame and mask.
    void FindOpaqueCore();
};

// Makes mask monochrome: white exactly where frame has the transparent colour, black elsewhere;
// when that colour is not black, turns those frame pixels black.
void MakeMask(Bitmap& frame, Bitmap& mask, int width, int height, TColor transparentColor);

// The largest rectangle inside width x height (and mask) whose mask pixels are all black.
Rect LargestOpaqueRect(const Bitmap& mask, int width, int height);

// Turns a bitmap a quarter turn clockwise in place (as seen on the screen); makes it pf24bit.
void RotateClockwise(Bitmap& bitmap);

}  // namespace morcel
