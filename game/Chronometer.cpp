// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

std::string Game::ElapsedTimeText() const { return {}; }
void Game::Timer1Timer() {}

}  // namespace morcel
