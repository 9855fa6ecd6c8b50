// The picture preview: its normal and reduced places, the command that shows and hides it and
// the click that switches its size.
#include <gtest/gtest.h>

#include "game/tests/GameFixture.h"

namespace morcel {
namespace {

// Lays out a picture without dealing it. The thumbnail size is fixed at 136 x 102, so
// ExpectReduced can use plain numbers: two pixels are added on each side, giving 140 x 106 at (2,
// 2).
struct PreviewGame : GameFixture {
    explicit PreviewGame(int w = 800, int h = 600) {
        LayOut(MakeTestPicture(w, h));
        game.Form3().ThumbWidth = 136;
        game.Form3().ThumbHeight = 102;
    }
    void ExpectNormal() {
        const Game& g = game;
        EXPECT_EQ(window.previewLeft, g.Layout().PictureLeft - 1);
        EXPECT_EQ(window.previewTop, g.Layout().PictureTop + 1);
        EXPECT_EQ(window.previewWidth, g.Pictures().BoardPicture->Width() + 2);
        EXPECT_EQ(window.previewHeight, g.Pictures().BoardPicture->Height() + 2);
        // PreviewBounds must agree with the four numbers sent to the window, with right and bottom
        // computed as left + width and top + height.
        EXPECT_EQ(
            Internals(game).PreviewBounds(),
            (Rect{window.previewLeft, window.previewTop, window.previewLeft + window.previewWidth,
                  window.previewTop + window.previewHeight}));
    }
    void ExpectReduced() {
        EXPECT_EQ(window.previewLeft, 2);
        EXPECT_EQ(window.previewTop, 2);
        EXPECT_EQ(window.previewWidth, 140);
        EXPECT_EQ(window.previewHeight, 106);
        EXPECT_TRUE(game.PreviewStretched());
    }
};

TEST(Preview, CommandShowsTheChosenSizeAndClicksSwitchIt) {
    PreviewGame p;
    Game& g = p.game;
    // A picture starting left of 9 keeps the preview at its normal place, as the next test shows,
    // so the clicks below would switch nothing.
    ASSERT_GE(g.Layout().PictureLeft, 9);
    // Display 1 makes the command open the reduced preview; 0, set further down, makes it open the
    // normal one.
    g.Options().Form4.PictureDisplay = 1;

    const int repaints = p.window.previewRepaints;
    g.VoirImageClick();
    p.ExpectReduced();
    EXPECT_TRUE(p.window.previewVisible);
    EXPECT_TRUE(p.window.previewVisible);
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Cacher l'image");
    EXPECT_GT(p.window.previewRepaints, repaints);

    g.Paintbox2Click();
    p.ExpectNormal();
    EXPECT_FALSE(g.PreviewStretched());
    g.Paintbox2Click();
    p.ExpectReduced();
    EXPECT_TRUE(p.window.previewVisible);  // clicks change neither visibility nor caption
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Cacher l'image");

    g.VoirImageClick();
    EXPECT_FALSE(p.window.previewVisible);
    EXPECT_FALSE(p.window.previewVisible);
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Voir l'image");

    g.Options().Form4.PictureDisplay = 0;
    g.VoirImageClick();
    p.ExpectNormal();
    EXPECT_TRUE(p.window.previewVisible);
}

TEST(Preview, PictureNearTheLeftEdgeStaysNormalAndPaintsStretched) {
    PreviewGame p(3000, 400);  // fills the board's width
    Game& g = p.game;
    ASSERT_LT(g.Layout().PictureLeft, 9);
    // Place and stretching are separate here: the bounds stay normal while PreviewStretched is
    // true, and a click does not move them either.
    Internals(g).PlacePreview(false);
    p.ExpectNormal();
    EXPECT_TRUE(g.PreviewStretched());
    g.Paintbox2Click();
    p.ExpectNormal();
}

}  // namespace
}  // namespace morcel
