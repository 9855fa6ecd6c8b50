// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

void Game::PaintBox1MouseDown(MouseButton, ShiftState, int, int) {}
void Game::PaintBox1MouseMove(ShiftState, int, int) {}
void Game::PaintBox1MouseUp(MouseButton, ShiftState, int, int) {}
void Game::LocateCurrentPiece() {}
bool Game::CheckCompletion() { return false; }

}  // namespace morcel
