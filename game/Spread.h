// Spreading pieces over the free parts of the board: a grid of equal slots outside the
// picture's frame, as wide apart as the room allows, so that pieces overlap as little as can be.
#pragma once

#include <vector>

#include "platform/Geometry.h"

namespace morcel {

// A piece to spread: its image's size as it shows now, and where it lies.
struct SpreadItem {
    int width = 0;
    int height = 0;
    Point at;
};

struct SpreadPlan {
    std::vector<Point> places;  // by item: the new top-left corner
    std::vector<int> order;     // item indexes from the bottom of the pile to its top
};

// Places for items on `board`, outside `keepOut` (the picture's frame) and outside every
// rectangle of `obstacles` (pieces that stay where they are). Each item gets a square slot as
// large as the largest item, its image at the slot's top-left corner. The slots form an even
// grid in each free band, stacked in `order` row by row, so that a slot stays in view up to
// where the next slots begin: the grids are chosen for the largest such area that lets every
// item have a slot, with at least a `tab` x `tab` patch of the piece past its knobs in view
// where the room allows. With room enough no two items overlap. Short of room, items may
// reach past the board's edges by less than half their size. Items go to the slots in the
// order of their present places, top to bottom, so that each moves a short way. When no slot
// fits beside the frame, the whole board is used; when none fits at all, every item keeps
// its place.
SpreadPlan PlanSpread(const Rect& board, const Rect& keepOut, const std::vector<Rect>& obstacles,
                      const std::vector<SpreadItem>& items, int patch);

// The same slots as PlanSpread gives, with the first `lead` items on the slots farthest left
// (farthest up with `byRows`) and the others on the rest, each part in the order its items
// lie now; stacked row by row as PlanSpread stacks.
SpreadPlan PlanSpreadApart(const Rect& board, const Rect& keepOut,
                           const std::vector<Rect>& obstacles, const std::vector<SpreadItem>& items,
                           int patch, std::size_t lead, bool byRows);

}  // namespace morcel
