// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::BoardResized() {}
void Game::FormCreate() {}
void Game::FormActivate() {}
void Game::QuitterClick() {}
void Game::FormDestroy() {}
void Game::PaintBox1Paint() {}
void Game::DisableGameMenus(bool) {}

}  // namespace morcel
