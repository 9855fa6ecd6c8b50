// The chronometer's text and its tick.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/tests/FakeWindow.h"
#include "game/tests/GameInternals.h"

namespace morcel {
namespace {

// Sets a start time, moves a fake clock on and checks the text made from the difference. The first
// test asks the game for the text directly; the second runs the tick handler and reads what
// reached the window. The start time must be set before the clock moves, or the difference would
// be zero.
struct ElapsedCase {
    double seconds;
    const char* text;
};

TEST(Chronometer, ElapsedTimeTextDropsZeroHoursAndMinutesAndWholeDays) {
    // Seconds are shown even when zero. 25 h 3 mn 2 s is 90182 s; without its whole day of 86400 s
    // it leaves 3782 s, hence 1 h 3 mn 2 s.
    const ElapsedCase cases[] = {
        {42, " 42 s."},
        {5 * 60 + 12, " 5 mn 12 s."},
        {3600 + 7, " 1 h 7 s."},
        {2 * 3600 + 3 * 60, " 2 h 3 mn 0 s."},
        {3 * 60, " 3 mn 0 s."},
        {25 * 3600 + 3 * 60 + 2, " 1 h 3 mn 2 s."},
        {0, " 0 s."},
        {59.999, " 59 s."},  // milliseconds are cut off, not rounded into the next second
    };
    for (const auto& c : cases) {
        FakeWindow window;
        FakeClock clock;
        Game game(window, clock);
        Internals(game).SetStartTime(clock.now);
        clock.AdvanceSeconds(c.seconds);
        EXPECT_EQ(Internals(game).ElapsedTimeText(), c.text) << c.seconds << " s";
    }
}

TEST(Chronometer, TickShowsTheTimeInPanel7) {
    FakeWindow window;
    FakeClock clock;
    Game game(window, clock);
    Internals(game).SetStartTime(clock.now);
    clock.AdvanceSeconds(12 * 60 + 5);
    game.Timer1Timer();
    EXPECT_EQ(window.timeText, " 12 mn 5 s.");
    EXPECT_EQ(window.timeText, " 12 mn 5 s.");
}

}  // namespace
}  // namespace morcel
