// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

std::string Game::SettingsPath() const { return {}; }
void Game::WriteSettings() {}
void Game::ReadSettings() {}
void Game::SplitFields(std::string&) {}
void Game::ReadGameLine(std::string&) {}

}  // namespace morcel
