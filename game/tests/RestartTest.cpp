// Restarting the same picture: pieces back where and how they were dealt, counters and clock
// reset, also after the congratulation, a resumed game, a rotation change, or during the solution.
#include <gtest/gtest.h>

#include <string>

#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

// Starts each test from a dealt game of 48 pieces. The tests plant a state in the cells, restart,
// and compare pool, sprites and cells with the Start fields.
class RestartTest : public DealtGameTest {
  protected:
    PieceCell& Cell(int n) { return CellOf(g, n); }

    // Needs a dealt game, because it goes through the pool for each piece of the layout. Position
    // and turn are checked in both the game's data and the sprite, since one could be reset
    // without the other.
    void ExpectDealtAndLoose() {
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            SCOPED_TRACE(testing::Message() << "piece " << n);
            const PieceCell& cell = Cell(n);
            EXPECT_EQ(g.Table().Pool->PositionX(n), cell.StartX);
            EXPECT_EQ(g.Table().Pool->PositionY(n), cell.StartY);
            EXPECT_EQ(g.Table().Pool->Sprite(n)->Left, cell.StartX);  // shown there
            EXPECT_FALSE(IsPlaced(g, n));
            // Each piece gets a layer of its own from its number: piece 1 is at -1 and piece 48 at
            // -48.
            EXPECT_EQ(g.Table().Pool->Sprite(n)->Layer, -n);
            EXPECT_EQ(cell.Rotation, cell.StartRotation);
            EXPECT_EQ(g.Table().Pool->Sprite(n)->QuarterTurns, cell.StartRotation);
        }
    }

    // At speed 3 the whole solution runs inside SolutionClick, so the phase can be checked right
    // after it. A failed ASSERT leaves only this helper, not the test that called it.
    void Solve() {
        g.Options().Rules.SolutionSpeed = 3;
        g.SolutionClick();
        ASSERT_TRUE((g.Phase() == Phase::Done));
    }
};

TEST_F(RestartTest, AfterTheCongratulationEveryPieceIsLooseAtItsDealtPlace) {
    Solve();
    ASSERT_TRUE(f.window.congratulationShown);
    // Moves the clock away from the deal, so that StartTime equal to now can only come from the
    // restart.
    f.clock.AdvanceSeconds(30);
    const int repaints = f.window.repaintRequests;

    g.RecommencerClick();
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_FALSE((g.Phase() == Phase::Done));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::VoirImage).enabled);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Solution).enabled);
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Voir l'image");
    EXPECT_FALSE(f.window.previewVisible);
    EXPECT_EQ(f.window.timeText, "");
    EXPECT_EQ(f.window.piecesText, "48 pièces");
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(Internals(g).StartTime(), f.clock.now);
    EXPECT_GT(f.window.repaintRequests, repaints);
    ExpectDealtAndLoose();

    // Empties the recorded text, so that the check below sees what the second solution wrote and
    // not the first one's message.
    f.window.congratulation.clear();
    Solve();
    EXPECT_TRUE(f.window.congratulationShown);
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the time after it free.
    EXPECT_EQ(f.window.congratulation.rfind("Félicitations, Puzzle réussi en", 0), 0u);

    g.Options().Form4.Chronometer = false;
    g.RecommencerClick();
    EXPECT_FALSE(f.window.timerEnabled);
}

TEST_F(RestartTest, PiecesInPlaceInAResumedGameComeBackLoose) {
    // Save the state of a game with pieces 1 to 5 in place, then resume it.
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        PieceCell& cell = Cell(n);
        const bool inPlace = n <= 5;
        if (inPlace) {
            // A restart goes back to StartX and StartY, so these five pieces will return exactly
            // to their homes and still have to be loose.
            cell.StartX = f.HomeX(n);
            cell.StartY = f.HomeY(n);
        }
        cell.SavedPlaced = inPlace ? 1 : 0;
    }
    Internals(g).ReleasePieces();
    Internals(g).BuildPieces(true);
    ASSERT_NE(g.Table().Pool, nullptr);
    ASSERT_TRUE(IsPlaced(g, 1));

    g.RecommencerClick();
    ExpectDealtAndLoose();
    // Piece 3 lies on its home yet counts as loose: position alone does not place a piece.
    EXPECT_EQ(g.Table().Pool->PositionX(3), f.HomeX(3));
    EXPECT_FALSE(Internals(g).CheckCompletion());
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces");
}

TEST_F(RestartTest, AfterRotationWasSwitchedOffATurnedPieceComesBackTurned) {
    // Dealt turned, then straightened when rotation was switched off in the options.
    g.Options().Form4.RotationItem = 0;
    Cell(1).StartRotation = 3;
    Cell(1).Rotation = 0;
    // Cell and sprite are both set upright, so that a turn of 3 afterwards can only come from
    // StartRotation.
    g.Table().Pool->SetRotation(1, 0);

    g.RecommencerClick();
    EXPECT_EQ(Cell(1).Rotation, 3);
    EXPECT_EQ(g.Table().Pool->Sprite(1)->QuarterTurns, 3);

    // A right press drags it instead of turning it, and it does not snap while turned.
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1), MouseButton::Right));
    EXPECT_EQ(Cell(1).Rotation, 3);
    EXPECT_FALSE(IsPlaced(g, 1));

    // Only an automatic placement turns it upright and places it.
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Left, {false, true, false}, p->x, p->y);
    EXPECT_EQ(Cell(1).Rotation, 0);
    EXPECT_EQ(g.Table().Pool->Sprite(1)->QuarterTurns, 0);
    EXPECT_TRUE(IsPlaced(g, 1));
}

TEST_F(RestartTest, DuringTheSolutionTheSolutionGoesOnWithTheRestartedPieces) {
    g.Options().Rules.SolutionSpeed = 3;
    int calls = 0;
    int placedBefore = 0;
    f.window.onProcessMessages = [&] {
        // Restarts once only, at the tenth call. A restart at every call would keep throwing the
        // placed pieces back.
        if (++calls != 10) return;
        placedBefore = Internals(g).AutoPlacedCount();
        g.RecommencerClick();
    };
    g.SolutionClick();
    EXPECT_EQ(placedBefore, 9);
    EXPECT_TRUE(f.window.congratulationShown);
    // Nine pieces were placed before the restart set the count to 0; the running solution then
    // places all 48, so the total is 48 and not 57.
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 48);
    EXPECT_EQ(f.window.piecesText, "48 / 48 pièces");
    EXPECT_FALSE(g.Solving());
    EXPECT_EQ(Internals(g).Menu(MenuItem::Solution).caption, "&Solution");
}

TEST_F(RestartTest, DuringAGlideThePieceStillEndsUprightOnItsPlace) {
    g.Options().Rules.SolutionSpeed = 1;
    // The restart in mid-glide turns the piece back to 1, so the glide has to straighten it after
    // that and not only at its start.
    Cell(3).StartRotation = 1;
    int calls = 0;
    f.window.onProcessMessages = [&] {
        if (++calls == 3) g.RecommencerClick();
    };
    Internals(g).AutoPlacePiece(3);
    EXPECT_EQ(Cell(3).Rotation, 0);
    EXPECT_EQ(g.Table().Pool->Sprite(3)->QuarterTurns, 0);
    EXPECT_TRUE(IsPlaced(g, 3));
    EXPECT_EQ(g.Table().Pool->PositionX(3), f.HomeX(3));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
}

TEST(RestartWithoutGame, OnlyResetsTheCountersAndTheDisplay) {
    // Runs once without a picture and once with a picture laid out but no pieces dealt.
    for (bool laidOut : {false, true}) {
        GameFixture f;
        Game& g = f.game;
        if (laidOut) f.LayOut(MakeTestPicture(400, 300));  // chosen but not dealt
        // Plants leftovers of an earlier game directly, since no game was dealt that could have
        // produced them.
        Internals(g).SetAutoPlacedCount(3);
        Internals(g).SetPhase(Phase::Done);
        Internals(g).SetTimerEnabled(true);
        Internals(g).SetTimeText(" 4 s.");
        Internals(g).SetMenuCaption(MenuItem::VoirImage, "&Cacher l'image");
        Internals(g).SetPreviewVisible(true);
        const std::string panel8 = f.window.piecesText;

        g.RecommencerClick();
        EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
        EXPECT_FALSE((g.Phase() == Phase::Done));
        EXPECT_FALSE(f.window.timerEnabled);
        EXPECT_EQ(f.window.timeText, "");
        EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Voir l'image");
        EXPECT_FALSE(f.window.previewVisible);
        EXPECT_EQ(f.window.piecesText, panel8);
        EXPECT_EQ(f.window.repaintRequests, 0);
    }
}

}  // namespace
}  // namespace morcel
