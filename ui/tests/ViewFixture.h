// What the view's tests read and set of the game, in one place.
#pragma once

#include "game/Game.h"
#include "platform/Bitmap.h"

namespace morcel {

inline TPool& PoolOf(Game& g) {
    return *g.Pool;
}
inline const Bitmap& TableOf(Game& g) {
    return *g.Board;
}
inline bool Dragging(const Game& g) {
    return g.Dragging;
}
inline int CurrentPiece(const Game& g) {
    return g.CurrentPiece;
}
// Piece n above every other.
inline void RaiseToTop(Game& g, int n) {
    g.Pool->BringToTop(n, ++g.TopLayer);
}

}  // namespace morcel
