// Board layout from picture, board and level; the side codes of a new grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "game/PieceDetail.h"
#include "game/tests/GameFixture.h"
#include "platform/PlatformRandom.h"

namespace morcel {
namespace {

struct LayoutCase {
    // The label shown when a case fails.
    const char* what;
    int boardW, boardH, screenW;
    int pictureW, pictureH;
    // The selected size, from 0 (Difficile) to 3 (Facile), or -1 for none.
    int pieceSize;
    // The expected results start here. On a screen up to 800 wide the level is the selected size
    // plus 2, and on a wider one plus 3, so size 2 gives 4 at 800 and 5 at 801. A selection of -1
    // gives the same level as 0.
    int level, columns, rows;
    // May be negative: a panorama of 15 columns at level 5 is 15 * 75 - 40 = 1085 wide, and on a
    // board 1016 wide it starts at 508 - 542 = -34.
    int pictureLeft, pictureTop;
};

TEST(ComputeLayout, FitsThePictureAndSizesTheGrid) {
    const LayoutCase cases[] = {
        {"landscape, Normal", 1016, 650, 1280, 1600, 1200, 2, 5, 8, 6, 228, 120},
        {"panorama wider than the board", 1016, 650, 1280, 3000, 500, 2, 5, 15, 4, -34, 195},
        {"tiny picture", 1016, 650, 1280, 10, 10, 2, 5, 3, 3, 416, 233},
        {"square picture: portrait height", 1016, 650, 1280, 1000, 1000, 2, 5, 8, 8, 228, 45},
        {"screen 800: levels 2 to 5", 1016, 650, 800, 1600, 1200, 2, 4, 11, 9, 194, 71},
        {"screen 801: levels 3 to 6", 1016, 650, 801, 1600, 1200, 2, 5, 8, 6, 228, 120},
        {"Difficile on a narrow screen", 1016, 650, 800, 1600, 1200, 0, 2, 25, 19, 141, 48},
        {"Facile on a wide screen", 1016, 650, 1280, 1600, 1200, 3, 6, 6, 5, 262, 124},
        {"board too small for the fit", 200, 100, 1280, 1600, 1200, 2, 5, 3, 3, 8, -42},
        {"no item selected counts as Difficile", 1016, 650, 1280, 1600, 1200, -1, 3, 16, 12, 160,
         67},
        {"grid never outgrows the table", 6000, 300, 1280, 12000, 50, 0, 3, 128, 3, 132, 95},
    };
    for (const LayoutCase& t : cases) {
        SCOPED_TRACE(t.what);
        GameFixture f(t.boardW, t.boardH, t.screenW);
        Internals(f.game).SetSourcePicture(MakeTestPicture(t.pictureW, t.pictureH));
        f.game.Options().Form2.PieceSize = t.pieceSize;
        Internals(f.game).SetPhase(Phase::Preview);
        Internals(f.game).ComputeLayout();

        Game& g = f.game;
        EXPECT_EQ(g.Layout().SizeLevel, t.level);
        EXPECT_EQ(g.Layout().CellSize, 15 * t.level);
        EXPECT_EQ(g.Layout().TabSize, 4 * t.level);
        EXPECT_EQ(g.Layout().Columns, t.columns);
        EXPECT_EQ(g.Layout().Rows, t.rows);
        EXPECT_EQ(g.Layout().PieceCount, t.columns * t.rows);
        EXPECT_EQ(g.Table().TopLayer, g.Layout().PieceCount);
        const Rect expected{0, 0, t.columns * g.Layout().CellSize - 2 * g.Layout().TabSize,
                            t.rows * g.Layout().CellSize - 2 * g.Layout().TabSize};
        EXPECT_EQ(g.Layout().PictureRect, expected);
        ASSERT_TRUE(g.Pictures().BoardPicture);
        EXPECT_EQ(g.Pictures().BoardPicture->Width(), expected.right);
        EXPECT_EQ(g.Pictures().BoardPicture->Height(), expected.bottom);
        EXPECT_EQ(g.Layout().BoardCentreX, t.boardW / 2);
        EXPECT_EQ(g.Layout().BoardCentreY, t.boardH / 2);
        EXPECT_EQ(g.Layout().PictureLeft, t.pictureLeft);
        EXPECT_EQ(g.Layout().PictureTop, t.pictureTop);
        EXPECT_EQ(f.window.piecesText, std::to_string(g.Layout().PieceCount) + " pièces");
        // The picture is stretched over the whole of BoardPicture: its red and green
        // gradients run from one corner to the other.
        const auto near = [&t](TColor a, TColor b) {
            const int dr = std::abs(int(a & 0xFF) - int(b & 0xFF));
            const int dg = std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF));
            return dr <= 4 + 400 / t.pictureW && dg <= 4 + 400 / t.pictureH;
        };
        const Bitmap& bp = *g.Pictures().BoardPicture;
        const Bitmap& sp = *g.Pictures().SourcePicture;
        EXPECT_TRUE(near(bp.Pixel(0, 0), sp.Pixel(0, 0)));
        EXPECT_TRUE(near(bp.Pixel(bp.Width() - 1, bp.Height() - 1),
                         sp.Pixel(sp.Width() - 1, sp.Height() - 1)));
        EXPECT_TRUE(near(bp.Pixel(bp.Width() / 2, bp.Height() / 2),
                         sp.Pixel(sp.Width() / 2, sp.Height() / 2)));
    }
}

TEST(ComputeLayout, WorkedExampleGivesThePanelText) {
    GameFixture f;
    f.LayOut(MakeTestPicture(1600, 1200));
    // Level 5 has cells of 75 and tabs of 20: 8 * 75 - 40 = 560 wide and 6 * 75 - 40 = 410 high,
    // with 8 * 6 = 48 pieces.
    EXPECT_EQ(f.game.Layout().PictureRect, (Rect{0, 0, 560, 410}));
    EXPECT_EQ(f.window.piecesText, "48 pièces");
}

TEST(ComputeLayout, DoesNothingWithoutAChosenPicture) {
    GameFixture f;
    Internals(f.game).SetSourcePicture(nullptr);
    // Compared by address, which shows that the board picture was not replaced, even by one that
    // looks the same.
    Bitmap* before = f.game.Pictures().BoardPicture.get();
    Internals(f.game).ComputeLayout();
    EXPECT_EQ(f.game.Pictures().BoardPicture.get(), before);
    EXPECT_EQ(f.game.Layout().SizeLevel, 0);
    EXPECT_EQ(f.game.Layout().Columns, 0);
    EXPECT_EQ(f.game.Layout().Rows, 0);
    EXPECT_EQ(f.game.Layout().PieceCount, 0);
    EXPECT_EQ(f.game.Layout().PictureLeft, 0);
    EXPECT_EQ(f.game.Layout().PictureRect, Rect{});
    EXPECT_EQ(f.window.piecesText, "");
}

TEST(ComputeLayout, PictureWithoutPixelsGetsTheSmallestGrid) {
    GameFixture f(200, 100);
    // With a width and height of 0 there is no shape to fit, and the layout has to fall back on
    // the least grid of 3 by 3 without dividing by zero.
    Internals(f.game).SetSourcePicture(std::make_unique<Bitmap>(0, 0));
    Internals(f.game).SetPhase(Phase::Preview);
    Internals(f.game).ComputeLayout();
    EXPECT_EQ(f.game.Layout().Columns, 3);
    EXPECT_EQ(f.game.Layout().Rows, 3);
}

// A chosen piece count: the grid closest to it for the picture's shape, the largest level whose
// table fits the board (else the smallest), the table the picture with room for every piece.
// The rule before finer levels, by which earlier games were saved.
TEST(CountLayout, GivesTheClosestGridForEachShape) {
    struct Case {
        const char* what;
        int ownW, ownH, boardW, boardH;
        double ratio;
        int asked;
        int level, columns, rows;
    };
    const Case cases[] = {
        {"landscape photo, 24", 8000, 6000, 1920, 1000, 1.0, 24, 8, 6, 4},
        {"landscape photo, 540", 8000, 6000, 1920, 1000, 1.0, 540, 2, 27, 20},
        {"landscape photo, 2000", 8000, 6000, 1920, 1000, 1.0, 2000, 2, 51, 39},
        {"landscape photo, 5000", 8000, 6000, 1920, 1000, 1.0, 5000, 2, 82, 61},
        {"portrait, 300", 3000, 4000, 1016, 650, 1.0, 300, 2, 15, 20},
        {"panorama, 100", 4000, 600, 1016, 650, 1.0, 100, 2, 24, 4},
        {"small picture offers fewer", 200, 150, 1016, 650, 1.0, 5000, 2, 7, 5},
        {"ratio 2: cells of 2 logical pixels a unit", 4000, 3000, 2032, 1300, 2.0, 500, 4, 26, 19},
        {"tiny picture: the smallest grid", 10, 10, 1016, 650, 1.0, 12, 2, 3, 3},
        {"below the least count reads as 12", 1600, 1200, 1016, 650, 1.0, 3, 6, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FitRequest q{c.ownW,
                           c.ownH,
                           c.boardW,
                           c.boardH,
                           kChosenCountItem,
                           1280,
                           c.ratio,
                           c.asked,
                           /*finerLevels=*/false};
        const BoardLayout l = ChooseLayout(q);
        EXPECT_EQ(l.SizeLevel, c.level);
        EXPECT_EQ(l.Columns, c.columns);
        EXPECT_EQ(l.Rows, c.rows);
        EXPECT_EQ(l.PieceCount, c.columns * c.rows);
        EXPECT_LE(l.PieceCount, kMaxChosenCount);
        EXPECT_EQ(l.CellSize, 15 * l.SizeLevel);
        EXPECT_EQ(l.TabSize, 4 * l.SizeLevel);
        const int pw = l.Columns * l.CellSize - 2 * l.TabSize;
        const int ph = l.Rows * l.CellSize - 2 * l.TabSize;
        EXPECT_EQ(l.PictureRect, (Rect{0, 0, pw, ph}));
        // Never enlarged past the ratio, unless three cells a side need it.
        if (c.ownW >= 100) {
            EXPECT_LE(pw, c.ownW * c.ratio);
            EXPECT_LE(ph, c.ownH * c.ratio);
        }
        // The shape kept within a cell.
        EXPECT_LE(std::abs(pw - double(ph) * c.ownW / c.ownH), l.CellSize);
        // The table at least the board, the picture at its centre with room on every side for
        // a slot of the largest piece.
        EXPECT_GE(l.TableWidth, c.boardW);
        EXPECT_GE(l.TableHeight, c.boardH);
        EXPECT_EQ(l.BoardCentreX, l.TableWidth / 2);
        EXPECT_EQ(l.BoardCentreY, l.TableHeight / 2);
        EXPECT_EQ(l.PictureLeft, l.BoardCentreX - pw / 2);
        EXPECT_EQ(l.PictureTop, l.BoardCentreY - ph / 2);
        const int side = PieceSlotSide(l.SizeLevel);
        EXPECT_GE(l.PictureLeft, side);
        EXPECT_GE(l.PictureTop, side);
        EXPECT_GE(l.TableWidth - l.PictureLeft - pw, side);
        EXPECT_GE(l.TableHeight - l.PictureTop - ph, side);
        // What the game saves is found again on the saved table under any window.
        FitRequest elsewhere = q;
        elsewhere.boardWidth = 800;
        elsewhere.boardHeight = 500;
        elsewhere.ratio = 1.0;
        elsewhere.screenWidth = 640;
        const std::optional<BoardLayout> found = SavedTableLayout(elsewhere, l);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, l);
    }
}

// At a high pixel ratio every piece is larger: a count whose table would take too much memory
// offers fewer pieces, the most that fit.
// The grid closest to the largest count may hold a few pieces more (115 x 87 for a 4:3
// photo): the dialog's maximum is never passed.
TEST(CountLayout, NeverMorePiecesThanTheDialogOffers) {
    const int shapes[][2] = {{8000, 6000}, {6000, 4000}, {7000, 5000}, {4000, 3000}};
    for (const auto& shape : shapes) {
        FitRequest q{shape[0], shape[1], 7680, 4320, kChosenCountItem, 7680, 1.0, kMaxChosenCount};
        q.finerLevels = true;
        const BoardLayout l = ChooseLayout(q);
        EXPECT_LE(l.PieceCount, kMaxChosenCount) << shape[0] << " x " << shape[1];
        EXPECT_GT(l.PieceCount, kMaxChosenCount * 9 / 10) << shape[0] << " x " << shape[1];
    }
}

TEST(CountLayout, ATableTooLargeOffersFewerPieces) {
    for (const double ratio : {3.0, 4.0}) {
        SCOPED_TRACE(ratio);
        const FitRequest q{8000,
                           6000,
                           DeviceLength(1016, ratio),
                           DeviceLength(650, ratio),
                           kChosenCountItem,
                           1280,
                           ratio,
                           5000,
                           /*finerLevels=*/false};
        const BoardLayout l = CountLayout(q);
        EXPECT_LE(std::int64_t(l.TableWidth) * l.TableHeight, kMaxCountTablePixels);
        EXPECT_LT(l.PieceCount, 5000);
        EXPECT_GT(l.PieceCount, 300);
        EXPECT_EQ(l.SizeLevel, DeviceLength(2, ratio));
    }
}

// Where no level from two logical pixels fits the board, a chosen count takes finer units and
// its pieces the photo's own detail, up to the budget: from a 48 MP photo, about 155, 110, 69
// and 49 pixels a cell for 1,000, 2,000, 5,000 and 10,000 pieces. Counts whose table fits the
// board keep their layout, and a game saved by the earlier rule is found again as it was.
TEST(CountLayout, FinerLevelsAndTheDetailBudget) {
    struct Case {
        int ownW, ownH, asked;
        int level;
        double detailCell;  // cell size times the detail's scale, 0: no detail
    };
    const Case cases[] = {
        {8000, 6000, 24, 8, 200},    {8000, 6000, 1000, 1, 155}, {8000, 6000, 2000, 1, 110},
        {8000, 6000, 5000, 1, 69},   {8000, 6000, 10000, 1, 49}, {6000, 4000, 2035, 1, 109},
        {1600, 1200, 1000, 1, 43.5}, {800, 600, 2000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownW << " x " << c.ownH << ", " << c.asked);
        FitRequest q{c.ownW, c.ownH, 1920, 1000, kChosenCountItem, 1280, 1.0, c.asked};
        const BoardLayout l = ChooseLayout(q);
        EXPECT_EQ(l.SizeLevel, c.level);
        EXPECT_NEAR(l.PieceCount, c.asked, c.asked / 20 + 2);
        EXPECT_LE(l.Columns, kMaxSavedGrid);
        EXPECT_LE(l.Rows, kMaxSavedGrid);
        EXPECT_LE(std::int64_t(l.TableWidth) * l.TableHeight, kMaxCountTablePixels);
        const double scale = DetailScale(l, c.ownW, c.ownH);
        if (c.detailCell == 0) {
            EXPECT_LT(scale, 1.1);
        } else {
            EXPECT_NEAR(scale * l.CellSize, c.detailCell, c.detailCell * 0.05);
        }
        // Never more than the photo's own pixels, nor than the budget.
        EXPECT_LE(l.PictureRect.Width() * scale, c.ownW + 1e-6);
        EXPECT_LE(double(l.PictureRect.Width()) * l.PictureRect.Height() * scale * scale,
                  double(kMaxDetailPixels) * 1.0001);

        FitRequest before = q;
        before.finerLevels = false;
        const BoardLayout earlier = ChooseLayout(before);
        if (l.SizeLevel >= 2) {
            EXPECT_EQ(earlier, l);
        }
        FitRequest elsewhere = q;
        elsewhere.boardWidth = 800;
        elsewhere.boardHeight = 500;
        for (const BoardLayout& saved : {l, earlier}) {
            const std::optional<BoardLayout> found = SavedTableLayout(elsewhere, saved);
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, saved);
        }
    }
}

// The four sizes are found again from the saved table too, whatever the window is now.
TEST(SavedTableLayout, FindsTheFourSizesOfAnyScreen) {
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const int item : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << ratio << " item " << item);
            const FitRequest q{
                1600, 1200, DeviceLength(1016, ratio), DeviceLength(650, ratio), item, 1280, ratio};
            const BoardLayout saved = FitLayout(q);
            // Same picture and size item, but another window and a ratio of 1, so a plain refit
            // could give another grid.
            FitRequest now = q;
            now.boardWidth = 1920;
            now.boardHeight = 1080;
            now.ratio = 1.0;
            EXPECT_EQ(SavedTableLayout(now, saved), saved);
            // Another picture's shape does not give it.
            now.ownWidth = 1200;
            now.ownHeight = 1600;
            EXPECT_FALSE(SavedTableLayout(now, saved).has_value());
        }
    }
}

// Checks the invariants of the piece table for the current grid.
void ExpectSideCodesValid(const Game& g) {
    // Walks the whole table, not just the grid in use. A failed assertion leaves only this
    // function, so the caller goes on with its next grid.
    for (int r = 0; r < kMaxGrid; ++r) {
        for (int c = 0; c < kMaxGrid; ++c) {
            const PieceCell& p = Internals(g).Table().Pieces[r][c];
            const bool used = r < g.Layout().Rows && c < g.Layout().Columns;
            if (!used) {
                // Cells outside the grid must be blank, or an earlier, larger grid would show
                // through.
                ASSERT_EQ(p, PieceCell{}) << r << "," << c;
                continue;
            }
            // Code 0 is a flat side and belongs to the border alone. Inner sides have code 1 or 2.
            ASSERT_EQ(p.TopSide == 0, r == 0) << r << "," << c;
            ASSERT_EQ(p.BottomSide == 0, r == g.Layout().Rows - 1) << r << "," << c;
            ASSERT_EQ(p.LeftSide == 0, c == 0) << r << "," << c;
            ASSERT_EQ(p.RightSide == 0, c == g.Layout().Columns - 1) << r << "," << c;
            ASSERT_LE(p.TopSide, 2);
            ASSERT_LE(p.BottomSide, 2);
            ASSERT_LE(p.LeftSide, 2);
            ASSERT_LE(p.RightSide, 2);
            if (r > 0) {
                // Two neighbours store the same code for the edge they share. Changing one without
                // the other would leave two pieces that do not fit.
                ASSERT_EQ(p.TopSide, Internals(g).Table().Pieces[r - 1][c].BottomSide);
            }
            if (c > 0) {
                ASSERT_EQ(p.LeftSide, Internals(g).Table().Pieces[r][c - 1].RightSide);
            }
            ASSERT_EQ(p.StartX, 0);
            ASSERT_EQ(p.StartRotation, 0);
            ASSERT_EQ(p.SavedPlaced, 0);
        }
    }
}

TEST(NewSideCodes, KeepsTheTableInvariantsAndClearsEverything) {
    GameFixture f;
    // Leftovers of a bigger earlier grid must go.
    for (auto& row : Internals(f.game).Table().Pieces) {
        // Filled with values other than 0, so that anything not cleared is noticed.
        for (auto& cell : row) cell = {2, 2, 2, 2, 5, 6, 3, 3, 1};
    }
    // Rows, then columns. The order matters: 1 by 1 follows 6 by 8, and 2 by 5 follows 128 by 128,
    // so the smaller grid must clear what the larger one left behind.
    const int grids[][2] = {{3, 3}, {6, 8}, {1, 1}, {128, 128}, {2, 5}};
    for (const auto& grid : grids) {
        SCOPED_TRACE(std::to_string(grid[0]) + " x " + std::to_string(grid[1]));
        Internals(f.game).Layout().Rows = grid[0];
        Internals(f.game).Layout().Columns = grid[1];
        Internals(f.game).NewSideCodes();
        ExpectSideCodesValid(f.game);
    }
}

// Fixes the order of the random draws. The codes are made once from seed 77, then the same seed is
// replayed by hand and both sequences are compared.
TEST(NewSideCodes, DrawsTopThenLeftFromThePlatformGenerator) {
    GameFixture f;
    Internals(f.game).Layout().Rows = 3;
    Internals(f.game).Layout().Columns = 3;
    // Taken before the codes are made, to show that the other generator's position does not move.
    const int cursor = RandomCursor;
    RandSeed(77);
    Internals(f.game).NewSideCodes();
    EXPECT_EQ(RandomCursor, cursor);  // the engine's table is not used

    RandSeed(77);
    std::vector<int> draws;
    // A draw of 0 stands for code 1 and a draw of 1 for code 2.
    for (int i = 0; i < 12; ++i) draws.push_back(RandomBelow(2) == 0 ? 1 : 2);
    std::vector<int> seen;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cells are read row by row, the top side before the left. The first row has no top
            // draw and the first column no left one, so the draws go to the left of (0,1), the
            // left of (0,2), the top of (1,0), then the top and left of (1,1).
            if (r > 0) seen.push_back(Internals(f.game).Table().Pieces[r][c].TopSide);
            if (c > 0) seen.push_back(Internals(f.game).Table().Pieces[r][c].LeftSide);
        }
    }
    EXPECT_EQ(seen, draws);  // 12 inner edges: 6 vertical, 6 horizontal

    // Only the centre piece of a 3 x 3 grid has four curved sides.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const PieceCell& p = Internals(f.game).Table().Pieces[r][c];
            const int flat =
                (p.LeftSide == 0) + (p.TopSide == 0) + (p.RightSide == 0) + (p.BottomSide == 0);
            // Counts the borders a cell touches: 2 for a corner, 1 for the middle of a side, 0 for
            // the centre.
            const int borders = (r == 0) + (r == 2) + (c == 0) + (c == 2);
            EXPECT_EQ(flat, borders) << r << "," << c;
        }
    }
}

TEST(NewSideCodes, BothCodesOccur) {
    GameFixture f;
    Internals(f.game).Layout().Rows = 20;
    Internals(f.game).Layout().Columns = 20;
    Internals(f.game).NewSideCodes();
    int ones = 0, twos = 0;
    for (int r = 0; r < 20; ++r) {
        // Starts at column 1 because the left side of column 0 is flat. That leaves 20 * 19 = 380
        // sides.
        for (int c = 1; c < 20; ++c) {
            ones += Internals(f.game).Table().Pieces[r][c].LeftSide == 1;
            twos += Internals(f.game).Table().Pieces[r][c].LeftSide == 2;
        }
    }
    // About 190 of each code are expected. The test sets no seed itself, so the limit is kept far
    // enough below that chance will not fail it.
    EXPECT_GT(ones, 100);  // 380 fair draws
    EXPECT_GT(twos, 100);
}

}  // namespace
}  // namespace morcel
