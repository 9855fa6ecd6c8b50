// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::PlacePreview(bool) {}
void Game::VoirImageClick() {}
void Game::Paintbox2Click() {}

}  // namespace morcel
