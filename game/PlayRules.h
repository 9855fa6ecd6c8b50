// Small helpers shared by the play handlers: the current piece's cell, and the test that the
// pieces a loop works on still exist.
#pragma once

#include <cstdint>

#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {

// The piece table's cell at CurrentRow, CurrentColumn; nullptr when those lie outside it.
inline PieceCell* CurrentCell(Game& game) {
    return CellAt(game, game.CurrentRow, game.CurrentColumn);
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
