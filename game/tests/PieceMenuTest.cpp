// The "&Pièces" menu through the game's handlers: pieces that join and move, turn, snap and
// leave as groups; placed pieces that a press passes over; spreading the pile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "game/Pieces.h"
#include "game/tests/GameInternals.h"
#include "game/tests/PlayHelpers.h"
#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

Point At(const Game& g, int n) {
    return {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)};
}

// The unturned frame of piece n at its home.
PieceFrame FrameOf(const Game& g, int n) {
    const GridPlace place = PlaceOf(n, g.Layout().Columns);
    const Rect b = Internals(g).GetPieceBounds(place.row, place.column);
    const Point home = HomeOf(g, n);
    return {home.x, home.y, b.right - b.left + 1, b.bottom - b.top + 1};
}

class PieceMenuTest : public DealtGameTest {
  protected:
    int below = 0;  // the piece under piece 1

    const PieceGroups& Groups() { return Internals(g).Groups(); }

    void SetUp() override {
        DealtGameTest::SetUp();
        if (HasFatalFailure()) return;
        below = 1 + g.Layout().Columns;
        // Every piece about its home, loose and a pixel or two off, so that no two lie
        // exactly together; the left margin of the board is free.
        for (int n = 1; n <= g.Layout().PieceCount; ++n)
            g.Table().Pool->SetPosition(n, f.HomeX(n) + n % 2, f.HomeY(n) + n % 3);
        PutPiece(g, 1, 20, 30);
    }

    // Where piece b lies when it lies exactly beside a as it is turned now.
    Point Beside(int a, int b) {
        const Point rel = RelativePlace(FrameOf(g, a), FrameOf(g, b), CellOf(g, a).Rotation);
        return {At(g, a).x + rel.x, At(g, a).y + rel.y};
    }

    // Pieces 1, below and the one under it joined in a column at the board's left.
    void JoinColumn() {
        g.AssemblerClick();
        ASSERT_TRUE(g.Options().PiecesMenu.JoinNeighbours);
        for (int n : {below, below + g.Layout().Columns}) {
            const int above = n - g.Layout().Columns;
            const Point p = Beside(above, n);
            ASSERT_TRUE(DragPieceTo(g, n, p.x + 4, p.y - 3));
        }
        ASSERT_EQ(Groups().Size(1), 3);
    }

    void ExpectColumnExact() {
        EXPECT_EQ(At(g, below), Beside(1, below));
        EXPECT_EQ(At(g, below + g.Layout().Columns), Beside(below, below + g.Layout().Columns));
    }
};

TEST_F(PieceMenuTest, TwoAndThenThreePiecesJoinAtTheirExactPlaces) {
    // Off, a drop beside a neighbour joins nothing.
    Point p = Beside(1, below);
    ASSERT_TRUE(DragPieceTo(g, below, p.x + 4, p.y - 3));
    EXPECT_EQ(Groups().Size(1), 1);
    EXPECT_EQ(At(g, below), (Point{p.x + 4, p.y - 3}));

    g.AssemblerClick();
    EXPECT_TRUE(f.window.menuChecked[int(MenuItem::Assembler)]);
    // Not within the snap distance: no join.
    ASSERT_TRUE(DragPieceTo(g, below, p.x + g.Options().Rules.SnapDistance, p.y));
    EXPECT_EQ(Groups().Size(1), 1);
    ASSERT_TRUE(DragPieceTo(g, below, p.x - 11, p.y + 11));
    EXPECT_TRUE(Groups().Together(1, below));
    EXPECT_EQ(At(g, below), p);
    EXPECT_EQ(At(g, 1), (Point{20, 30}));  // the neighbour stays

    const int third = below + g.Layout().Columns;
    p = Beside(below, third);
    ASSERT_TRUE(DragPieceTo(g, third, p.x + 6, p.y + 2));
    EXPECT_EQ(Groups().Size(third), 3);
    ExpectColumnExact();
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces");
}

TEST_F(PieceMenuTest, AGroupDragMovesEveryMemberAndRedrawsOnlyItsRectangles) {
    JoinColumn();
    const int third = below + g.Layout().Columns;
    const auto grab = GrabPoint(g, below);
    ASSERT_TRUE(grab);
    const int layer = g.Table().TopLayer;
    g.PaintBox1MouseDown(MouseButton::Left, {}, grab->x, grab->y);
    ASSERT_TRUE(g.CurrentDrag().has_value());
    EXPECT_EQ(DraggedPiece(g), below);
    // The whole group rises, the pressed piece on top.
    EXPECT_EQ(g.Table().TopLayer, layer + 1);
    EXPECT_EQ(g.Table().Pool->Last->Index, below);
    for (int n : {1, below, third}) EXPECT_EQ(g.Table().Pool->Sprite(n)->Layer, g.Table().TopLayer);

    const Point steps[] = {{25, 10}, {60, 40}, {140, 90}, {300, 100}, {-5000, -5000}};
    for (const Point& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        f.window.damage.clear();
        g.PaintBox1MouseMove({}, grab->x + s.x, grab->y + s.y);
        ExpectColumnExact();
        Rect drawn;
        for (const Rect& r : f.window.damage) drawn = UnionRect(drawn, r);
        EXPECT_LT(drawn.Width() * drawn.Height(), g.BoardWidth() * g.BoardHeight() / 4);
        EXPECT_EQ(DifferenceFromRepaint(g), 0);
    }
    // Far off the board: every member's hot spot stays on it.
    for (int n : {1, below, third}) {
        EXPECT_GE(At(g, n).x + g.Table().Pool->HotSpotX(n), 0) << n;
        EXPECT_GE(At(g, n).y + g.Table().Pool->HotSpotY(n), 0) << n;
    }
    EXPECT_EQ(At(g, 1).y + g.Table().Pool->HotSpotY(1), 0);
    g.PaintBox1MouseUp(MouseButton::Left, {}, 0, 0);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(Groups().Size(1), 3);
    ExpectColumnExact();
}

TEST_F(PieceMenuTest, AGroupSnapsHomeWholeWhenTheDraggedPieceWould) {
    JoinColumn();
    // Dropped 8 pixels from home, the column goes home and every member counts as placed.
    ASSERT_TRUE(DragPieceTo(g, below, f.HomeX(below) + 8, f.HomeY(below) - 8));
    for (int n : {1, below, below + g.Layout().Columns}) {
        EXPECT_EQ(At(g, n), (Point{f.HomeX(n), f.HomeY(n)})) << n;
        EXPECT_TRUE(IsPlaced(g, n)) << n;
        EXPECT_EQ(Groups().Size(n), 1) << n;
        EXPECT_EQ(g.Table().Pool->Sprite(n)->Layer, 0) << n;
    }
    EXPECT_EQ(f.window.piecesText, "3 / 48 pièces");
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(PieceMenuTest, ARightClickTurnsTheWholeGroupAboutThePressedPiece) {
    PutPiece(g, 1, 120, 30);  // room to turn on every side
    JoinColumn();
    g.Options().Form4.RotationItem = 1;
    const int third = below + g.Layout().Columns;
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        const Point pivot = At(g, below);
        const auto grab = GrabPoint(g, below);
        ASSERT_TRUE(grab);
        g.PaintBox1MouseDown(MouseButton::Right, {}, grab->x, grab->y);
        g.PaintBox1MouseUp(MouseButton::Right, {}, grab->x, grab->y);
        EXPECT_FALSE(g.CurrentDrag().has_value());
        EXPECT_EQ(At(g, below), pivot);
        for (int n : {1, below, third}) {
            EXPECT_EQ(CellOf(g, n).Rotation, turn % 4) << n;
            EXPECT_EQ(g.Table().Pool->Sprite(n)->QuarterTurns, turn % 4) << n;
        }
        // The turned column lies as the turned picture has it.
        EXPECT_EQ(At(g, 1), Beside(below, 1));
        EXPECT_EQ(At(g, third), Beside(below, third));
        EXPECT_EQ(Groups().Size(1), 3);
        EXPECT_EQ(DifferenceFromRepaint(g), 0);
    }

    // A turned loose piece joins only a neighbour with its own turn, at the turned place.
    g.PaintBox1MouseDown(MouseButton::Right, {}, GrabPoint(g, below)->x, GrabPoint(g, below)->y);
    ASSERT_EQ(CellOf(g, 1).Rotation, 1);
    const int right = 2;
    PutPiece(g, right, 700, 560);
    const Point p = Beside(1, right);
    ASSERT_TRUE(DragPieceTo(g, right, p.x + 3, p.y + 3));
    EXPECT_FALSE(Groups().Together(1, right));  // unturned
    const auto grab = GrabPoint(g, right);
    g.PaintBox1MouseDown(MouseButton::Right, {}, grab->x, grab->y);
    ASSERT_EQ(CellOf(g, right).Rotation, 1);
    const Point q = Beside(1, right);
    ASSERT_TRUE(DragPieceTo(g, right, q.x - 2, q.y + 5));
    EXPECT_TRUE(Groups().Together(1, right));
    EXPECT_EQ(At(g, right), q);
}

TEST_F(PieceMenuTest, PlacingByTheGameTakesOnePieceOutOfItsGroup) {
    JoinColumn();
    g.Options().Rules.SolutionSpeed = 3;
    // The middle piece, placed by a Ctrl press, leaves two pieces that no longer touch.
    const auto grab = GrabPoint(g, below);
    ASSERT_TRUE(grab);
    g.PaintBox1MouseDown(MouseButton::Left, {false, true, false}, grab->x, grab->y);
    EXPECT_TRUE(IsPlaced(g, below));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 1);
    for (int n : {1, below, below + g.Layout().Columns}) EXPECT_EQ(Groups().Size(n), 1) << n;

    // The solution takes grouped pieces one by one and ends with every piece alone.
    g.PaintBox1MouseUp(MouseButton::Left, {}, grab->x, grab->y);
    PutPiece(g, below, 20, 200);
    SetPlaced(g, below, false);
    const Point p = Beside(1, below);
    ASSERT_TRUE(DragPieceTo(g, below, p.x, p.y + 1));
    ASSERT_EQ(Groups().Size(1), 3);
    g.SolutionClick();
    EXPECT_TRUE((g.Phase() == Phase::Done));
    for (int n = 1; n <= g.Layout().PieceCount; ++n) {
        EXPECT_EQ(Groups().Size(n), 1) << n;
        EXPECT_EQ(At(g, n), (Point{f.HomeX(n), f.HomeY(n)})) << n;
    }
}

TEST_F(PieceMenuTest, RestartAndSwitchingJoiningOffLetEveryPieceGoAlone) {
    JoinColumn();
    g.AssemblerClick();  // off
    EXPECT_EQ(Groups().Size(1), 1);
    ASSERT_TRUE(DragPieceTo(g, below, 400, 600));
    EXPECT_EQ(At(g, 1), (Point{20, 30}));
    // Back on: the two that still lie exactly together join again.
    g.AssemblerClick();
    EXPECT_EQ(Groups().Size(1), 1);
    const Point p = Beside(1, below);
    ASSERT_TRUE(DragPieceTo(g, below, p.x, p.y));
    EXPECT_EQ(Groups().Size(1), 3);
    g.RecommencerClick();
    for (int n = 1; n <= g.Layout().PieceCount; ++n) ASSERT_EQ(Groups().Size(n), 1) << n;
}

// A board made narrower brings a group back within reach as a whole, every member still at
// its exact place.
TEST_F(PieceMenuTest, AResizedBoardMovesNoGroup) {
    PutPiece(g, 1, 900, 100);
    JoinColumn();
    const Point first = At(g, 1);
    f.window.boardWidth = 700;
    g.BoardResized();
    EXPECT_EQ(Groups().Size(1), 3);
    ExpectColumnExact();
    EXPECT_EQ(At(g, 1), first);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// With placed pieces fixed a press passes over them: a placed piece is not picked, a Ctrl
// press on it places nothing, and a loose piece lying over it is picked as before.
TEST_F(PieceMenuTest, FixedPlacedPiecesAreNeverPicked) {
    PutPiece(g, 1, f.HomeX(1), f.HomeY(1));
    for (int n = 1; n <= g.Layout().PieceCount; ++n) SetPlaced(g, n, true);
    const int n = 12;
    const Point home{f.HomeX(n), f.HomeY(n)};
    PutPiece(g, n, home.x, home.y);
    const auto grab = GrabPoint(g, n);
    ASSERT_TRUE(grab);

    struct Case {
        bool locked;
        ShiftState keys;
        int picked;
    };
    const Case cases[] = {{false, {}, n},
                          {true, {}, 0},
                          {true, {false, true, false}, 0},
                          {true, {true, false, false}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << c.keys.ctrl << c.keys.shift);
        g.Options().PiecesMenu.LockPlaced = c.locked;
        g.PaintBox1MouseDown(MouseButton::Left, c.keys, grab->x, grab->y);
        EXPECT_EQ(DraggedPiece(g), c.picked);
        EXPECT_EQ(g.CurrentDrag().has_value(), c.picked != 0);
        g.PaintBox1MouseUp(MouseButton::Left, {}, grab->x, grab->y);
        EXPECT_EQ(At(g, n), home);
        EXPECT_TRUE(IsPlaced(g, n));
        EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    }

    // A loose piece lying over it is picked there.
    PutPiece(g, 1, home.x + 5, home.y + 5);
    SetPlaced(g, 1, false);
    g.Table().Pool->BringToTop(1, ++Internals(g).Table().TopLayer);
    g.Table().Pool->Update();
    g.PaintBox1MouseDown(MouseButton::Left, {}, home.x + 10, home.y + 10);
    EXPECT_EQ(DraggedPiece(g), 1);
    EXPECT_TRUE(g.CurrentDrag().has_value());
}

TEST_F(PieceMenuTest, TheMenuCommandsLeavePiecesAloneWhileTheGameMovesThem) {
    JoinColumn();
    std::vector<Point> before;
    for (int n = 1; n <= g.Layout().PieceCount; ++n) before.push_back(At(g, n));
    Internals(g).SetSolving(true);
    g.EtalerClick();
    Internals(g).SetSolving(false);
    Internals(g).SetGliding(1);
    g.EtalerClick();
    Internals(g).SetGliding(0);
    for (int n = 1; n <= g.Layout().PieceCount; ++n)
        EXPECT_EQ(At(g, n), before[std::size_t(n - 1)]) << n;
    // Spreading moves loose lone pieces off the picture's place and leaves the group.
    g.EtalerClick();
    for (int n : {1, below, below + g.Layout().Columns})
        EXPECT_EQ(At(g, n), before[std::size_t(n - 1)]);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
}

// How much of each piece's own pixels the board shows: every sprite's opaque pixels claimed
// from the bottom of the pile up, then counted per piece.
struct Visibility {
    double mean = 0;
    double least = 1;
    int hidden = 0;        // pieces of which nothing shows
    int withoutPatch = 0;  // pieces without a fully visible tab x tab square of their own
};

Visibility MeasureVisibility(const Game& g, int tab) {
    const int w = g.Table().Board->Width(), h = g.Table().Board->Height();
    std::vector<int> owner(std::size_t(w) * std::size_t(h), 0);
    for (const TSprite* s = g.Table().Pool->First; s; s = s->Next) {
        const Bitmap& frame = *s->Strip->Frames.front();
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                const int bx = s->Left + x, by = s->Top + y;
                if (bx < 0 || by < 0 || bx >= w || by >= h || frame.Row(y)[x] == 0) continue;
                owner[std::size_t(by) * std::size_t(w) + std::size_t(bx)] = s->Index;
            }
    }
    Visibility v;
    const int count = g.Table().Pool->Capacity;
    for (int n = 1; n <= count; ++n) {
        const TSprite* s = g.Table().Pool->Sprite(n);
        const Bitmap& frame = *s->Strip->Frames.front();
        const int fw = frame.Width(), fh = frame.Height();
        // Prefix sums of the piece's visible pixels over its frame.
        std::vector<int> sum(std::size_t(fw + 1) * std::size_t(fh + 1), 0);
        int own = 0, shown = 0;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                const int bx = s->Left + x, by = s->Top + y;
                const bool mine = frame.Row(y)[x] != 0;
                const bool seen = mine && bx >= 0 && by >= 0 && bx < w && by < h &&
                                  owner[std::size_t(by) * std::size_t(w) + std::size_t(bx)] == n;
                own += mine;
                shown += seen;
                sum[std::size_t(y + 1) * std::size_t(fw + 1) + std::size_t(x + 1)] =
                    int(seen) + sum[std::size_t(y) * std::size_t(fw + 1) + std::size_t(x + 1)] +
                    sum[std::size_t(y + 1) * std::size_t(fw + 1) + std::size_t(x)] -
                    sum[std::size_t(y) * std::size_t(fw + 1) + std::size_t(x)];
            }
        bool patch = false;
        for (int y = tab; y <= fh && !patch; ++y)
            for (int x = tab; x <= fw && !patch; ++x) {
                const auto at = [&](int xx, int yy) {
                    return sum[std::size_t(yy) * std::size_t(fw + 1) + std::size_t(xx)];
                };
                patch =
                    at(x, y) - at(x - tab, y) - at(x, y - tab) + at(x - tab, y - tab) == tab * tab;
            }
        const double fraction = own > 0 ? double(shown) / own : 1.0;
        v.mean += fraction / count;
        v.least = std::min(v.least, fraction);
        v.hidden += shown == 0;
        v.withoutPatch += !patch;
    }
    return v;
}

// 540 pieces of a "Difficile" game on a 1920 x 1080 board: dealt, many lie wholly under others;
// spread, every piece shows most of itself and at least a tab-sized patch.
TEST(PieceMenuSpread, FiveHundredFortyPiecesAllShowAfterSpreading) {
    GameFixture f(1920, 1080, 1920);
    f.game.Options().Form4.RotationItem = 1;
    f.Deal(1150, 840, 0);
    Game& g = f.game;
    ASSERT_EQ(g.Layout().PieceCount, 540);
    const Visibility dealt = MeasureVisibility(g, g.Layout().TabSize);

    g.EtalerClick();
    const Visibility spread = MeasureVisibility(g, g.Layout().TabSize);
    std::printf(
        "visible fraction of each piece's own pixels: dealt mean %.3f least %.3f, %d "
        "hidden; spread mean %.3f least %.3f, %d hidden, %d without a %d px patch\n",
        dealt.mean, dealt.least, dealt.hidden, spread.mean, spread.least, spread.hidden,
        spread.withoutPatch, g.Layout().TabSize);
    EXPECT_GT(dealt.hidden, 0);
    EXPECT_EQ(spread.hidden, 0);
    EXPECT_EQ(spread.withoutPatch, 0);
    // The free board is smaller than all the pieces together: some overlap cannot be avoided.
    EXPECT_GE(spread.least, 0.25);
    EXPECT_GE(spread.mean, 0.62);
    EXPECT_GT(spread.mean, dealt.mean + 0.15);
    // Nothing lies on the picture's place, nothing counts as placed or as cheating.
    const Rect frame{g.Layout().PictureLeft - 2, g.Layout().PictureTop - 2,
                     g.Layout().PictureLeft + g.Pictures().BoardPicture->Width() + 2,
                     g.Layout().PictureTop + g.Pictures().BoardPicture->Height() + 2};
    for (int n = 1; n <= g.Layout().PieceCount; ++n) {
        const TSprite* s = g.Table().Pool->Sprite(n);
        const Rect r{s->Left, s->Top, s->Left + s->Strip->FrameWidth,
                     s->Top + s->Strip->FrameHeight};
        ASSERT_TRUE(IntersectRect(r, frame).IsEmpty()) << n;
        ASSERT_EQ(IntersectRect(r, {0, 0, g.BoardWidth(), g.BoardHeight()}), r) << n;
        ASSERT_FALSE(IsPlaced(g, n));
    }
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// On a table made for a chosen count the deal keeps off the picture's frame, and spreading
// gives every piece a place of its own: no two overlap, each wholly on the table.
TEST(PieceMenuSpread, AChosenCountTableHoldsEveryPieceApart) {
    for (const int asked : {24, 300, 1000}) {
        SCOPED_TRACE(asked);
        GameFixture f(1016, 650, 1280);
        f.game.Options().Form4.RotationItem = 1;
        f.game.Options().Form2.ChosenCount = asked;
        f.Deal(1600, 1200, kChosenCountItem);
        Game& g = f.game;
        const BoardLayout& l = g.Layout();
        ASSERT_NEAR(l.PieceCount, asked, asked / 20 + 1);
        ASSERT_EQ(g.Table().Board->Width(), l.TableWidth);
        ASSERT_EQ(g.Table().Board->Height(), l.TableHeight);
        const Rect table{0, 0, l.TableWidth, l.TableHeight};
        // The deal's grid: 16 pixels, finer with finer pieces.
        const int step = l.SizeLevel >= 2 ? 16 : 8;
        const auto rectOf = [&g](int n) {
            const TSprite* s = g.Table().Pool->Sprite(n);
            return Rect{s->Left, s->Top, s->Left + s->Strip->FrameWidth,
                        s->Top + s->Strip->FrameHeight};
        };
        std::set<std::pair<int, int>> places;
        for (int n = 1; n <= l.PieceCount; ++n) {
            ASSERT_TRUE(IntersectRect(rectOf(n), Internals(g).PictureFrameRect()).IsEmpty())
                << "dealt " << n;
            ASSERT_EQ(g.Table().Pool->PositionX(n) % step, step / 2) << n;
            ASSERT_EQ(g.Table().Pool->PositionY(n) % step, step / 2) << n;
            places.insert({g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)});
        }
        // Scattered over the whole room, not dealt again and again into the same places.
        EXPECT_GE(places.size(), std::size_t(l.PieceCount) * 9 / 10);

        g.EtalerClick();
        std::vector<Rect> rects;
        for (int n = 1; n <= l.PieceCount; ++n) {
            const Rect r = rectOf(n);
            ASSERT_EQ(IntersectRect(r, table), r) << n;
            ASSERT_TRUE(IntersectRect(r, Internals(g).PictureFrameRect()).IsEmpty()) << n;
            for (std::size_t k = 0; k < rects.size(); ++k)
                ASSERT_TRUE(IntersectRect(r, rects[k]).IsEmpty()) << n << " over " << k + 1;
            rects.push_back(r);
        }
        EXPECT_EQ(DifferenceFromRepaint(g), 0);
    }
}

// Spreading uses the part of the table in view only.
TEST(PieceMenuSpread, PiecesGoWhereThePlayerSees) {
    GameFixture f(1016, 650, 1280);
    f.game.Options().Form2.ChosenCount = 300;
    f.Deal(1600, 1200, kChosenCountItem);
    Game& g = f.game;
    const Rect view{100, 50, 100 + g.Layout().TableWidth / 2, 50 + g.Layout().TableHeight};
    f.window.visibleTable = view;
    g.EtalerClick();
    for (int n = 1; n <= g.Layout().PieceCount; ++n) {
        const TSprite* s = g.Table().Pool->Sprite(n);
        const int hx = s->Left + g.Table().Pool->HotSpotX(n);
        const int hy = s->Top + g.Table().Pool->HotSpotY(n);
        ASSERT_TRUE(view.Contains(hx, hy)) << n;
    }
}

// Quitting keeps no groups, only places and the option; resuming joins again the neighbours
// that lie exactly beside each other.
TEST(PieceMenuResume, GroupsComeBackFromTheSavedPlaces) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    int below = 0;
    {
        ShellGame s;
        s.NewGame("chat.bmp");
        Game& g = s.game;
        ASSERT_NE(g.Table().Pool, nullptr);
        g.AssemblerClick();
        below = 1 + g.Layout().Columns;
        const Point right = RelativePlace(FrameOf(g, 1), FrameOf(g, 2), 0);
        const Point under = RelativePlace(FrameOf(g, 1), FrameOf(g, below), 0);
        g.Table().Pool->SetPosition(1, 30, 40);
        g.Table().Pool->SetPosition(2, 30 + right.x, 40 + right.y);
        g.Table().Pool->SetPosition(below, 30 + under.x + 1, 40 + under.y);  // a pixel off
        g.Table().Pool->Update();
        g.QuitterClick();
        ASSERT_TRUE(s.window.closed);
    }
    ShellGame s;
    s.window.answerYes = true;
    s.game.FormActivate();
    ASSERT_NE(s.game.Table().Pool, nullptr);
    EXPECT_TRUE(s.game.Options().PiecesMenu.JoinNeighbours);
    EXPECT_TRUE(s.window.menuChecked[int(MenuItem::Assembler)]);
    const PieceGroups& groups = Internals(s.game).Groups();
    EXPECT_TRUE(groups.Together(1, 2));
    EXPECT_EQ(groups.Size(1), 2);
    EXPECT_EQ(groups.Size(below), 1);
}

}  // namespace
}  // namespace morcel
