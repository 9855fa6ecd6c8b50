// Playing with the mouse: picking, turning, dragging, snapping, counting and the congratulation.
#include <gtest/gtest.h>

#include <string>

#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

constexpr int kSpareX = 40;  // a free spot of the board, below-left of the picture's place
constexpr int kSpareY = 570;

// Each test starts with every piece at home but none counted as placed, and with piece 1 alone on
// the spare spot, where a press can be aimed at it by fixed offsets.
class PlayTest : public DealtGameTest {
  protected:
    void SetUp() override {
        DealtGameTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // AllHome would go on to use a null pool.
        if (HasFatalFailure()) return;
        AllHome(f);
        PutPiece(g, 1, kSpareX, kSpareY);
    }

    // Sets only the placed flags and moves nothing. Numbers start at 1, so 0 leaves no piece
    // loose.
    void PlaceAllBut(int loose) {
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            SetPlaced(g, n, n != loose);
        }
    }
};

// A press on a piece's shape picks and raises it; one far from any shape picks nothing. (How
// close to the shape a press counts is the pool's rule, tested with the sprites.)
TEST_F(PlayTest, PressPicksThePieceUnderThePointerAndRaisesIt) {
    const int w = FrameW(g, 1), h = FrameH(g, 1);
    struct Case {
        int x;
        int picked;
    };
    // The last case repeats the first: piece 1 is on top already, yet a new press still adds a
    // layer.
    const Case cases[] = {{kSpareX + w / 2, 1}, {kSpareX - 30, 0}, {kSpareX + w / 2, 1}};
    for (const auto& c : cases) {
        // Read before each press, since the counter keeps growing over the cases.
        const int layer = g.Table().TopLayer;
        g.PaintBox1MouseDown(MouseButton::Left, {}, c.x, kSpareY + h / 2);
        EXPECT_EQ(DraggedPiece(g), c.picked) << "x " << c.x;
        EXPECT_EQ(g.CurrentDrag().has_value(), c.picked != 0);
        if (c.picked) {
            EXPECT_EQ(g.Table().TopLayer, layer + 1);
            // Raising shows in two places that must agree: the piece is last in the pool, and it
            // carries the new top layer.
            EXPECT_EQ(g.Table().Pool->Last->Index, 1);
            EXPECT_EQ(g.Table().Pool->Sprite(1)->Layer, g.Table().TopLayer);
        } else {
            EXPECT_EQ(g.Table().TopLayer, layer);
        }
        g.PaintBox1MouseUp(MouseButton::Left, {}, c.x, kSpareY + h / 2);
        EXPECT_FALSE(g.CurrentDrag().has_value());
    }
}

// The same overlap point is pressed twice with different results, which shows that the order of
// raising decides and not the piece number.
TEST_F(PlayTest, WhereImagesOverlapTheTopmostPieceWins) {
    PutPiece(g, 2, kSpareX + 30, kSpareY + 20);
    const Point overlap{kSpareX + 35, kSpareY + 25};
    // Piece 1, pressed last, is on top; then piece 2 is pressed where only it lies.
    g.PaintBox1MouseDown(MouseButton::Left, {}, kSpareX + 5, kSpareY + 5);
    g.PaintBox1MouseUp(MouseButton::Left, {}, kSpareX + 5, kSpareY + 5);
    g.PaintBox1MouseDown(MouseButton::Left, {}, overlap.x, overlap.y);
    EXPECT_EQ(DraggedPiece(g), 1);
    g.PaintBox1MouseUp(MouseButton::Left, {}, overlap.x, overlap.y);
    // Two pixels inside the far corner of piece 2. Its offset of (30, 20) carries this corner past
    // piece 1, so the press raises piece 2.
    const int x2 = kSpareX + 30 + FrameW(g, 2) - 2, y2 = kSpareY + 20 + FrameH(g, 2) - 2;
    g.PaintBox1MouseDown(MouseButton::Left, {}, x2, y2);
    EXPECT_EQ(DraggedPiece(g), 2);
    g.PaintBox1MouseUp(MouseButton::Left, {}, x2, y2);
    g.PaintBox1MouseDown(MouseButton::Left, {}, overlap.x, overlap.y);
    EXPECT_EQ(DraggedPiece(g), 2);
}

TEST_F(PlayTest, RightClickTurnsOnlyWithRotationOn) {
    g.Options().Form4.RotationItem = 1;
    // Taken while the piece is upright; the loop compares the turned frames with these two sizes.
    const int w = FrameW(g, 1), h = FrameH(g, 1);
    // One right click is one quarter turn, and the fourth wraps back to 0.
    const int expected[] = {1, 2, 3, 0};
    for (int turn : expected) {
        // The middle of the piece as it is turned now.
        const Point middle{kSpareX + FrameW(g, 1) / 2, kSpareY + FrameH(g, 1) / 2};
        g.PaintBox1MouseDown(MouseButton::Right, {}, middle.x, middle.y);
        // With rotation on, the right press does its whole work at once and leaves no drag for the
        // move and release handlers.
        EXPECT_FALSE(g.CurrentDrag().has_value());
        EXPECT_EQ(Internals(g).Table().Pieces[0][0].Rotation, turn);
        EXPECT_EQ(g.Table().Pool->Sprite(1)->QuarterTurns, turn);
        // The sides swap at turns 1 and 3. The position must stay as it was all the same, as the
        // next two lines check.
        EXPECT_EQ(FrameW(g, 1), turn % 2 ? h : w);
        EXPECT_EQ(g.Table().Pool->PositionX(1), kSpareX);
        EXPECT_EQ(g.Table().Pool->PositionY(1), kSpareY);
        g.PaintBox1MouseUp(MouseButton::Right, {}, middle.x, middle.y);
    }
    // With rotation off the right button drags like the left one. The four turns above brought the
    // piece back to 0, so 0 here means that this press added none.
    g.Options().Form4.RotationItem = 0;
    g.PaintBox1MouseDown(MouseButton::Right, {}, kSpareX + 5, kSpareY + 5);
    EXPECT_TRUE(g.CurrentDrag().has_value());
    EXPECT_EQ(Internals(g).Table().Pieces[0][0].Rotation, 0);
    g.PaintBox1MouseUp(MouseButton::Right, {}, kSpareX + 5, kSpareY + 5);

    g.Options().Form4.RotationItem = 1;
    // A placed piece turns where it lies and still counts as placed.
    PutPiece(g, 1, f.HomeX(1), f.HomeY(1));
    SetPlaced(g, 1, true);
    // At home the neighbours may cover parts of piece 1, so a fixed offset could hit one of them;
    // the point is searched for instead.
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Right, {}, p->x, p->y);
    g.PaintBox1MouseUp(MouseButton::Right, {}, p->x, p->y);
    EXPECT_EQ(Internals(g).Table().Pieces[0][0].Rotation, 1);
    EXPECT_TRUE(IsPlaced(g, 1));
    EXPECT_EQ(g.Table().Pool->PositionX(1), f.HomeX(1));
    EXPECT_EQ(g.Table().Pool->PositionY(1), f.HomeY(1));
}

TEST_F(PlayTest, CtrlOrShiftPressPlacesWhenAllowedAndDragsWhenNot) {
    struct Case {
        ShiftState keys;
        bool allowed;
        bool places;
    };
    // Either of the two keys places the piece when the rule allows it. The same key without
    // permission, or permission without a key, starts an ordinary drag.
    const Case cases[] = {{{false, true, false}, true, true},
                          {{true, false, false}, true, true},
                          {{false, true, false}, false, false},
                          {{false, false, false}, true, false}};
    int placements = 0;
    for (const auto& c : cases) {
        // The case before may have sent the piece home and marked it placed, so both are undone
        // first.
        PutPiece(g, 1, kSpareX, kSpareY);
        SetPlaced(g, 1, false);
        g.Options().Rules.AutoPlaceAllowed = c.allowed;
        g.PaintBox1MouseDown(MouseButton::Left, c.keys, kSpareX + 5, kSpareY + 5);
        if (c.places) ++placements;
        EXPECT_EQ(g.CurrentDrag().has_value(), !c.places);
        // This counter runs on over the cases and is not lowered when a piece becomes loose: it
        // reads 1, 2, 2, 2.
        EXPECT_EQ(Internals(g).AutoPlacedCount(), placements);
        EXPECT_EQ(IsPlaced(g, 1), c.places);
        if (c.places) {
            EXPECT_EQ(g.Table().Pool->PositionX(1), f.HomeX(1));
            EXPECT_EQ(g.Table().Pool->PositionY(1), f.HomeY(1));
            // Still 1 in the second case, where the automatic count is already 2: the panel counts
            // the pieces placed now, not the placements made.
            EXPECT_EQ(f.window.piecesText, "1 / 48 pièces");
        }
        g.PaintBox1MouseUp(MouseButton::Left, {}, kSpareX + 5, kSpareY + 5);
    }
}

TEST_F(PlayTest, DraggingKeepsTheHotSpotOnTheBoard) {
    // The hot spot is an offset from the piece's position, and it is the hot spot that is kept on
    // the board. The piece's corner may therefore leave the board.
    const int hx = g.Table().Pool->HotSpotX(1), hy = g.Table().Pool->HotSpotY(1);
    g.PaintBox1MouseDown(MouseButton::Left, {}, kSpareX + 10, kSpareY + 10);
    ASSERT_TRUE(g.CurrentDrag().has_value());
    // Each axis is limited on its own. This move tries the left and bottom edges, the next one the
    // right and top edges.
    g.PaintBox1MouseMove({}, -5000, 20000);
    EXPECT_EQ(g.Table().Pool->PositionX(1) + hx, 0);
    EXPECT_EQ(g.Table().Pool->PositionY(1) + hy, g.BoardHeight());
    g.PaintBox1MouseMove({}, 20000, -5000);
    EXPECT_EQ(g.Table().Pool->PositionX(1) + hx, g.BoardWidth());
    EXPECT_EQ(g.Table().Pool->PositionY(1) + hy, 0);
    g.PaintBox1MouseMove({}, 300, 200);
    // The press was 10 pixels inside the piece on both axes, so (300, 200) gives (290, 190). The
    // limited moves before have not changed that grip.
    EXPECT_EQ(g.Table().Pool->PositionX(1), 290);
    EXPECT_EQ(g.Table().Pool->PositionY(1), 190);
    // Drawn where it was set: the hit test finds it there.
    EXPECT_EQ(g.Table().Pool->Sprite(1)->Left, 290);
    g.PaintBox1MouseUp(MouseButton::Left, {}, 300, 200);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(DraggedPiece(g), 0);
    g.PaintBox1MouseMove({}, 500, 500);  // no drag: nothing moves
    EXPECT_EQ(g.Table().Pool->PositionX(1), 290);
}

// Both distances must be below the snap distance: with 12, an offset of 11 on both axes snaps,
// while 12 on one axis does not, even with 0 on the other. A turned piece stays loose even exactly
// at home.
TEST_F(PlayTest, SnappingIsStrictAndNeedsAnUprightPiece) {
    struct Case {
        int snap, dx, dy;
        bool turned, snaps;
    };
    const Case cases[] = {
        {12, 11, 11, false, true},  {12, -11, -11, false, true}, {12, 12, 0, false, false},
        {12, 0, -12, false, false}, {12, 0, 0, true, false},     {4, 3, -3, false, true},
        {4, 4, 0, false, false},
    };
    const int hx = f.HomeX(1), hy = f.HomeY(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.snap << " " << c.dx << "," << c.dy);
        g.Options().Rules.SnapDistance = c.snap;
        // The turn is kept in the table and in the sprite; both are set here, so that the rule and
        // the drawn frame agree.
        Internals(g).Table().Pieces[0][0].Rotation = c.turned ? 1 : 0;
        g.Table().Pool->SetRotation(1, Internals(g).Table().Pieces[0][0].Rotation);
        // Also composes the pool after the turn, which the search for a grab point in DragPieceTo
        // relies on.
        PutPiece(g, 1, kSpareX, kSpareY);
        ASSERT_TRUE(DragPieceTo(g, 1, hx + c.dx, hy + c.dy));
        EXPECT_EQ(IsPlaced(g, 1), c.snaps);
        // DragPieceTo allows for the grip, so a piece that does not snap ends exactly at the
        // offset of the case.
        EXPECT_EQ(g.Table().Pool->PositionX(1), c.snaps ? hx : hx + c.dx);
        EXPECT_EQ(g.Table().Pool->PositionY(1), c.snaps ? hy : hy + c.dy);
        // A snapped piece sinks to layer 0, beneath the loose ones; a piece dropped elsewhere
        // stays on top.
        EXPECT_EQ(g.Table().Pool->Sprite(1)->Layer, c.snaps ? 0 : g.Table().TopLayer);
        if (!c.snaps) {
            EXPECT_EQ(g.Table().Pool->Last->Index, 1);
        }
        EXPECT_EQ(DraggedPiece(g), 0);
    }
}

TEST_F(PlayTest, DropsCountPlacedPiecesAndAPlacedPieceDraggedAwayIsLoose) {
    EXPECT_EQ(f.window.piecesText, "48 pièces");  // from the layout, until the first drop
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1)));
    EXPECT_EQ(f.window.piecesText, "1 / 48 pièces");
    EXPECT_EQ(f.window.piecesText, "1 / 48 pièces");
    ASSERT_TRUE(DragPieceTo(g, 1, kSpareX, kSpareY));
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces");
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1)));
    // Picks up a piece that is already placed and drops it within the snap distance. It must count
    // once, not twice.
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1) + 1, f.HomeY(1)));  // one pixel off: back home
    EXPECT_EQ(g.Table().Pool->PositionX(1), f.HomeX(1));
    EXPECT_EQ(f.window.piecesText, "1 / 48 pièces");
}

TEST_F(PlayTest, CompletionVerdictFollowsTheShareOfAutomaticPlacements) {
    struct Case {
        int autoPlaced;
        const char* remark;
    };
    // 48 pieces: 48 div 9 = 5 placements are "un peu", one more is "beaucoup".
    const Case cases[] = {{0, ""},
                          {1, "  Mais vous avez un peu triché."},
                          {5, "  Mais vous avez un peu triché."},
                          {6, "  Mais vous avez beaucoup triché."}};
    for (const auto& c : cases) {
        // The case before ended the game, stopped the timer and cleared the time, so each case
        // sets up a running game again.
        Internals(g).SetPhase(Phase::Playing);
        Internals(g).SetTimerEnabled(true);
        // One second behind the real time on purpose: the message must take its 5 mn 12 s from the
        // start time and the clock, not from this text.
        Internals(g).SetTimeText(" 5 mn 11 s.");
        // Piece 1 still lies on the spare spot, yet it counts: completion looks at the placed
        // flags, not at positions.
        PlaceAllBut(0);
        Internals(g).SetAutoPlacedCount(c.autoPlaced);
        Internals(g).SetStartTime(f.clock.now - EncodeTime(0, 5, 12, 0));
        EXPECT_TRUE(Internals(g).CheckCompletion());
        const std::string text =
            std::string("Félicitations, Puzzle réussi en 5 mn 12 s.") + c.remark;
        EXPECT_EQ(f.window.congratulation, text);
        EXPECT_TRUE(f.window.congratulationShown);
        EXPECT_EQ(f.window.congratulation, text);
        EXPECT_TRUE(f.window.congratulationShown);
        EXPECT_TRUE((g.Phase() == Phase::Done));
        // No piece was dropped here, so CheckCompletion brings the panel up to date itself.
        EXPECT_EQ(f.window.piecesText, "48 / 48 pièces");
        EXPECT_FALSE(f.window.timerEnabled);
        EXPECT_EQ(f.window.timeText, "");
        // Finishing shows the picture and disables the commands for the picture and the solution.
        EXPECT_TRUE(f.window.previewVisible);
        EXPECT_FALSE(Internals(g).Menu(MenuItem::Solution).enabled);
        EXPECT_FALSE(Internals(g).Menu(MenuItem::VoirImage).enabled);
    }
}

TEST_F(PlayTest, CongratulationShownOncePerGameAndHiddenAtTheNextDrop) {
    // Leaves one piece to place, so a single drop completes the puzzle through the mouse handlers.
    PlaceAllBut(1);
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1)));
    EXPECT_TRUE(f.window.congratulationShown);
    EXPECT_TRUE((g.Phase() == Phase::Done));

    ASSERT_TRUE(DragPieceTo(g, 1, kSpareX, kSpareY));
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_EQ(f.window.piecesText, "47 / 48 pièces");

    // Finishing stopped the timer. It is started again so that the second completion has something
    // to stop.
    Internals(g).SetTimerEnabled(true);
    // Emptied so that a message written again would show up, even if it were the same text.
    f.window.congratulation.clear();
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1)));
    EXPECT_EQ(f.window.piecesText, "48 / 48 pièces");
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_EQ(f.window.congratulation, "");
    EXPECT_FALSE(f.window.timerEnabled);  // the other finishing steps run again
}

TEST(PlayWithoutPieces, HandlersIgnoreTheBoardUntilPiecesAreDealt) {
    GameFixture f;
    Game& g = f.game;
    f.LayOut(MakeTestPicture(400, 300));  // a picture laid out, nothing dealt yet
    const std::string panel = f.window.piecesText;
    g.PaintBox1MouseDown(MouseButton::Left, {}, 300, 300);
    // With keys held, the press would ask for automatic placement, so that path is tried without
    // pieces too.
    g.PaintBox1MouseDown(MouseButton::Left, {true, true, false}, 300, 300);
    g.PaintBox1MouseMove({}, 310, 310);
    g.PaintBox1MouseUp(MouseButton::Left, {}, 310, 310);
    EXPECT_FALSE(Internals(g).CheckCompletion());
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(DraggedPiece(g), 0);
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    EXPECT_EQ(f.window.piecesText, panel);
}

TEST(WholeGame, EveryPieceDraggedHomeEndsInTheCongratulation) {
    GameFixture f;
    Game& g = f.game;
    f.Deal();
    ASSERT_NE(g.Table().Pool, nullptr);
    int placed = 0;
    // A piece covered completely by others has no grab point and is skipped. Later rounds come
    // back to it once the pieces above have gone home; the limit keeps the loop from running
    // forever.
    for (int round = 0; round < 4 && placed < g.Layout().PieceCount; ++round) {
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            if (IsPlaced(g, n) || !GrabPoint(g, n)) continue;
            // The last drop triggers the congratulation, so the clock has to be moved before it,
            // to 5 mn 12 s after the start.
            if (placed == g.Layout().PieceCount - 1)
                f.clock.now = Internals(g).StartTime() + EncodeTime(0, 5, 12, 0);
            ASSERT_TRUE(DragPieceTo(g, n, f.HomeX(n), f.HomeY(n)));
            // Stops at the first piece that fails to snap, because from then on the local count
            // would no longer match the panel.
            ASSERT_TRUE(IsPlaced(g, n)) << "piece " << n;
            ++placed;
            EXPECT_EQ(f.window.piecesText, std::to_string(placed) + " / 48 pièces");
        }
    }
    ASSERT_EQ(placed, 48);
    EXPECT_TRUE((g.Phase() == Phase::Done));
    // No remark follows, as every piece was dragged and none placed automatically.
    EXPECT_EQ(f.window.congratulation, "Félicitations, Puzzle réussi en 5 mn 12 s.");
    EXPECT_TRUE(f.window.congratulationShown);
    EXPECT_FALSE(f.window.timerEnabled);
}

// A left press that hits no piece lets the window move its view with the drag; other presses
// do not.
TEST_F(PlayTest, ALeftPressOnEmptyTableIsToldToTheWindow) {
    const Point empty{2, 640};
    // Checks first that the point is free, with the same margin of -8 that GrabPoint uses.
    ASSERT_LE(g.Table().Pool->SpriteAt(empty, -8), 0);
    g.PaintBox1MouseDown(MouseButton::Right, {}, empty.x, empty.y);
    g.PaintBox1MouseDown(MouseButton::Left, {true, false, false}, empty.x, empty.y);
    // Neither the right press nor the left press with a key held is passed on, although both hit
    // the empty spot.
    EXPECT_EQ(f.window.emptyTablePresses, 0);
    g.PaintBox1MouseDown(MouseButton::Left, {}, empty.x, empty.y);
    EXPECT_EQ(f.window.emptyTablePresses, 1);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    g.PaintBox1MouseDown(MouseButton::Left, {}, kSpareX + 5, kSpareY + 5);
    // A press that picks a piece starts a drag of the piece instead, so the count stays at 1.
    EXPECT_EQ(f.window.emptyTablePresses, 1);
    EXPECT_EQ(DraggedPiece(g), 1);
}

}  // namespace
}  // namespace morcel
