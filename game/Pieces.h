// The pieces' vocabulary: how a piece's number, its cell in the grid, its home on the board
// and its placed state relate.
//
// Piece n, numbered from 1 row by row, is the cell at row (n - 1) / Columns and column
// (n - 1) % Columns; the same n is its sprite in the pool and its strip "P" followed by n.
// A piece is placed while its sprite's tag is 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/Layout.h"
#include "sprites/Pool.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

// One cell of the grid: the piece's four side codes, where it was dealt and how it is turned.
struct PieceCell {
    std::uint8_t LeftSide = 0;  // 0 flat, 1 or 2 the two curve variants
    std::uint8_t TopSide = 0;
    std::uint8_t RightSide = 0;
    std::uint8_t BottomSide = 0;
    std::int32_t StartX = 0;  // board position where the piece was dealt
    std::int32_t StartY = 0;
    std::int32_t Rotation = 0;       // current quarter turns 0..3
    std::int32_t StartRotation = 0;  // quarter turns when dealt
    std::int32_t SavedPlaced = 0;    // placed tag read from a saved game
    friend bool operator==(const PieceCell&, const PieceCell&) = default;
};

using PieceTable = std::array<std::array<PieceCell, kMaxGrid>, kMaxGrid>;

// A cell of the grid, row and column from 0.
struct GridPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridPlace&, const GridPlace&) = default;
};

// The number of the piece at row, column of a grid of the given column count.
constexpr int PieceNumber(int row, int column, int columns) {
    return row * columns + column + 1;
}

// Where piece n lies in a grid of the given column count; row and column 0 for a grid without
// columns.
constexpr GridPlace PlaceOf(int n, int columns) {
    if (columns <= 0) return {};
    return {(n - 1) / columns, (n - 1) % columns};
}

// Whether piece n of a grid of the given columns and pieces lies on the picture's border: the
// first row, the last row, or the first or last column.
constexpr bool IsBorderNumber(int n, int columns, int count) {
    if (columns <= 0) return false;
    return n < columns || n > count - columns || n % columns < 2;
}
// The same for piece n of a layout.
constexpr bool IsBorderPiece(const BoardLayout& layout, int n) {
    return IsBorderNumber(n, layout.Columns, layout.PieceCount);
}

// "P" followed by n, the name of piece n's strip.
inline std::string StripName(int n) {
    return "P" + std::to_string(n);
}

// The piece table's cell at row, column; nullptr when they lie outside the table.
inline PieceCell* CellAt(PieceTable& cells, int row, int column) {
    if (row < 0 || row >= kMaxGrid || column < 0 || column >= kMaxGrid) return nullptr;
    return &cells[std::size_t(row)][std::size_t(column)];
}

// The cell of piece n in a grid of the given columns; nullptr when n has no cell in the table.
inline PieceCell* FindCell(PieceTable& cells, int columns, int n) {
    if (n < 1 || columns <= 0) return nullptr;
    const GridPlace place = PlaceOf(n, columns);
    return CellAt(cells, place.row, place.column);
}

inline const PieceCell* FindCell(const PieceTable& cells, int columns, int n) {
    return FindCell(const_cast<PieceTable&>(cells), columns, n);
}

// The cell of piece n, a piece of the grid laid out.
inline PieceCell& CellOf(PieceTable& cells, const BoardLayout& layout, int n) {
    const GridPlace place = PlaceOf(n, layout.Columns);
    return cells[std::size_t(place.row)][std::size_t(place.column)];
}
inline const PieceCell& CellOf(const PieceTable& cells, const BoardLayout& layout, int n) {
    const GridPlace place = PlaceOf(n, layout.Columns);
    return cells[std::size_t(place.row)][std::size_t(place.column)];
}

// Where piece n snaps: the board centre plus the offset kept on its strip.
inline Point HomeOf(const BoardLayout& layout, const TPool& pool, int n) {
    return {layout.BoardCentreX + pool.StripOffsetX(n), layout.BoardCentreY + pool.StripOffsetY(n)};
}

// The board rectangle that piece n's current frame covers; empty without its sprite.
inline Rect FrameRectOf(const TPool* pool, int n) {
    const TSprite* s = pool != nullptr ? pool->Sprite(n) : nullptr;
    if (s == nullptr || s->Strip == nullptr) return {};
    const int x = pool->PositionX(n);
    const int y = pool->PositionY(n);
    return {x, y, x + s->Strip->FrameWidth, y + s->Strip->FrameHeight};
}

// Whether piece n lies placed on its home; never while no game's pieces exist.
inline bool IsPlaced(const TPool* pool, int n) {
    return pool != nullptr && pool->Tag(n) == 1;
}
// Marks piece n placed or loose.
inline void SetPlaced(TPool& pool, int n, bool placed) {
    pool.SetTag(n, placed ? 1 : 0);
}

// One piece as the loop over all pieces gives it.
struct PieceRef {
    int number = 0;
    int row = 0;
    int column = 0;
};

// Every piece of the grid in number order, the rows and columns that the table holds:
//     for (const PieceRef piece : AllPieces(layout)) ...
class AllPieces {
  public:
    explicit AllPieces(const BoardLayout& layout)
        : columns_(layout.Columns), rows_(Clip(layout.Rows)), shown_(Clip(layout.Columns)) {}

    class iterator {
      public:
        PieceRef operator*() const { return {PieceNumber(row_, column_, columns_), row_, column_}; }
        iterator& operator++() {
            if (++column_ >= shown_) {
                column_ = 0;
                ++row_;
            }
            return *this;
        }
        bool operator==(const iterator& other) const {
            return row_ == other.row_ && column_ == other.column_;
        }

      private:
        friend class AllPieces;
        iterator(int row, int columns, int shown) : row_(row), columns_(columns), shown_(shown) {}
        int row_ = 0;
        int column_ = 0;
        int columns_ = 0;
        int shown_ = 0;
    };

    iterator begin() const { return {shown_ > 0 ? 0 : rows_, columns_, shown_}; }
    iterator end() const { return {rows_, columns_, shown_}; }

  private:
    static int Clip(int v) { return v < 0 ? 0 : (v > kMaxGrid ? kMaxGrid : v); }
    int columns_;  // numbering uses the grid's own column count
    int rows_;
    int shown_;  // the columns the table holds
};

}  // namespace morcel
