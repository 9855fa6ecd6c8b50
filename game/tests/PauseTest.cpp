// The pause: the chronometer stops and no piece moves until a key or a click; "Pause
// automatique" pauses a minimized window and stops the clock under the help and the dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tests/PlayHelpers.h"
#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

// Every piece's place, turn and placed mark.
std::vector<int> PiecesOf(const Game& g) {
    std::vector<int> out;
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        out.insert(out.end(), {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n),
                               CellOf(g, n).Rotation, int(IsPlaced(g, n))});
    return out;
}

class PauseTest : public DealtGameTest {};

TEST_F(PauseTest, PauseStopsTheChronometerAndBlocksMoves) {
    g.Options().Rules.SolutionSpeed = 3;
    ASSERT_TRUE(DragPieceTo(g, 1, 300, 400));
    f.clock.AdvanceSeconds(10);
    const bool solutionBefore = Internals(g).Menu(MenuItem::Solution).enabled;
    g.PauseClick();
    ASSERT_TRUE(g.Paused());
    EXPECT_TRUE(f.window.pauseCovered);
    EXPECT_FALSE(f.window.timerEnabled);
    for (MenuItem item : {MenuItem::Recommencer, MenuItem::Solution, MenuItem::Etaler,
                          MenuItem::Annuler, MenuItem::Retablir, MenuItem::Options})
        EXPECT_FALSE(f.window.menuEnabled[int(item)]) << int(item);
    f.clock.AdvanceSeconds(600);
    EXPECT_EQ(Internals(g).ElapsedTimeText(), " 10 s.");

    // No command moves a piece.
    const std::vector<int> before = PiecesOf(g);
    g.RecommencerClick();
    g.EtalerClick();
    g.SolutionClick();
    g.AnnulerClick();
    g.AssemblerClick();
    EXPECT_EQ(PiecesOf(g), before);
    EXPECT_FALSE(g.Solving());
    EXPECT_TRUE(g.Paused());

    // A click only ends the pause: it picks no piece.
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p.has_value());
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    EXPECT_FALSE(g.Paused());
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_FALSE(f.window.pauseCovered);
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(f.window.menuEnabled[int(MenuItem::Solution)], solutionBefore);
    EXPECT_TRUE(f.window.menuEnabled[int(MenuItem::Recommencer)]);
    EXPECT_TRUE(f.window.menuEnabled[int(MenuItem::Annuler)]);
    f.clock.AdvanceSeconds(5);
    EXPECT_EQ(Internals(g).ElapsedTimeText(), " 15 s.");

    // The menu command (P) pauses and goes on alike; a game not in play does not pause.
    g.PauseClick();
    g.PauseClick();
    EXPECT_FALSE(g.Paused());
    Internals(g).SetSolving(true);
    g.PauseClick();
    EXPECT_FALSE(g.Paused());
    Internals(g).SetSolving(false);
}

TEST(Pause, QuitDuringAPauseSavesTheTimePlayed) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    ShellGame s;
    s.NewGame("chat.bmp");
    s.clock.AdvanceSeconds(2 * 60 + 30);
    s.game.PauseClick();
    s.clock.AdvanceSeconds(3600);
    s.game.QuitterClick();
    ASSERT_TRUE(s.window.closed);
    const SavedGame saved = SavedGame::Parse(ReadFileText(folder / "Morcel.ini"));
    ASSERT_TRUE(saved.elapsed.has_value());
    EXPECT_EQ(*saved.elapsed, (SavedTime{0, 2, 30}));
}

// With the option on, a minimized window pauses and the help panel and the dialogs stop the
// clock; off, the chronometer runs as it always did.
TEST_F(PauseTest, AutomaticPauseOnlyWhenChosen) {
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "Pause automatique" : "without it");
        GameFixture local;
        Game& game = local.game;
        local.Deal();
        game.Options().Form4.AutoPause = automatic;
        Internals(game).SetHelpLoaded(true);

        game.FormMinimized(true);
        EXPECT_EQ(game.Paused(), automatic);
        local.clock.AdvanceSeconds(40);
        game.FormMinimized(false);
        EXPECT_EQ(game.Paused(), automatic);  // a pause ends with a key or a click only
        if (game.Paused()) game.PauseClick();
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 0 s." : " 40 s.");

        game.Afficherlaide1Click();
        local.clock.AdvanceSeconds(20);
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 0 s." : " 1 mn 0 s.");
        game.BitBtn3Click();
        local.clock.AdvanceSeconds(1);
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 1 s." : " 1 mn 1 s.");

        local.window.onOptions = [&] {
            local.clock.AdvanceSeconds(30);
            return ModalResult::Cancel;
        };
        game.OptionsClick();
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 1 s." : " 1 mn 31 s.");
        EXPECT_FALSE(game.Paused());

        // A pause ended under the help panel leaves the chronometer shown, held by the help.
        game.Afficherlaide1Click();
        game.PauseClick();
        local.clock.AdvanceSeconds(5);
        game.PauseClick();
        EXPECT_TRUE(local.window.timerEnabled);
        game.BitBtn3Click();
        local.clock.AdvanceSeconds(2);
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 3 s." : " 1 mn 33 s.");
    }
}

// With "Pause automatique" a message box stops the clock as any dialog does; without it the time
// runs on.
TEST_F(PauseTest, AMessageBoxHoldsTheClockWithTheOptionOn) {
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        GameFixture local;
        local.Deal();
        Game& game = local.game;
        game.Options().Form4.AutoPause = automatic;
        // "&Quitter" into a folder that does not exist: the write fails and says why.
        Internals(game).SetStartFolder("/no/such/folder/for/morcel");
        local.window.onMessage = [&](const std::string&) { local.clock.AdvanceSeconds(60); };
        local.clock.AdvanceSeconds(5);
        game.QuitterClick();
        ASSERT_EQ(local.window.messages.size(), 1u);
        EXPECT_FALSE(local.window.closed);
        EXPECT_EQ(Internals(game).ElapsedTimeText(), automatic ? " 5 s." : " 1 mn 5 s.");
    }
}

TEST(Pause, TheOptionIsStoredOnlyWhenOn) {
    struct Case {
        bool join, lock, pause;
        const char* line;
    };
    const Case cases[] = {{false, false, false, "101011120"},
                          {true, false, false, "10101112010"},
                          {false, false, true, "101011120000001"},
                          {false, true, true, "101011120010001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SavedGame g;
        g.pictureFile = "/p/chat.bmp";
        SavedOptions& o = g.options.emplace();
        o.JoinNeighbours = c.join;
        o.LockPlaced = c.lock;
        o.AutoPause = c.pause;
        const std::string text = Format(g);
        EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << text;
        EXPECT_EQ(SavedGame::Parse(text), g);
    }
}

}  // namespace
}  // namespace morcel
