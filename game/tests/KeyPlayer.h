// A keyboard player's steering: the arrows that bring a lifted piece to where it belongs, as a
// player who sees the table presses them.
#pragma once

#include <cstdlib>
#include <optional>

#include "game/PieceCursor.h"
#include "platform/Geometry.h"

namespace morcel {

// The arrow a keyboard player presses to bring a lifted piece from `at` towards `home`, with
// Shift (one cell) while it is more than a cell away that way; none once within 8 pixels, where
// the drop snaps.
struct Steer {
    BoardKey key;
    bool cell;
};
inline std::optional<Steer> SteerTowards(Point at, Point home, int cell) {
    const int dx = home.x - at.x, dy = home.y - at.y;
    if (std::abs(dx) <= 8 && std::abs(dy) <= 8) return std::nullopt;
    const bool across = std::abs(dx) >= std::abs(dy);
    const int d = across ? dx : dy;
    const BoardKey way = across ? (d > 0 ? BoardKey::Right : BoardKey::Left)
                                : (d > 0 ? BoardKey::Down : BoardKey::Up);
    return Steer{way, std::abs(d) > cell};
}

}  // namespace morcel
