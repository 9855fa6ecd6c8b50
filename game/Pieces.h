// The pieces' vocabulary: how a piece's number, its cell in the grid, its home on the board
// and its placed state relate.
//
// Piece n, numbered from 1 row by row, is the cell at row (n - 1) / Columns and column
// (n - 1) % Columns; the same n is its sprite in the pool and its strip "P" followed by n.
// A piece is placed while its sprite's tag is 1.
#pragma once

#include <cstddef>

#include "game/Game.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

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

// The piece table's cell at row, column; nullptr when they lie outside the table.
inline PieceCell* CellAt(Game& game, int row, int column) {
    if (row < 0 || row >= kMaxGrid || column < 0 || column >= kMaxGrid) return nullptr;
    return &game.Pieces[std::size_t(row)][std::size_t(column)];
}

// The cell of piece n; nullptr when n has no cell in the table.
inline PieceCell* FindCell(Game& game, int n) {
    if (n < 1 || game.Columns <= 0) return nullptr;
    const GridPlace place = PlaceOf(n, game.Columns);
    return CellAt(game, place.row, place.column);
}

// The cell of piece n, a piece of the current grid.
inline PieceCell& CellOf(Game& game, int n) {
    const GridPlace place = PlaceOf(n, game.Columns);
    return game.Pieces[std::size_t(place.row)][std::size_t(place.column)];
}
inline const PieceCell& CellOf(const Game& game, int n) {
    const GridPlace place = PlaceOf(n, game.Columns);
    return game.Pieces[std::size_t(place.row)][std::size_t(place.column)];
}

// Where piece n snaps: the board centre plus the offset kept on its strip. Needs the pool.
inline Point HomeOf(const Game& game, int n) {
    return {game.BoardCentreX + game.Pool->StripOffsetX(n),
            game.BoardCentreY + game.Pool->StripOffsetY(n)};
}

// The board rectangle that piece n's current frame covers; empty without its sprite.
inline Rect FrameRectOf(const Game& game, int n) {
    const TSprite* s = game.Pool != nullptr ? game.Pool->Sprite(n) : nullptr;
    if (s == nullptr || s->Strip == nullptr) return {};
    const int x = game.Pool->PositionX(n);
    const int y = game.Pool->PositionY(n);
    return {x, y, x + s->Strip->FrameWidth, y + s->Strip->FrameHeight};
}

// Whether piece n lies placed on its home; never while no game's pieces exist.
inline bool IsPlaced(const Game& game, int n) {
    return game.Pool != nullptr && game.Pool->Tag(n) == 1;
}
// Marks piece n placed or loose. Needs the pool.
inline void SetPlaced(Game& game, int n, bool placed) {
    game.Pool->SetTag(n, placed ? 1 : 0);
}

// One piece as the loop over all pieces gives it.
struct PieceRef {
    int number = 0;
    int row = 0;
    int column = 0;
};

// Every piece of the grid in number order, the rows and columns that the table holds:
//     for (const PieceRef piece : AllPieces(game)) ...
class AllPieces {
  public:
    explicit AllPieces(const Game& game)
        : columns_(game.Columns), rows_(Clip(game.Rows)), shown_(Clip(game.Columns)) {}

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
