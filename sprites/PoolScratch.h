// Buffers a pool keeps between compositions so that composing allocates nothing.
#pragma once

#include <cstdint>
#include <utility>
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
    std::vector<std::pair<std::int64_t, TSprite*>> keyed;  // by their place in the stack
    std::vector<TSprite*> overlapping;
    std::vector<Rect> clips;  // what a repaint has left to cover, in disjoint pieces
    std::vector<Rect> rest;
    std::vector<Rect> parts;  // where each sprite of a repaint is drawn
    std::vector<std::size_t> partBegin;
    std::vector<std::size_t> partEnd;
    std::vector<int> coreRows;  // room for finding a strip's opaque core
    std::vector<Rect> meeting;  // the one rectangle of a lookup from outside
};

}  // namespace morcel
