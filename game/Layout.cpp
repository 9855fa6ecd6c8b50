// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::ComputeLayout() {}
void Game::NewSideCodes() {}

}  // namespace morcel
