// The chosen picture and what the board shows of it.
#pragma once

#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Colour.h"

namespace morcel {

struct PictureSet {
    // The chosen picture, upright; it may be reduced to what the board can show.
    std::unique_ptr<Bitmap> SourcePicture;
    // The chosen picture's own size, upright, as its file gives it: what layouts use and what
    // the chooser shows. Drawing stretches SourcePicture over the rectangles made from it.
    int SourceWidth = 0;
    int SourceHeight = 0;
    // The file SourcePicture was read from, read again when a layout needs more pixels than
    // the held bitmap has; empty for a picture that came from no file.
    std::string SourcePath;
    // SourcePicture shrunk smoothly over the layout's picture rectangle, kept clean: the cut
    // grid and the cut start from a copy of it rather than shrinking the picture again.
    std::unique_ptr<Bitmap> SmoothPicture;
    // The picture as the board shows it: with its cut grid, or as the pieces are cut from it.
    std::unique_ptr<Bitmap> BoardPicture;
    TColor CutColour = clGray;
};

}  // namespace morcel
