// Work in progress: bodies to come.
#include "game/Game.h"

namespace morcel {

const EdgeCurve EdgeCurveH1{};
const EdgeCurve EdgeCurveV1{};
const EdgeCurve EdgeCurveH2{};
const EdgeCurve EdgeCurveV2{};
Rect Game::GetPieceBounds(int, int) const { return {}; }
void Game::DrawEdgeCurve(Canvas&, int, int, const EdgeCurve&) {}
void Game::DrawEdgeLine(Canvas&, int, int, int, int) {}
void Game::DrawPieceOutline(Canvas&, int, int) {}
void Game::DrawCutGrid(bool) {}

}  // namespace morcel
