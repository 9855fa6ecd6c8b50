// Buffers a pool keeps between compositions so that composing allocates nothing.
#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "sprites/RectUnion.h"

namespace morcel {

struct CompositionScratch {
    std::vector<Rect> rects;
    RectUnionCopier copier;
    RectPartition partition;
    std::vector<Rect> region;  // what a move of several sprites redraws
};

}  // namespace morcel
