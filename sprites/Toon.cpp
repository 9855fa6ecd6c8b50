// Work in progress: bodies to come.
#include "sprites/Toon.h"

namespace morcel {

void TToon::Cut(const Bitmap&, int, int, int, int, int, int, TColor) {}
void MakeMask(Bitmap&, Bitmap&, int, int, TColor) {}
void RotateClockwise(Bitmap&) {}

}  // namespace morcel
