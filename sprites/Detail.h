// The pieces' own detail: the picture at a finer scale than the table with a reduced copy per
// halving, and each strip's shape at that scale, so that a view zoomed in past the table's own
// pixels draws the pieces from them rather than repeating the table's pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

class TAlbum;
class TPool;

// One strip's shape at the detail's scale, for its unturned frame.
struct DetailShape {
    // The unturned frame's top-left corner on the picture, in table pixels, and its size.
    int stripLeft = 0;
    int stripTop = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    // The shape's first cell on the detailed picture, and its size in cells.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Row by row: kDetailClear, kDetailInside or kDetailOutline.
    std::vector<std::uint8_t> cells;
};

inline constexpr std::uint8_t kDetailClear = 0;
inline constexpr std::uint8_t kDetailInside = 1;
inline constexpr std::uint8_t kDetailOutline = 2;

// The picture's frame on the table's background: its outer rectangle, the width of its line
// in table pixels and the line's and the inside's colours; none when the rectangle is empty.
struct DetailFrame {
    Rect rect;
    int line = 1;
    TColor colour = clBlack;
    TColor inside = clBlack;
};

class DetailSet {
  public:
    // Detail pixels per table pixel, more than 1.
    double Scale = 1.0;
    TColor OutlineColour = clGray;
    // The colours a highlighted piece's outline ring takes in its table frame: where the frame
    // shows one of them, the view shows it too, over the detail.
    std::vector<TColor> MarkColours;
    // Levels[0] is the detailed picture; each next one halves the one before, by area averages.
    std::vector<std::unique_ptr<Bitmap>> Levels;
    // By sprite slot; a slot with no cells draws its table pixels.
    std::vector<DetailShape> Shapes;
    // Drawn with its line as many view pixels wide as it is table pixels, however far zoomed.
    DetailFrame Frame;

    // Makes the reduced copies of Levels[0] down to the first at most one pixel a table pixel.
    void MakeLevels();
    // The level drawn at `zoom` view pixels a table pixel: the smallest one that still holds
    // at least a pixel for each view pixel, or the detailed picture itself above its scale.
    int LevelFor(double zoom) const;
    std::size_t Bytes() const;
};

// Draws views of a table from the pieces' detail, reusing its buffers from one call to the next.
class DetailComposer {
  public:
    // Draws the view pixels `clip` of a view whose scaled table lies at `dest` (as the stretches
    // of Resample.h place it), at a zoom above 1: every shown sprite of `pool` in stacking order
    // from the detail, over the album's background, each view pixel from the table point under
    // its centre. Where the board shows something the album's work bitmap does not hold (a
    // rubber band, a preview over the pieces) the board's own pixel is kept. Returns the pixels
    // written.
    Rect Compose(Bitmap& view, const Rect& dest, const Rect& clip, const Bitmap& board,
                 const TAlbum& album, const TPool& pool, const DetailSet& detail);

  private:
    // Where the floor shows the frame's line farther in than its own width in view pixels,
    // the frame's inside colour instead.
    void ThinFrame(Bitmap& view, const Rect& area, double zoom, const DetailFrame& frame) const;

    std::vector<double> tableX_;  // the table point under each column's and row's centre
    std::vector<double> tableY_;
    std::vector<int> pixelX_;  // the table pixel holding it
    std::vector<int> pixelY_;
    // For the sprite being drawn: the shape's cell and the picture's pixel of each column and
    // row, along the unturned frame's axis that each follows.
    std::vector<int> columnCell_;
    std::vector<int> columnPixel_;
    std::vector<int> rowCell_;
    std::vector<int> rowPixel_;
};

}  // namespace morcel
