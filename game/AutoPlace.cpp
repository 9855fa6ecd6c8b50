// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::AutoPlacePiece() {}
void Game::SolutionClick() {}
bool Game::IsBorderPiece(int) const { return false; }

}  // namespace morcel
