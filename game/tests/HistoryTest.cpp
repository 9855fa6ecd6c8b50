// Undo and redo: every kind of move taken back and made again, the history's bound, a finished
// solution undone in one step, and the cheat count after an undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

// Where and how every piece lies, and its group.
struct TableState {
    // Five numbers a piece, in order: x, y, the cell's rotation, the sprite's quarter turns and 1
    // if placed. Piece n starts at index 5 * (n - 1), so piece 2 at 5.
    std::vector<int> pieces;
    // Entry n - 1 holds the whole group of piece n, so a group of 1 and 2 appears twice, as {1, 2}
    // in both entries.
    std::vector<std::vector<int>> groups;
    friend bool operator==(const TableState&, const TableState&) = default;
    // GoogleTest finds this overload by the argument's type and uses it to print both states when
    // a comparison fails.
    friend void PrintTo(const TableState& s, std::ostream* os) {
        *os << testing::PrintToString(s.pieces) << " groups " << testing::PrintToString(s.groups);
    }
};

// Needs a dealt game, since the pool is dereferenced without a test. Layers are left out: raising
// a piece is no difference between two states.
TableState StateOf(const Game& g) {
    TableState s;
    const TPool& pool = *g.Table().Pool;
    for (int n = 1; n <= pool.Capacity; ++n) {
        s.pieces.insert(s.pieces.end(),
                        {pool.PositionX(n), pool.PositionY(n), CellOf(g, n).Rotation,
                         pool.Sprite(n)->QuarterTurns, int(IsPlaced(g, n))});
        // Sorted, so that a group joined again in another order still compares equal.
        std::vector<int> members = g.Table().Groups.Members(n);
        std::sort(members.begin(), members.end());
        s.groups.push_back(members);
    }
    return s;
}

// A point where a press picks piece n once it is raised above the others.
Point RaisedGrabPoint(Game& g, int n) {
    // The counter is raised before use, which puts the piece one layer above the last one given
    // out. The pool is then updated before a grab point is looked for; without one, the point
    // returned has negative coordinates.
    Internals(g).Table().Pool->BringToTop(n, ++Internals(g).Table().TopLayer);
    g.Table().Pool->Update();
    return GrabPoint(g, n).value_or(Point{-100, -100});
}

// A dealt game of 48 pieces, placements instant, pieces 1 and 2 apart in the free corner.
struct HistoryBoard {
    // Declared before g, which is bound to its game: members are initialised in the order of
    // declaration.
    GameFixture f;
    Game& g = f.game;

    HistoryBoard() {
        f.Deal();
        g.Options().Rules.SolutionSpeed = 3;  // "Instantanée": placements without a glide
        PutPiece(g, 1, 20, 20);
        PutPiece(g, 2, 200, 20);
    }

    // Piece 2 dropped beside piece 1, off by a pixel, with joining on: they join.
    void Join() {
        // Where piece 2 belongs beside piece 1 is the difference of their homes, added to (20,
        // 20). This holds only while piece 1 still lies where the constructor put it, and the
        // caller must have switched joining on. A failed ASSERT leaves this function alone; the
        // caller goes on.
        const Point rel{f.HomeX(2) - f.HomeX(1), f.HomeY(2) - f.HomeY(1)};
        ASSERT_TRUE(DragPieceTo(g, 2, 20 + rel.x + 1, 20 + rel.y + 1));
        ASSERT_TRUE(g.Table().Groups.Together(1, 2));
    }
};

class HistoryTest : public ::testing::Test {
  protected:
    // The board comes first because f and g refer into it; the constructor of HistoryBoard has
    // dealt the game before a test body starts.
    HistoryBoard b;
    GameFixture& f = b.f;
    Game& g = b.g;
};

// Each case runs on its own board: prepare, clear the history, move, undo, redo. The states taken
// before and after the move are what undo and redo must give back, and a second undo or redo must
// change nothing.
TEST(History, EveryKindOfMoveIsUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void(HistoryBoard&)> prepare;  // not recorded: the history is cleared
        // Must change the table and be recorded as exactly one step, however many pieces it moves.
        std::function<void(HistoryBoard&)> move;
    };
    const Case cases[] = {
        {"drop of a piece", nullptr,
         [](HistoryBoard& t) { ASSERT_TRUE(DragPieceTo(t.g, 1, 400, 500)); }},
        {"snap home", nullptr,
         [](HistoryBoard& t) {
             // Dropped 3 pixels right of its home and 2 above it, near enough to be placed there.
             ASSERT_TRUE(DragPieceTo(t.g, 1, t.f.HomeX(1) + 3, t.f.HomeY(1) - 2));
             ASSERT_TRUE(IsPlaced(t.g, 1));
         }},
        {"quarter turn", [](HistoryBoard& t) { t.g.Options().Form4.RotationItem = 1; },
         [](HistoryBoard& t) {
             const Point p = RaisedGrabPoint(t.g, 1);
             t.g.PaintBox1MouseDown(MouseButton::Right, {}, p.x, p.y);
             t.g.PaintBox1MouseUp(MouseButton::Right, {}, p.x, p.y);
             ASSERT_EQ(CellOf(t.g, 1).Rotation, 1);
         }},
        {"join", [](HistoryBoard& t) { t.g.AssemblerClick(); }, [](HistoryBoard& t) { t.Join(); }},
        {"drop of a group",
         [](HistoryBoard& t) {
             t.g.AssemblerClick();
             t.Join();
         },
         [](HistoryBoard& t) {
             ASSERT_TRUE(DragPieceTo(t.g, 1, 60, 400));
             ASSERT_TRUE(t.g.Table().Groups.Together(1, 2));
         }},
        {"group snapped home",
         [](HistoryBoard& t) {
             t.g.AssemblerClick();
             t.Join();
         },
         [](HistoryBoard& t) {
             // Only piece 1 is dragged, yet piece 2 must be placed with it. Once home the two are
             // no longer a group, so undo has to restore the group as well as the places.
             ASSERT_TRUE(DragPieceTo(t.g, 1, t.f.HomeX(1) + 2, t.f.HomeY(1) + 2));
             ASSERT_TRUE(IsPlaced(t.g, 2));
             ASSERT_FALSE(t.g.Table().Groups.Together(1, 2));
         }},
        {"automatic placement", nullptr,
         [](HistoryBoard& t) {
             const Point p = RaisedGrabPoint(t.g, 1);
             // With this modifier the press alone places the piece, so no release is sent.
             t.g.PaintBox1MouseDown(MouseButton::Left, {false, true, false}, p.x, p.y);
             ASSERT_TRUE(IsPlaced(t.g, 1));
         }},
        {"spread", nullptr, [](HistoryBoard& t) { t.g.EtalerClick(); }},
        {"restart",
         [](HistoryBoard& t) {
             t.g.AssemblerClick();
             t.Join();
             // Gives the restart a placed piece to take off the board besides the group to break,
             // and undo both to bring back.
             PutPiece(t.g, 7, t.f.HomeX(7), t.f.HomeY(7));
             SetPlaced(t.g, 7, true);
         },
         [](HistoryBoard& t) { t.g.RecommencerClick(); }},
        {"solution",
         [](HistoryBoard& t) {
             // The group is made first so that undoing the solution must restore it along with the
             // places of all the pieces.
             t.g.AssemblerClick();
             t.Join();
         },
         [](HistoryBoard& t) {
             t.g.SolutionClick();
             ASSERT_EQ(t.g.Phase(), Phase::Done);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBoard t;
        // A case with nullptr holds an empty function, and calling that would throw.
        if (c.prepare) c.prepare(t);
        // Preparing may have recorded steps of its own, such as the drop that joins; cleared, the
        // history can hold nothing but the move under test.
        Internals(t.g).ClearHistory();
        ASSERT_FALSE(Internals(t.g).UndoHistory().CanUndo());
        ASSERT_FALSE(Internals(t.g).Menu(MenuItem::Annuler).enabled);
        const TableState before = StateOf(t.g);
        c.move(t);
        const TableState after = StateOf(t.g);
        // Without a real change the undo check below would pass even if undo did nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(Internals(t.g).UndoHistory().Steps(), 1u);
        EXPECT_TRUE(Internals(t.g).Menu(MenuItem::Annuler).enabled);
        EXPECT_FALSE(Internals(t.g).Menu(MenuItem::Retablir).enabled);

        t.g.AnnulerClick();
        EXPECT_EQ(StateOf(t.g), before);
        // StateOf reads the model only; this compares what is painted as well.
        EXPECT_EQ(DifferenceFromRepaint(t.g), 0);
        EXPECT_FALSE(Internals(t.g).Menu(MenuItem::Annuler).enabled);
        EXPECT_TRUE(Internals(t.g).Menu(MenuItem::Retablir).enabled);
        t.g.AnnulerClick();  // nothing more to undo
        EXPECT_EQ(StateOf(t.g), before);

        t.g.RetablirClick();
        EXPECT_EQ(StateOf(t.g), after);
        EXPECT_EQ(DifferenceFromRepaint(t.g), 0);
        t.g.RetablirClick();  // nothing more to redo
        EXPECT_EQ(StateOf(t.g), after);
    }
}

// Two drops of piece 1 and one undo leave one step, and the drop of piece 2 makes it two while the
// undone drop can no longer be redone. Two undos then bring piece 2 back to x 200 and piece 1 to x
// 20.
TEST_F(HistoryTest, AClickThatMovesNothingIsNoStepAndANewMoveDropsTheRedo) {
    const Point p = RaisedGrabPoint(g, 1);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p.x, p.y);
    g.PaintBox1MouseUp(MouseButton::Left, {}, p.x, p.y);
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 0u);

    ASSERT_TRUE(DragPieceTo(g, 1, 300, 400));
    ASSERT_TRUE(DragPieceTo(g, 1, 320, 420));
    g.AnnulerClick();
    EXPECT_TRUE(Internals(g).UndoHistory().CanRedo());
    ASSERT_TRUE(DragPieceTo(g, 2, 500, 420));
    EXPECT_FALSE(Internals(g).UndoHistory().CanRedo());
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 2u);
    g.AnnulerClick();
    g.AnnulerClick();
    EXPECT_EQ(g.Table().Pool->PositionX(1), 20);
    EXPECT_EQ(g.Table().Pool->PositionX(2), 200);
}

TEST_F(HistoryTest, TheHistoryKeepsItsLastThousandStepsAndANewGameClearsIt) {
    const int steps = int(History::kMaxSteps) + 50;
    // The drops alternate between x 300 for even i and 340 for odd i, so each one moves the piece
    // and is recorded.
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(DragPieceTo(g, 1, 300 + i % 2 * 40, 400));
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), History::kMaxSteps);
    // Each step here moves a single piece, so the moves must be trimmed together with the steps.
    EXPECT_EQ(Internals(g).UndoHistory().Moves(), History::kMaxSteps);
    // Undoing all that is kept takes back every drop but the first 50. The last of these has i =
    // 49, which is odd, so the piece ends at 300 + 40 = 340.
    for (std::size_t i = 0; i < History::kMaxSteps; ++i) g.AnnulerClick();
    EXPECT_FALSE(Internals(g).UndoHistory().CanUndo());
    // The oldest steps went: piece 1 lies where the 50th drop left it.
    EXPECT_EQ(g.Table().Pool->PositionX(1), 300 + (steps - 1 - int(History::kMaxSteps)) % 2 * 40);

    // One redo leaves steps on both sides, so the new game has both an undo and a redo to clear.
    g.RetablirClick();
    Internals(g).ReleasePieces();
    f.Deal();
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 0u);
    EXPECT_FALSE(Internals(g).Menu(MenuItem::Annuler).enabled);
    EXPECT_FALSE(Internals(g).Menu(MenuItem::Retablir).enabled);
}

TEST_F(HistoryTest, AFinishedSolutionUndoneIsNotFinished) {
    f.clock.AdvanceSeconds(30);
    // Kept to be compared exactly: undo must leave the start time alone, not work out a new one.
    const double start = Internals(g).StartTime();
    const TableState before = StateOf(g);
    g.SolutionClick();
    ASSERT_EQ(g.Phase(), Phase::Done);
    ASSERT_TRUE(f.window.congratulationShown);
    EXPECT_FALSE(f.window.timerEnabled);

    g.AnnulerClick();
    EXPECT_EQ(StateOf(g), before);
    EXPECT_EQ(g.Phase(), Phase::Playing);
    EXPECT_FALSE(f.window.congratulationShown);
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(Internals(g).StartTime(), start);  // the chronometer is not touched
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Solution).enabled);
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces");
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // Made again, it is finished again and congratulated.
    g.RetablirClick();
    EXPECT_EQ(g.Phase(), Phase::Done);
    EXPECT_TRUE(f.window.congratulationShown);
    EXPECT_FALSE(f.window.timerEnabled);
}

// The count stays at 1 through the undo and the redo of the placement: undo does not lower it, and
// redo does not count the piece twice. Only the restart sets it to 0, and undoing the restart
// gives 1 again.
TEST_F(HistoryTest, TheCheatCountCountsWhatWasDone) {
    const Point p = RaisedGrabPoint(g, 1);
    g.PaintBox1MouseDown(MouseButton::Left, {true, false, false}, p.x, p.y);
    ASSERT_TRUE(IsPlaced(g, 1));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
    g.AnnulerClick();
    EXPECT_FALSE(IsPlaced(g, 1));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
    g.RetablirClick();
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);

    // A restart forgets the count; taking it back brings back what it had counted.
    g.RecommencerClick();
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    g.AnnulerClick();
    EXPECT_TRUE(IsPlaced(g, 1));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
}

TEST_F(HistoryTest, NoUndoWhileTheGameMovesPiecesOrAPieceIsDragged) {
    ASSERT_TRUE(DragPieceTo(g, 1, 300, 400));
    const Point p = RaisedGrabPoint(g, 2);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p.x, p.y);
    // The button is still down, so this undo must be refused and piece 1 stays at x 300.
    g.AnnulerClick();
    EXPECT_EQ(g.Table().Pool->PositionX(1), 300);
    // Released where it was pressed, piece 2 has not moved and no step is added. The drop of piece
    // 1 therefore remains the last step, which the final undo takes back to x 20.
    g.PaintBox1MouseUp(MouseButton::Left, {}, p.x, p.y);

    // Only the flag is set, no solution runs; it is enough to refuse the undo.
    Internals(g).SetSolving(true);
    g.AnnulerClick();
    EXPECT_EQ(g.Table().Pool->PositionX(1), 300);
    Internals(g).SetSolving(false);
    g.AnnulerClick();
    EXPECT_EQ(g.Table().Pool->PositionX(1), 20);
}

// The scoped record of a move: a step only when committed, none when left, and a record whose
// move a later one committed first touches neither.
TEST_F(HistoryTest, AMoveRecordIsOneStepOnlyWhenCommitted) {
    Moves& moves = Internals(g).Moves();
    TPool& pool = *g.Table().Pool;
    // Writes to the pool directly, without the mouse handlers, so a step can only come from the
    // records opened here.
    const auto move = [&pool](int n) { pool.SetPosition(n, pool.PositionX(n) + 30, 50); };
    {
        // Goes out of scope without a commit, which closes the move and adds no step.
        MoveRecord left = moves.Record(1);
        move(1);
    }
    EXPECT_FALSE(moves.Open());
    EXPECT_EQ(moves.History().Steps(), 0u);

    MoveRecord first = moves.Record(0);
    move(1);
    // Read after the first move, as undoing the second must leave piece 1 here.
    const int firstX = pool.PositionX(1);
    const Point secondFrom{pool.PositionX(2), pool.PositionY(2)};
    {
        // Beginning a move while one is open commits that one first.
        MoveRecord second = moves.Record(0);
        first = MoveRecord();  // the first record's move is no longer open: nothing aborts
        EXPECT_TRUE(moves.Open());
        move(2);
        second.Commit();
    }
    EXPECT_FALSE(moves.Open());
    // One step was committed when the second record was opened, the other by its own Commit.
    EXPECT_EQ(moves.History().Steps(), 2u);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Annuler).enabled);

    // The last step is the second move alone.
    g.AnnulerClick();
    EXPECT_EQ((Point{pool.PositionX(2), pool.PositionY(2)}), secondFrom);
    EXPECT_EQ(pool.PositionX(1), firstX);
    EXPECT_TRUE(moves.History().CanRedo());
}

}  // namespace
}  // namespace morcel
