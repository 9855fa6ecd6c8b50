// The game object's window-state setters.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/tests/FakeWindow.h"
#include "game/tests/GameInternals.h"

namespace morcel {
namespace {

// Three setters called through Internals must reach the fake window, whose arrays are indexed by
// the integer value of MenuItem; the caption is also read back from the game's own menu state, so
// model and window cannot drift apart.
TEST(Game, SettersKeepTheModelAndTellTheWindow) {
    FakeWindow window;
    FakeClock clock;
    Game game(window, clock);
    Internals(game).SetMenuCaption(MenuItem::Solution, "&Stop");
    Internals(game).SetMenuEnabled(MenuItem::Quitter, false);
    Internals(game).SetPiecesText("48 pièces");
    EXPECT_EQ(Internals(game).Menu(MenuItem::Solution).caption, "&Stop");
    EXPECT_EQ(window.menuCaption[int(MenuItem::Solution)], "&Stop");
    EXPECT_FALSE(window.menuEnabled[int(MenuItem::Quitter)]);
    EXPECT_EQ(window.piecesText, "48 pièces");
}

}  // namespace
}  // namespace morcel
