// The program's icon: a jigsaw piece, drawn at any size.
#pragma once

#include <QImage>

namespace morcel {

// A size x size picture of a puzzle piece on a transparent ground.
QImage DrawPuzzleIcon(int size);

}  // namespace morcel
