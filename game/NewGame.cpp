// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::Lecture1Click() {}
void Game::RadioGroup1Click() {}
void Game::RadioGroup2Click() {}

}  // namespace morcel
