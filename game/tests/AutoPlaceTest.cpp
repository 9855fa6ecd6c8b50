// Automatic placement and solution: glide lengths, the instant mode, the border phase, stopping,
// and a new game started while they run.
#include <gtest/gtest.h>

#include <vector>

#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

// Runs AutoPlacePiece and SolutionClick on a dealt game and checks the pool, the menus and the
// window's own record of what it was told. Both calls return only when the placing has ended or
// been stopped, so the tests look in, or interfere, from the window's onProcessMessages hook,
// which the game calls between steps. A hook can stop the solution, release the pieces or start
// another game while the outer call is still on the stack; the checks after the call then show
// what that call did on the way out. The window counts event passes in processCalls and lists its
// waits in sleeps.
class AutoPlaceTest : public DealtGameTest {
  protected:
    // A piece whose home lies at least 400 pixels right of the board's left edge.
    int PieceFarFromLeftEdge() const {
        // The 400 pixels match the longest glide in the step table, so a piece set that far left
        // of its home still starts at x 0 or more.
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            if (f.HomeX(n) >= 400) return n;
        }
        // No piece qualifies; numbers start at 1, so callers assert a result above 0 before using
        // it.
        return 0;
    }

    // The pool's position and the sprite's Left are checked separately, since a piece could be
    // recorded at home while its sprite is still drawn elsewhere. A placed piece also has to be
    // back on layer 0.
    void ExpectPlaced(int n) {
        EXPECT_TRUE(IsPlaced(g, n));
        EXPECT_EQ(g.Table().Pool->PositionX(n), f.HomeX(n));
        EXPECT_EQ(g.Table().Pool->PositionY(n), f.HomeY(n));
        EXPECT_EQ(g.Table().Pool->Sprite(n)->Left, f.HomeX(n));
        EXPECT_EQ(g.Table().Pool->Sprite(n)->Layer, 0);
    }

    // Use it only once a solution has started: the window's copy of the caption is an empty string
    // until the game first sets it, and would not match "&Solution" before that.
    void ExpectSolutionIdle() {
        EXPECT_FALSE(g.Solving());
        EXPECT_FALSE((Internals(g).GlidingPiece() != 0));
        EXPECT_EQ(Internals(g).Menu(MenuItem::Solution).caption, "&Solution");
        EXPECT_EQ(f.window.menuCaption[int(MenuItem::Solution)], "&Solution");
        EXPECT_TRUE(Internals(g).Menu(MenuItem::Quitter).enabled);
    }

    // Lets the pieces go as the new-game sequence does.
    void ReleasePool() { Internals(g).ReleasePieces(); }
};

// Each step of a glide makes one event pass, so processCalls measures its length. At speed 0, 400
// pixels take 100 steps of 4 pixels; at speed 1 they take 52, since steps run in groups of four. A
// glide of 20 pixels takes 8 steps at each of the three speeds.
TEST_F(AutoPlaceTest, GlideStepsFollowDistanceAndSpeed) {
    struct Case {
        int distance, speed, steps;
    };
    const Case cases[] = {{400, 0, 100}, {400, 1, 52}, {400, 2, 24},
                          {20, 0, 8},    {20, 1, 8},   {20, 2, 8}};
    const int n = PieceFarFromLeftEdge();
    ASSERT_GT(n, 0);
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " px at speed " << c.speed);
        g.Options().Rules.SolutionSpeed = c.speed;
        // The case before left this piece placed, so it is made loose again before it is moved
        // away from its home.
        SetPlaced(g, n, false);
        PutPiece(g, n, f.HomeX(n) - c.distance, f.HomeY(n));
        f.window.processCalls = 0;
        std::vector<int> lefts;
        f.window.onProcessMessages = [&] { lefts.push_back(g.Table().Pool->Sprite(n)->Left); };
        Internals(g).AutoPlacePiece(n);
        EXPECT_EQ(f.window.processCalls, c.steps);
        EXPECT_TRUE(f.window.sleeps.empty());
        // The piece moves towards its place at every step and ends near it before it is set
        // exactly there (the last group of four may run a step or three past the glide).
        ASSERT_FALSE(lefts.empty());
        // Strictly greater, because the piece has already made its first move when the first event
        // pass comes.
        EXPECT_GT(lefts.front(), f.HomeX(n) - c.distance);
        for (size_t i = 1; i < lefts.size(); ++i) EXPECT_GE(lefts[i], lefts[i - 1]) << i;
        EXPECT_NEAR(lefts.back(), f.HomeX(n), 20);
        ExpectPlaced(n);
        // The count grows by one with each call and does not drop when SetPlaced makes the piece
        // loose again, so it runs from 1 to 6 over the cases.
        EXPECT_EQ(Internals(g).AutoPlacedCount(), ++count);
        EXPECT_FALSE((Internals(g).GlidingPiece() != 0));
    }
}

// At speed 3 AutoPlacePiece makes no event pass of its own. The passes that the solution tests see
// at this speed come from the solution's loop between pieces, which is why their hooks can record
// pieces one by one.
TEST_F(AutoPlaceTest, InstantSpeedWaitsFiftyMillisecondsWithoutGliding) {
    g.Options().Rules.SolutionSpeed = 3;
    Internals(g).AutoPlacePiece(5);
    EXPECT_EQ(f.window.sleeps, std::vector<int>{50});
    EXPECT_EQ(f.window.processCalls, 0);
    ExpectPlaced(5);
}

TEST_F(AutoPlaceTest, ATurnedPieceIsTurnedUprightBeforeItGlides) {
    // A piece's rotation is held both in its table cell and in the pool, so both are set. Numbers
    // run from 1 along the rows, which puts piece 3 in row 0, column 2.
    Internals(g).Table().Pieces[0][2].Rotation = 2;
    g.Table().Pool->SetRotation(3, 2);
    std::vector<int> turns;
    f.window.onProcessMessages = [&] { turns.push_back(g.Table().Pool->Sprite(3)->QuarterTurns); };
    Internals(g).AutoPlacePiece(3);
    ASSERT_FALSE(turns.empty());
    // The sprite is upright by the first event pass, so the player does not see it glide while
    // turned.
    EXPECT_EQ(turns.front(), 0);
    EXPECT_EQ(Internals(g).Table().Pieces[0][2].Rotation, 0);
    ExpectPlaced(3);
}

TEST_F(AutoPlaceTest, IsBorderPieceMatchesTheOuterRowsAndColumns) {
    int border = 0;
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        const GridPlace at = PlaceOf(n, g.Layout().Columns);
        const bool outer = at.row == 0 || at.row == g.Layout().Rows - 1 || at.column == 0 ||
                           at.column == g.Layout().Columns - 1;
        EXPECT_EQ(Internals(g).IsBorderPiece(n), outer) << n;
        border += outer;
    }
    // The deal is 8 columns by 6 rows: 48 pieces less the 6 by 4 inner ones leaves 24 on the
    // border.
    EXPECT_EQ(border, 48 - 6 * 4);
}

TEST_F(AutoPlaceTest, EdgesFirstPlacesTheRemainingBorderPiecesBeforeTheInnerOnes) {
    // The player has already put three border pieces in place.
    for (int n : {1, 2, 17}) {
        PutPiece(g, n, f.HomeX(n), f.HomeY(n));
        SetPlaced(g, n, true);
    }
    g.Options().Rules.SolutionSpeed = 3;
    std::vector<int> order;
    std::vector<int> seen(g.Layout().PieceCount + 1, 0);
    for (int n : {1, 2, 17}) seen[n] = 1;
    // Each pass appends the pieces placed since the last one. The order is exact only while at
    // most one piece is placed between passes; two at once would be listed by number.
    f.window.onProcessMessages = [&] {
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            if (IsPlaced(g, n) && !seen[n]) {
                seen[n] = 1;
                order.push_back(n);
            }
        }
    };
    g.SolutionClick();
    f.window.onProcessMessages();  // the last piece, placed after the last event pass

    ASSERT_EQ(order.size(), 45u);
    // Three of the 24 border pieces were placed beforehand, so placements 0 to 20 must be border
    // pieces and 21 to 44 inner ones.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Internals(g).IsBorderPiece(order[i]), i < 21)
            << "placement " << i << ": " << order[i];
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 45);
    EXPECT_TRUE((g.Phase() == Phase::Done));
    // A result of 0 from rfind with start 0 means the text begins with this phrase; the time that
    // follows varies and is not compared.
    EXPECT_EQ(f.window.congratulation.rfind("Félicitations, Puzzle réussi en", 0), 0u);
    EXPECT_NE(f.window.congratulation.find("  Mais vous avez beaucoup triché."), std::string::npos);
    ExpectSolutionIdle();
}

// Each piece of the solution is the first loose one from a random number upwards, wrapping
// after the last piece; the instant speed draws nothing else from the table.
TEST_F(AutoPlaceTest, SolutionTakesTheNextLoosePieceFromARandomNumber) {
    std::vector<int> tags(std::size_t(g.Layout().PieceCount) + 1, 0);
    // The placed pieces sit at both ends of the numbering to force the wrap: a draw of 46 passes
    // 47 and 48, goes on at 1, and stops at 4 if that is still loose.
    for (int n : {1, 2, 3, 40, 44, 45, 46, 47, 48}) {
        SetPlaced(g, n, true);
        tags[std::size_t(n)] = 1;
    }
    // With the border phase off, the draw ranges over all the pieces, as the replay below assumes.
    g.Options().Form4.EdgesFirst = false;
    g.Options().Rules.SolutionSpeed = 3;
    std::vector<int> order;
    f.window.onProcessMessages = [&] {
        for (const PieceRef piece : AllPieces(g.Layout())) {
            const int n = piece.number;
            if (IsPlaced(g, n) && !tags[std::size_t(n)]) {
                tags[std::size_t(n)] = 1;
                order.push_back(n);
            }
        }
    };
    // Kept so that the replay can draw the same random numbers again. One draw more or less per
    // piece in the solution would shift every later number and fail the comparison.
    const int cursor = RandomCursor;
    g.SolutionClick();
    f.window.onProcessMessages();
    ASSERT_EQ(order.size(), 39u);

    RandomCursor = cursor;
    std::vector<int> loose(std::size_t(g.Layout().PieceCount) + 1, 1);
    for (int n : {1, 2, 3, 40, 44, 45, 46, 47, 48}) loose[std::size_t(n)] = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        int n = RandomInt(1, g.Layout().PieceCount);
        while (!loose[std::size_t(n)]) n = n == g.Layout().PieceCount ? 1 : n + 1;
        ASSERT_EQ(order[i], n) << "placement " << i;
        // Marks the piece as taken, so later draws step over it just as the solution had to.
        loose[std::size_t(n)] = 0;
    }
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 39);
}

TEST_F(AutoPlaceTest, WhileSolvingTheMenuReadsStopAndQuitIsDisabled) {
    g.Options().Rules.SolutionSpeed = 3;
    int checks = 0;
    f.window.onProcessMessages = [&] {
        // Only the first event pass is checked; later ones let the solution run to its end.
        if (checks++ > 0) return;
        EXPECT_TRUE(g.Solving());
        EXPECT_EQ(Internals(g).Menu(MenuItem::Solution).caption, "&Stop");
        EXPECT_FALSE(Internals(g).Menu(MenuItem::Quitter).enabled);
        EXPECT_FALSE(f.window.menuEnabled[int(MenuItem::Quitter)]);
        // Presses are dropped while the solution runs.
        g.PaintBox1MouseDown(MouseButton::Left, {}, g.Table().Pool->PositionX(10) + 5,
                             g.Table().Pool->PositionY(10) + 5);
        EXPECT_FALSE(g.CurrentDrag().has_value());
    };
    g.Options().Form4.EdgesFirst = false;
    g.SolutionClick();
    EXPECT_TRUE(Internals(g).CheckCompletion());
    ExpectSolutionIdle();
}

TEST_F(AutoPlaceTest, StopOrClosingDuringAGlidePutsThatPieceHomeAtOnce) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "window closed" : "\"&Stop\"");
        GameFixture local;
        Game& game = local.game;
        local.Deal();
        game.Options().Rules.SolutionSpeed = 0;
        int piece = 0;
        int passesAtStop = 0;
        local.window.onProcessMessages = [&] {
            // Passes can also come while no piece is gliding; the stop has to fall within a glide,
            // so those are let by.
            if (!(Internals(game).GlidingPiece() != 0)) return;
            piece = Internals(game).GlidingPiece();
            local.window.onProcessMessages = nullptr;
            passesAtStop = local.window.processCalls;
            if (closing) {
                game.FormClose();
            } else {
                game.SolutionClick();  // "&Stop"
                EXPECT_EQ(Internals(game).Menu(MenuItem::Solution).caption, "&Solution");
                EXPECT_TRUE(Internals(game).Menu(MenuItem::Quitter).enabled);
            }
            EXPECT_FALSE(game.Solving());
        };
        game.SolutionClick();
        ASSERT_GT(piece, 0);
        // No further step of the glide: only the event passes of the loops' own ends.
        EXPECT_LE(local.window.processCalls - passesAtStop, 2);
        // The interrupted piece is finished rather than left halfway, and it still counts as
        // placed by the game.
        EXPECT_EQ(Internals(game).AutoPlacedCount(), 1);
        EXPECT_EQ(game.Table().Pool->Tag(piece), 1);
        EXPECT_EQ(game.Table().Pool->PositionX(piece), local.HomeX(piece));
        EXPECT_EQ(game.Table().Pool->PositionY(piece), local.HomeY(piece));
        EXPECT_FALSE(game.Solving());
        EXPECT_FALSE((Internals(game).GlidingPiece() != 0));
        EXPECT_EQ(Internals(game).Menu(MenuItem::Solution).caption, "&Solution");
        EXPECT_TRUE(Internals(game).Menu(MenuItem::Quitter).enabled);
    }
}

// However far off a piece lies, its glide takes no more steps than one across the board.
TEST_F(AutoPlaceTest, AFarPieceGlidesNoLongerThanTheBoardsDiagonal) {
    const int diagonal = Internals(g).BoardDiagonal();
    // The square root of 1016² + 650² is about 1206.1, cut to 1206.
    EXPECT_EQ(diagonal, 1206);  // 1016 x 650
    for (const int far : {2000000, -1000000, 2000}) {
        SCOPED_TRACE(far);
        g.Options().Rules.SolutionSpeed = 0;
        // The round before placed piece 1; tag 0 makes it loose again.
        g.Table().Pool->SetTag(1, 0);
        PutPiece(g, 1, far, far);
        f.window.processCalls = 0;
        // Ends a runaway glide so that a failure shows as one.
        f.window.onProcessMessages = [&] {
            if (f.window.processCalls > 100000) ReleasePool();
        };
        Internals(g).AutoPlacePiece(1);
        // Must come before ExpectPlaced, which reads the pool: the hook's emergency release would
        // have left none.
        ASSERT_NE(g.Table().Pool, nullptr);
        // At 4 pixels a step the limit is 1210 / 4 + 4 = 306 passes, whether the piece lies 2000
        // or 2000000 pixels off.
        EXPECT_LE(f.window.processCalls, (diagonal + 4) / 4 + 4);
        ExpectPlaced(1);
    }
}

TEST_F(AutoPlaceTest, SolutionAsksWhileACtrlClickGlidesAreIgnored) {
    PutPiece(g, 1, 40, 570);
    f.window.onProcessMessages = [&] {
        f.window.onProcessMessages = nullptr;
        g.SolutionClick();
        EXPECT_FALSE(g.Solving());
    };
    // Piece 1 was put at 40, 570, so the press lands 5 pixels inside its corner. The glide runs
    // within this call, and the hook's SolutionClick therefore arrives in the middle of it.
    g.PaintBox1MouseDown(MouseButton::Left, {false, true, false}, 45, 575);
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
    ExpectPlaced(1);
    EXPECT_EQ(f.window.menuCaption[int(MenuItem::Solution)], "");  // never touched
}

// Without a pool both entry points return early, before any caption, event pass or count changes.
TEST_F(AutoPlaceTest, SolutionWithoutPiecesDoesNothing) {
    ReleasePool();
    g.SolutionClick();
    EXPECT_FALSE(g.Solving());
    EXPECT_EQ(f.window.menuCaption[int(MenuItem::Solution)], "");
    EXPECT_EQ(f.window.processCalls, 0);
    Internals(g).AutoPlacePiece(3);
    EXPECT_FALSE((Internals(g).GlidingPiece() != 0));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
}

TEST_F(AutoPlaceTest, NewGameDuringACtrlClickGlideStopsIt) {
    PutPiece(g, 1, 40, 570);
    const std::string panel = f.window.piecesText;
    int calls = 0;
    f.window.onProcessMessages = [&] {
        if (++calls == 3) ReleasePool();
    };
    g.PaintBox1MouseDown(MouseButton::Left, {true, false, false}, 45, 575);
    // The pass that released the pieces is also the last one: the glide notices on return from it
    // and takes no further step.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE((Internals(g).GlidingPiece() != 0));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    EXPECT_EQ(f.window.piecesText, panel);
    g.PaintBox1MouseUp(MouseButton::Left, {}, 45, 575);
}

// A pool released and another made where it lay: only the release count tells the glide that
// its piece is gone, and it must stop without touching the new pool.
TEST_F(AutoPlaceTest, APoolMadeAgainAtTheSameAddressStopsTheGlide) {
    PutPiece(g, 1, 40, 570);
    TPool* const pool = g.Table().Pool;
    const int x = pool->PositionX(1), y = pool->PositionY(1);
    int calls = 0;
    f.window.onProcessMessages = [&] {
        // Released, and a new pool made where the old one lay: to the glide only the release
        // count differs.
        if (++calls == 3) ++Internals(g).Table().PoolGeneration;
    };
    Internals(g).AutoPlacePiece(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    EXPECT_FALSE(IsPlaced(g, 1));
    EXPECT_NE(pool->PositionX(1), f.HomeX(1));
    EXPECT_NE(std::pair(pool->PositionX(1), pool->PositionY(1)), std::pair(x, y));  // it moved
}

TEST(PoolWatch, ARemadePoolIsNotTheWatchedOne) {
    morcel::Table table;
    // Only a non-null, aligned pointer value to compare; no pool lies there, so nothing may
    // dereference it.
    TPool* const somewhere = reinterpret_cast<TPool*>(alignof(TPool) * 64);
    table.Pool = somewhere;
    const PoolWatch watch(table);
    EXPECT_TRUE(watch.Alive(table));
    ++table.PoolGeneration;  // released, then made again at the same address
    EXPECT_FALSE(watch.Alive(table));
    // The count goes back to 0 so that the next check turns on the null pool, not on a differing
    // count.
    table.PoolGeneration = 0;
    table.Pool = nullptr;
    EXPECT_FALSE(watch.Alive(table));
}

TEST(AutoPlaceRelease, NewGameDuringTheSolutionEndsItCleanly) {
    struct Case {
        int speed;
        int releaseAt;  // event pass at which the pieces are released
    };
    // Speed 1 releases the pieces during the solution's glides, on the first pass or a later one;
    // speed 3 does it between instant placements.
    for (const Case c : {Case{1, 5}, Case{3, 2}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", pass " << c.releaseAt);
        GameFixture local;
        Game& game = local.game;
        local.Deal();
        ASSERT_NE(game.Table().Pool, nullptr);
        game.Options().Rules.SolutionSpeed = c.speed;
        int calls = 0;
        local.window.onProcessMessages = [&] {
            if (++calls != c.releaseAt) return;
            Internals(game).ReleasePieces();
        };
        game.SolutionClick();
        // No event pass may follow the release, so neither the glide nor the solution loop goes
        // round again.
        EXPECT_EQ(calls, c.releaseAt);
        EXPECT_FALSE(game.Solving());
        EXPECT_FALSE((Internals(game).GlidingPiece() != 0));
        EXPECT_EQ(Internals(game).Menu(MenuItem::Solution).caption, "&Solution");
        EXPECT_TRUE(Internals(game).Menu(MenuItem::Quitter).enabled);
    }
}

TEST_F(AutoPlaceTest, NewGameChosenFromTheMenuDuringTheSolutionLeavesTheNewPiecesAlone) {
    g.Options().Rules.SolutionSpeed = 1;
    int calls = 0;
    f.window.onChooser = [&] {
        Internals(g).SetSourcePicture(MakeTestPicture(800, 600));
        return ModalResult::Ok;
    };
    Internals(g).SetSavedGameOffered(true);
    f.window.onProcessMessages = [&] {
        // The new game is dealt inside the running solution's event pass. When the click returns,
        // the old solution resumes with a pool that is no longer its own and has to end there.
        if (++calls == 4) g.Lecture1Click();
    };
    g.SolutionClick();
    ExpectSolutionIdle();
    ASSERT_NE(g.Table().Pool, nullptr);
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n) EXPECT_FALSE(IsPlaced(g, n)) << n;
    // The total alone, without a placed count before it, as a fresh deal shows it; a late update
    // by the old solution would have changed this text.
    EXPECT_EQ(f.window.piecesText, std::to_string(g.Layout().PieceCount) + " pièces");
}

}  // namespace
}  // namespace morcel
