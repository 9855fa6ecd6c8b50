// Buffers a pool keeps between compositions so that composing allocates nothing.
#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "sprites/RectUnion.h"

namespace morcel {

class TSprite;

struct CompositionScratch {
    std::vector<Rect> rects;
    RectUnionCopier copier;
    RectPartition partition;
    std::vector<Rect> region;  // what a move of several sprites redraws
    std::vector<int> near;     // slots the grid reports near a rectangle
    std::vector<TSprite*> overlapping;
};

}  // namespace morcel
