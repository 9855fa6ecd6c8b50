// The pieces' vocabulary: numbering, cells outside the table, the loop over all pieces, the
// placed state.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/Pieces.h"
#include "game/tests/GameFixture.h"

namespace morcel {
namespace {

// Checks the mapping between piece numbers and grid cells, its limits, the loop over the grid and
// the placed state. PlaceOf and PieceNumber must undo each other: with 8 columns, piece 48 gives
// 47 / 8 = row 5 and 47 % 8 = column 7. The later tests write the layout's columns and rows
// directly, then expect FindCell and AllPieces to respect both that layout and the table's fixed
// size.
TEST(Pieces, NumbersRunRowByRowFromOne) {
    struct Case {
        int n, columns, row, column;
    };
    for (const Case c : {Case{1, 8, 0, 0}, Case{8, 8, 0, 7}, Case{9, 8, 1, 0}, Case{48, 8, 5, 7},
                         Case{129 * 129, 129, 128, 128}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(PlaceOf(c.n, c.columns), (GridPlace{c.row, c.column}));
        EXPECT_EQ(PieceNumber(c.row, c.column, c.columns), c.n);
    }
    // A grid without columns has every piece at its first cell, and none in the table.
    EXPECT_EQ(PlaceOf(5, 0), (GridPlace{0, 0}));
}

TEST(Pieces, CellsOutsideTheTableAreNotFound) {
    GameFixture f;
    Game& g = f.game;
    Internals(g).Layout().Columns = 100;
    Internals(g).Layout().Rows = 200;
    EXPECT_EQ(FindCell(g, 1), &Internals(g).Table().Pieces[0][0]);
    EXPECT_EQ(FindCell(g, 101), &Internals(g).Table().Pieces[1][0]);
    EXPECT_EQ(FindCell(g, 0), nullptr);
    // Number 12901 is still within the 100 x 200 layout, so the table's own limit has to reject
    // it.
    EXPECT_EQ(FindCell(g, kMaxGrid * 100 + 1), nullptr);  // row 129
    EXPECT_EQ(CellAt(Internals(g).Table().Pieces, 0, kMaxGrid), nullptr);
    EXPECT_EQ(CellAt(Internals(g).Table().Pieces, -1, 0), nullptr);
    // PlaceOf answers the first cell when there are no columns, so FindCell must refuse this case
    // itself instead of returning piece 1's cell.
    Internals(g).Layout().Columns = 0;
    EXPECT_EQ(FindCell(g, 1), nullptr);
}

TEST(Pieces, AllPiecesWalksTheGridInNumberOrder) {
    GameFixture f;
    Game& g = f.game;
    Internals(g).Layout().Columns = 3;
    Internals(g).Layout().Rows = 2;
    std::vector<int> numbers;
    for (const PieceRef piece : AllPieces(g.Layout())) {
        EXPECT_EQ(PlaceOf(piece.number, g.Layout().Columns), (GridPlace{piece.row, piece.column}));
        numbers.push_back(piece.number);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Only the rows and columns that the table holds; an empty grid has no pieces.
    for (const auto& [columns, rows, count] :
         {std::array{200, 1, kMaxGrid}, std::array{1, 300, kMaxGrid}, std::array{0, 5, 0},
          std::array{5, 0, 0}, std::array{-1, 3, 0}}) {
        // A grid of 200 x 1 yields 129 pieces, not 200, because the loop stops at the table's
        // edge.
        Internals(g).Layout().Columns = columns;
        Internals(g).Layout().Rows = rows;
        int seen = 0;
        for (const PieceRef piece : AllPieces(g.Layout())) {
            EXPECT_LT(piece.column, kMaxGrid);
            ++seen;
        }
        EXPECT_EQ(seen, count) << columns << " x " << rows;
    }
}

TEST(Pieces, PlacedFollowsTheSpriteTag) {
    GameFixture f;
    Game& g = f.game;
    // The question must be answerable before a deal, while there is no pool to read a tag from.
    EXPECT_FALSE(IsPlaced(g, 1));  // no pieces yet
    f.Deal();
    EXPECT_FALSE(IsPlaced(g, 1));
    SetPlaced(g, 1, true);
    EXPECT_EQ(g.Table().Pool->Tag(1), 1);
    EXPECT_TRUE(IsPlaced(g, 1));
    SetPlaced(g, 1, false);
    EXPECT_EQ(g.Table().Pool->Tag(1), 0);
    const Point home = HomeOf(g, 5);
    EXPECT_EQ(home.x, g.Layout().BoardCentreX + g.Table().Pool->StripOffsetX(5));
    EXPECT_EQ(home.y, g.Layout().BoardCentreY + g.Table().Pool->StripOffsetY(5));
}

}  // namespace
}  // namespace morcel
