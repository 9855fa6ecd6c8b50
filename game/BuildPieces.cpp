// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::BuildPieces(bool) {}

}  // namespace morcel
