// Copying between two bitmaps over the union of many rectangles, each pixel once.
#pragma once

#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

// Keeps its buffers between calls, so that copies after the first allocate nothing while the
// number of rectangles does not grow.
class RectUnionCopier {
  public:
    // Whether Copy can move raw pixels between these two bitmaps (both colour, distinct).
    static bool CanCopy(const Bitmap& dst, const Bitmap& src);
    // Copies src into dst at the same coordinates wherever one of rects lies, clipped to both
    // bitmaps: the same pixels as one SRCCOPY per rectangle, without copying overlaps twice.
    void Copy(Bitmap& dst, const Bitmap& src, const std::vector<Rect>& rects);

  private:
    struct Span {
        int left, right;
    };
    std::vector<Rect> clipped_;
    std::vector<int> byTop_;   // indices into clipped_, by top edge
    std::vector<int> active_;  // rectangles crossing the current row, by left edge
    std::vector<Span> spans_;  // their merged extent on the current rows
};

// Cuts the union of many rectangles into disjoint ones, band by band from the top; bands with
// the same spans one above the other make one rectangle. Keeps its buffers between calls.
class RectPartition {
  public:
    // The pieces of the union of rects, valid until the next call.
    const std::vector<Rect>& Split(const std::vector<Rect>& rects);

  private:
    struct Span {
        int left, right;
    };
    std::vector<int> edges_;   // every top and bottom, sorted, once each
    std::vector<Span> spans_;  // the current band's merged spans
    std::vector<Rect> out_;
    std::size_t lastBand_ = 0;  // where the previous band's pieces begin in out_
};

}  // namespace morcel
