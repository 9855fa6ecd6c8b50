// Smooth scaling of a whole bitmap into a rectangle by area averaging.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace morcel {

// Scales the whole of `source` into `dest` on `target`, clipped to `target`: each destination
// pixel is the average of the source area under it (weighted by coverage), so a shrink keeps
// fine detail free of aliasing and an enlargement repeats pixels with blended seams. Sizes
// that match give an exact copy. The written rectangle is reported to target's damage listener.
// Within a level of the exact average while a destination row spans up to a few dozen source
// rows; a large picture is shared among a few threads, and the call returns when all are done.
void SmoothStretch(Bitmap& target, const Rect& dest, const Bitmap& source);

}  // namespace morcel
