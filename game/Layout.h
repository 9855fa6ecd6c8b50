// The board layout: where the picture lies on the board and how it is cut, as a value, and the
// pure fit that computes it from the picture's own size, the board and the chosen piece size.
#pragma once

#include "platform/Geometry.h"

namespace morcel {

inline constexpr int kMaxGrid = 129;       // the piece table is kMaxGrid x kMaxGrid
inline constexpr int kMaxSavedGrid = 128;  // saved column and row counts are 1..128

// Every number the cut and the deal take from the picture's fit, in board (device) pixels.
struct BoardLayout {
    int SizeLevel = 0;  // the unit of the edge curves
    int CellSize = 0;   // 15 units
    int TabSize = 0;    // 4 units
    int Columns = 0;    // the grid, its border cells included
    int Rows = 0;
    int PieceCount = 0;
    int BoardCentreX = 0;  // homes are given from the board's centre
    int BoardCentreY = 0;
    int PictureLeft = 0;  // the picture's top-left corner on the board
    int PictureTop = 0;
    Rect PictureRect;  // the picture's own rectangle, from (0, 0)

    friend bool operator==(const BoardLayout&, const BoardLayout&) = default;
};

// A length in logical pixels as device pixels at `ratio`, rounded, ties to the even one.
int DeviceLength(int logical, double ratio);

// What the fit depends on.
struct FitRequest {
    int ownWidth = 0;  // the picture's own size, upright
    int ownHeight = 0;
    int boardWidth = 0;  // the board in device pixels
    int boardHeight = 0;
    int sizeItem = 0;     // "Jeu": 0 Difficile .. 3 Facile; outside counts as the nearest
    int screenWidth = 0;  // logical pixels
    double ratio = 1.0;   // device pixels per logical pixel, already within bounds
};

// The layout of a picture on the board: the size level from the screen's logical width and
// the ratio, the picture fitted (never enlarged past one logical pixel a pixel) with room left
// for pieces, the grid from the fitted size, the picture centred.
BoardLayout FitLayout(const FitRequest& request);

}  // namespace morcel
