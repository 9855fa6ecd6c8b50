// Smooth scaling of a whole bitmap into a rectangle by area averaging.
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

}  // namespace morcel
