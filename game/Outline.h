// A piece's bounds and outline from its layout and side codes, at the table's scale or finer.
#pragma once

#include "game/Layout.h"
#include "game/Pieces.h"
#include "platform/Bitmap.h"

namespace morcel {

// The inclusive bounds of the piece at (row, column) on the picture, knobs and outline
// included; empty outside the piece table.
Rect PieceBounds(const BoardLayout& layout, const PieceTable& pieces, int row, int column);

// The cell at `scale` of a bitmap whose first cell is the one holding `bound` that holds the
// centre of table pixel bound + at: at itself at scale 1.
int DetailCell(int bound, int at, double scale);

// Paints `fill` over every pixel of `shape` that the outline (the pixels of colour `outline`)
// shuts off from the bitmap's edge, however many parts the outline pinches the inside into.
void FillInsideOutline(Bitmap& shape, TColor outline, TColor fill);

// Draws the piece's outline with the canvas's pen, relative to its bounds, each point of it at
// the cell of `scale` that holds it (the table's own pixels at 1). Above 1 a flat side's line
// runs the bitmap's whole side, past the piece: the caller keeps only the outline beside the
// inside.
void DrawOutline(Canvas& canvas, const BoardLayout& layout, const PieceTable& pieces, int row,
                 int column, double scale);

}  // namespace morcel
