// A press and drag in progress: the piece under the pointer and, for a group, its members.
#pragma once

#include <vector>

#include "platform/Geometry.h"

namespace morcel {

struct Drag {
    int piece = 0;  // the pressed piece
    Point offset;   // the pointer's place from the piece's top-left corner at the press
    // The members of the pressed piece's group, each with its place from the pressed piece's,
    // and the box of their hot spots from that place; empty for a piece alone.
    std::vector<int> members;
    std::vector<Point> offsets;
    Rect hotSpots;
    // The members are the player's selection of several pieces: a drop neither snaps nor joins.
    bool selection = false;

    bool MovesGroup() const { return !members.empty(); }
};

}  // namespace morcel
