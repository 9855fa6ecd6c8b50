// The game on a high-DPI board: the same puzzle in device pixels, and the lengths measured on
// the board scaled with the pixel ratio.
#include <gtest/gtest.h>

#include <limits>

#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

// A game on a board of 1016 x 650 logical pixels at the given ratio.
struct ScaledGame : GameFixture {
    // The board is given in device pixels. The ratio can only be set once the base is built, so it
    // takes effect for layouts and deals made after construction.
    explicit ScaledGame(int ratio) : GameFixture(1016 * ratio, 650 * ratio) {
        window.devicePixelRatio = ratio;
    }
};

// Lays out each picture at ratios 1 and 2 with every size item and compares the two games: counts
// stay equal, while lengths on the board double.
TEST(PixelRatio, LayoutAtTwoIsTheSameGridOnTwiceTheBoard) {
    struct Picture {
        int w, h;
    };
    for (const Picture p : {Picture{1600, 1200}, Picture{900, 1300}, Picture{1000, 1000},
                            Picture{3000, 500}, Picture{10, 10}}) {
        for (int item = 0; item <= 3; ++item) {
            SCOPED_TRACE(testing::Message() << p.w << " x " << p.h << ", item " << item);
            // Fresh games for each combination keep one layout from influencing the next.
            ScaledGame one(1), two(2);
            one.LayOut(MakeTestPicture(p.w, p.h), item);
            two.LayOut(MakeTestPicture(p.w, p.h), item);
            const Game& a = one.game;
            const Game& b = two.game;
            EXPECT_EQ(b.Layout().Columns, a.Layout().Columns);
            EXPECT_EQ(b.Layout().Rows, a.Layout().Rows);
            EXPECT_EQ(b.Layout().PieceCount, a.Layout().PieceCount);
            EXPECT_EQ(b.Layout().SizeLevel, 2 * a.Layout().SizeLevel);
            EXPECT_EQ(b.Layout().CellSize, 2 * a.Layout().CellSize);
            // Centring an odd picture width rounds down once in either case.
            EXPECT_NEAR(b.Layout().PictureLeft, 2 * a.Layout().PictureLeft, 1);
            EXPECT_NEAR(b.Layout().PictureTop, 2 * a.Layout().PictureTop, 1);
            // The preview keeps its logical place and size.
            EXPECT_NEAR(two.window.previewLeft, one.window.previewLeft, 1);
            EXPECT_NEAR(two.window.previewTop, one.window.previewTop, 1);
            // Unlike the lengths on the board, the preview's size is in logical pixels, so it is
            // equal here and not doubled.
            EXPECT_EQ(two.window.previewWidth, one.window.previewWidth);
            EXPECT_EQ(two.window.previewHeight, one.window.previewHeight);
        }
    }
}

TEST(PixelRatio, AnUnusableRatioCountsAsOne) {
    for (const double r : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        GameFixture f;
        // The ratio is changed after the game exists, so PixelRatio has to judge the window's
        // present value.
        f.window.devicePixelRatio = r;
        EXPECT_EQ(f.game.PixelRatio(), 1.0) << r;
        f.LayOut(MakeTestPicture(1600, 1200));
        // The layout has to cope with the bad ratio too, and still arrive at a usable size level.
        EXPECT_GE(f.game.Layout().SizeLevel, 1) << r;
    }
}

class DealtAtTwoTest : public ::testing::Test {
  protected:
    ScaledGame f{2};
    Game& g = f.game;

    void SetUp() override {
        f.Deal();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the pool
        // and count on 48 pieces.
        ASSERT_NE(g.Table().Pool, nullptr);
        ASSERT_EQ(g.Layout().PieceCount, 48);
    }
};

TEST_F(DealtAtTwoTest, PiecesLandOnTheScaledGrid) {
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n) {
        // Valid positions are 16, 48, 80 and so on: a step of 32 device pixels, starting half a
        // step in.
        EXPECT_EQ((g.Table().Pool->PositionX(n) - 16) % 32, 0) << n;
        EXPECT_EQ((g.Table().Pool->PositionY(n) - 16) % 32, 0) << n;
    }
}

TEST_F(DealtAtTwoTest, SnapDistanceIsInLogicalPixels) {
    AllHome(f);
    struct Case {
        int d;
        bool snaps;
    };
    // 12 logical pixels are 24 on this board.
    for (const Case c : {Case{23, true}, Case{-23, true}, Case{24, false}}) {
        SCOPED_TRACE(c.d);
        // Each round starts with the piece far from its home. The last round also shows that a
        // drag ending out of range leaves the piece loose, although the round before had placed
        // it.
        PutPiece(g, 1, 80, 1140);
        // The limit is exclusive: 23 device pixels are 11.5 logical ones and snap, while 24 are
        // exactly 12 and do not.
        ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1) + c.d, f.HomeY(1)));
        EXPECT_EQ(IsPlaced(g, 1), c.snaps);
    }
}

TEST_F(DealtAtTwoTest, TheFrameIsTwoLogicalPixelsWide) {
    const Bitmap& background = g.Table().Album->Background();
    // A column 40 pixels in from the left crosses the frame's top edge well away from the corner.
    const int x = g.Layout().PictureLeft + 40;
    // From the outside in: two outline pixels, two inside pixels, then the picture's place.
    for (int d = 1; d <= 4; ++d)
        EXPECT_NE(background.Pixel(x, g.Layout().PictureTop - d), f.window.buttonFace) << d;
    // Each of the two lines is one logical pixel, so its two device pixels must match, and the
    // lines must differ from each other.
    EXPECT_EQ(background.Pixel(x, g.Layout().PictureTop - 4),
              background.Pixel(x, g.Layout().PictureTop - 3));
    EXPECT_EQ(background.Pixel(x, g.Layout().PictureTop - 2),
              background.Pixel(x, g.Layout().PictureTop - 1));
    EXPECT_NE(background.Pixel(x, g.Layout().PictureTop - 2),
              background.Pixel(x, g.Layout().PictureTop - 3));
    // The fifth pixel outwards is plain board again, which limits the frame to 4 device pixels.
    EXPECT_EQ(background.Pixel(x, g.Layout().PictureTop - 5), f.window.buttonFace);
}

TEST_F(DealtAtTwoTest, SpreadPiecesKeepClearOfTheFrameAsDrawn) {
    g.EtalerClick();
    // The picture's place grown by 4 device pixels on each side, the frame's width at ratio 2.
    // Growing it by 2 would miss pieces that touch the outline.
    const Rect frame{g.Layout().PictureLeft - 4, g.Layout().PictureTop - 4,
                     g.Layout().PictureLeft + g.Pictures().BoardPicture->Width() + 4,
                     g.Layout().PictureTop + g.Pictures().BoardPicture->Height() + 4};
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        EXPECT_TRUE(IntersectRect(FrameRectOf(g, n), frame).IsEmpty()) << n;
}

}  // namespace
}  // namespace morcel
