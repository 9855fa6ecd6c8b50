// The help panel's place and size, and the help and About commands during the solution.
#include <gtest/gtest.h>

#include "game/tests/GameFixture.h"

namespace morcel {
namespace {

// Opens and closes the help panel through the game's click handlers and reads the result from the
// fake window. The placing test varies the client width only, on a fresh fixture each time. The
// last test runs a real solution and chooses a command from inside its event processing, so the
// handler runs nested in SolutionClick.
TEST(Help, PanelIsCentredUnderTheMenu) {
    struct Case {
        int clientWidth;
        int left;
    };
    // The left edge is (width - 620) / 2, negative when the window is narrower: 1016 gives 396 / 2
    // = 198, 500 gives -60. For 619, -1 / 2 is cut toward zero, hence 0.
    for (const Case c : {Case{1016, 198}, Case{620, 0}, Case{500, -60}, Case{619, 0}}) {
        GameFixture f;
        f.window.clientWidth = c.clientWidth;
        Internals(f.game).SetHelpLoaded(true);
        f.game.Afficherlaide1Click();
        EXPECT_TRUE(f.window.helpShown);
        EXPECT_TRUE(f.window.helpShown);
        EXPECT_EQ(f.window.helpLeft, c.left) << c.clientWidth;
        EXPECT_EQ(f.window.helpTop, 24);
        EXPECT_EQ(f.window.helpWidth, 620);
        EXPECT_EQ(f.window.helpHeight, 460);
        f.game.BitBtn3Click();
        EXPECT_FALSE(f.window.helpShown);
        EXPECT_FALSE(f.window.helpShown);
    }
}

TEST(Help, NothingWithoutAHelpFile) {
    GameFixture f;
    Internals(f.game).SetHelpLoaded(false);
    f.game.Afficherlaide1Click();
    EXPECT_FALSE(f.window.helpShown);
    EXPECT_FALSE(f.window.helpShown);
}

// Chosen from the menu while the solution runs (the menu runs inside its event processing).
TEST(Help, HelpAndAboutStopTheSolutionFirst) {
    for (const bool about : {false, true}) {
        SCOPED_TRACE(about ? "about" : "help");
        GameFixture f;
        f.Deal(800, 600);
        Game& g = f.game;
        Internals(g).SetHelpLoaded(true);
        g.Options().Rules.SolutionSpeed = 0;
        // Starts true so that the test fails if the callback never gets to its third call.
        bool solvingWhenShown = true;
        int calls = 0;
        f.window.onProcessMessages = [&] {
            // Only the third call chooses the command; later calls return at once, so it is chosen
            // once.
            if (++calls != 3) return;
            if (about) {
                g.Apropos1Click();
            } else {
                g.Afficherlaide1Click();
            }
            solvingWhenShown = g.Solving();
        };
        g.SolutionClick();
        EXPECT_FALSE(solvingWhenShown);
        EXPECT_FALSE(g.Solving());
        EXPECT_EQ(Internals(g).Menu(MenuItem::Solution).caption, "&Solution");
        EXPECT_TRUE(Internals(g).Menu(MenuItem::Quitter).enabled);
        // Fewer pieces placed than the picture has: the solution was cut short, not run to its
        // end.
        EXPECT_LT(Internals(g).AutoPlacedCount(), g.Layout().PieceCount);
        EXPECT_EQ(f.window.aboutShown, about ? 1 : 0);
        EXPECT_EQ(f.window.helpShown, !about);
    }
}

}  // namespace
}  // namespace morcel
