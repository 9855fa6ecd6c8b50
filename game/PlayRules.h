// Small helpers shared by the play handlers: the current piece's cell, a piece's home, and
// the test that the pieces a loop works on still exist.
#pragma once

#include <cstdint>

#include "game/Game.h"

namespace morcel {

// The piece table's cell at CurrentRow, CurrentColumn; nullptr when those lie outside it.
inline PieceCell* CurrentCell(Game& game) {
    if (game.CurrentRow < 0 || game.CurrentRow >= kMaxGrid || game.CurrentColumn < 0 ||
        game.CurrentColumn >= kMaxGrid)
        return nullptr;
    return &game.Pieces[game.CurrentRow][game.CurrentColumn];
}

// Where piece n snaps: the board centre plus the offset kept on its strip.
inline int HomeXOf(const Game& game, int n) {
    return game.BoardCentreX + game.Pool->StripOffsetX(n);
}
inline int HomeYOf(const Game& game, int n) {
    return game.BoardCentreY + game.Pool->StripOffsetY(n);
}

// What a loop that lets window events through remembers of the pieces it works on.
struct PoolWatch {
    const TPool* pool = nullptr;
    std::uint64_t generation = 0;

    explicit PoolWatch(const Game& game) : pool(game.Pool), generation(game.PoolGeneration) {}
    // False once a new game has released those pieces (or there never were any).
    bool Alive(const Game& game) const {
        return game.Pool != nullptr && game.Pool == pool && game.PoolGeneration == generation;
    }
};

}  // namespace morcel
