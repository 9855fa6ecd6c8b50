// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::Afficherlaide1Click() {}
void Game::BitBtn3Click() {}
void Game::Apropos1Click() {}

}  // namespace morcel
