// Scaling of a whole bitmap into a rectangle: smooth by area averaging, or by repeating pixels;
// whole, or only the part of the destination that a rectangle of the source reaches.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace morcel {

// Scales the whole of `source` into `dest` on `target`, clipped to `target`: each destination
// pixel is the average of the source area under it (weighted by coverage), so a shrink keeps
// fine detail free of aliasing and an enlargement repeats pixels with blended seams. Sizes
// that match give an exact copy. The written rectangle is reported to target's damage listener.
// Rows are weighted in 1/128ths: on noise a pixel strays up to 2 levels from the exact average,
// more where a destination row spans many source rows (far more than the game's shrinks). A
// large picture is shared among a few threads; the call returns when all are done.
void SmoothStretch(Bitmap& target, const Rect& dest, const Bitmap& source);

// The destination pixels, within clip, of the whole source (sourceWidth x sourceHeight)
// stretched into dest whose source area meets `part` (a rectangle of source pixels): destination
// pixel i of an axis covers source [i * s / d, (i + 1) * s / d). These are the pixels that a
// change of the source inside `part` changes, by either stretch below.
Rect StretchedArea(const Rect& dest, int sourceWidth, int sourceHeight, const Rect& part,
                   const Rect& clip);

// Redraws only the pixels of SmoothStretch(target, dest, source) that `part` of the source
// reaches (StretchedArea, clipped to target), and returns them. Each gets exactly the value the
// whole stretch gives it, so redrawing the changed parts of a source keeps a whole stretch up to
// date. The cost follows the part, not the source.
Rect SmoothStretchPart(Bitmap& target, const Rect& dest, const Bitmap& source, const Rect& part);

// Moves the pixels of `view` as a pan by (dx, dy) moves what it shows: pixel (x, y) takes the
// old pixel (x + dx, y + dy); the strips left uncovered keep their old pixels, to be drawn anew.
// A shift by the whole width or height or more does nothing.
void ShiftPixels(Bitmap& view, int dx, int dy);

// The same without smoothing: each destination pixel repeats the source pixel under its centre,
// so an enlargement keeps every pixel's edges sharp.
Rect PixelStretchPart(Bitmap& target, const Rect& dest, const Bitmap& source, const Rect& part);

}  // namespace morcel
