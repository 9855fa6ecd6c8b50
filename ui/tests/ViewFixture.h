// What the view's tests read and set of the game, in one place.
#pragma once

#include "game/Game.h"
#include "game/tests/GameInternals.h"
#include "platform/Bitmap.h"

namespace morcel {

inline TPool& PoolOf(Game& g) {
    return *g.Table().Pool;
}
inline const Bitmap& TableOf(Game& g) {
    return *g.Table().Board;
}
inline bool Dragging(const Game& g) {
    return g.CurrentDrag().has_value();
}
inline int CurrentPiece(const Game& g) {
    return g.CurrentDrag() ? g.CurrentDrag()->piece : 0;
}
// Piece n above every other.
inline void RaiseToTop(Game& g, int n) {
    g.Table().Pool->BringToTop(n, ++Internals(g).Table().TopLayer);
}

}  // namespace morcel
