// The board layout: where the picture lies on the board and how it is cut, as a value, and the
// pure fit that computes it from the picture's own size, the board and the chosen piece size.
#pragma once

#include <cstdint>
#include <optional>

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
    // The table the pieces were dealt on; the live table may have grown past it since.
    int TableWidth = 0;
    int TableHeight = 0;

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
    // A piece count the player chose (the fifth "Jeu" item), 0 for the four sizes.
    int pieceCount = 0;
    // A chosen count whose table outgrows the board at two logical pixels a unit takes finer
    // units, down to one device pixel, and its pieces' detail makes up for it; false: the
    // earlier rule, that games saved by it read the same.
    bool finerLevels = true;
};

// The "Jeu" item of a chosen piece count, and the counts it offers.
inline constexpr int kChosenCountItem = 4;
inline constexpr int kMinChosenCount = 12;
inline constexpr int kMaxChosenCount = 10000;
inline constexpr int kDefaultChosenCount = 500;
// A chosen count's table holds at most this many pixels (or the board's, when larger): at a
// high pixel ratio fewer pieces are offered. 24 megapixels, 96 MB a bitmap.
inline constexpr std::int64_t kMaxCountTablePixels = std::int64_t(24) * 1000 * 1000;
// No table is made larger: a saved game on a larger one is not continued.
inline constexpr std::int64_t kMaxTablePixels = std::int64_t(64) * 1000 * 1000;

// The layout of a picture on the board: the size level from the screen's logical width and
// the ratio, the picture fitted (never enlarged past one logical pixel a pixel) with room left
// for pieces, the grid from the fitted size, the picture centred.
// The table is the board.
BoardLayout FitLayout(const FitRequest& request);

// The layout of a chosen piece count (request.pieceCount, within 12..10,000): the grid whose
// count is closest to it for the picture's shape (fewer when the table would pass
// kMaxCountTablePixels), its cells never smaller than 2 logical pixels a unit (with
// finerLevels, 1 device pixel when no level from 2 logical pixels fits the board) and a picture
// pixel never larger than one logical pixel; the largest size level whose table still fits the
// board, else the smallest. The table is the picture's rectangle with room all round for a grid
// of one slot per piece, each slot as large as the largest piece, and at least the board; the
// picture lies at its centre.
BoardLayout CountLayout(const FitRequest& request);

// FitLayout or CountLayout, as the request asks.
BoardLayout ChooseLayout(const FitRequest& request);

// The side of the square that holds any piece of a layout at this level, knobs included.
int PieceSlotSide(int sizeLevel);

// The layout a saved game was dealt with: the request's picture and piece size on a board of
// the saved table's size, tried at the request's own pixel ratio and screen width and then at
// every ratio a screen may have, with both classes of screen width. Empty when none of them
// gives the saved layout, so that a game saved on any screen continues on any other.
std::optional<BoardLayout> SavedTableLayout(FitRequest request, const BoardLayout& saved);

}  // namespace morcel
