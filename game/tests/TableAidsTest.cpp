// The aids at the table through the game's handlers: the outline that flashes on a snap or a
// join, the sounds, a selection made with a rubber band or Ctrl + click and moved or turned as
// one, the edge pieces sorted apart or shown alone, the ghost of the picture and the table's
// colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "game/Highlight.h"
#include "game/Pieces.h"
#include "game/tests/GameInternals.h"
#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

Point At(const Game& g, int n) {
    return {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)};
}

// The pixels of piece n's frame as it shows now.
std::vector<std::uint32_t> FramePixels(const Game& g, int n) {
    const Bitmap& frame = *g.Table().Pool->Sprite(n)->Strip->Frames.front();
    return {frame.Bits(), frame.Bits() + std::size_t(frame.Width()) * std::size_t(frame.Height())};
}

bool Shows(const Game& g, int n, TColor colour) {
    const std::vector<std::uint32_t> pixels = FramePixels(g, n);
    return std::find(pixels.begin(), pixels.end(), ColourToPixel(colour)) != pixels.end();
}

class TableAidsTest : public DealtGameTest {
  protected:
    Rect frame;

    void SetUp() override {
        DealtGameTest::SetUp();
        if (HasFatalFailure()) return;
        // Every piece a little off its home, loose; pieces 1, 2 and 3 in a column left of the
        // frame.
        for (int n = 1; n <= g.Layout().PieceCount; ++n)
            g.Table().Pool->SetPosition(n, f.HomeX(n) + n % 2, f.HomeY(n) + n % 3);
        frame = Internals(g).PictureFrameRect();
        ASSERT_GT(frame.left, FrameW(g, 1) + 40);
        for (int n = 1; n <= 3; ++n) g.Table().Pool->SetPosition(n, 20, 20 + (n - 1) * 150);
        g.Table().Pool->Update();
    }

    // A Shift + left drag over the empty table from one corner to the other (a plain left drag
    // there moves the view).
    void Band(Point from, Point to, ShiftState keys = {}) {
        keys.shift = true;
        ASSERT_FALSE(Internals(g).PieceAt(from.x, from.y));
        g.PaintBox1MouseDown(MouseButton::Left, keys, from.x, from.y);
        g.PaintBox1MouseMove(keys, (from.x + to.x) / 2, (from.y + to.y) / 2);
        g.PaintBox1MouseMove(keys, to.x, to.y);
        g.PaintBox1MouseUp(MouseButton::Left, keys, to.x, to.y);
    }

    std::vector<int> Selected() {
        std::vector<int> s = g.CurrentSelection().Pieces();
        std::sort(s.begin(), s.end());
        return s;
    }
};

TEST_F(TableAidsTest, ASnapFlashesTheOutlineThenLeavesTheBoardAsARepaintShowsIt) {
    const std::vector<std::uint32_t> own = FramePixels(g, 1);
    // A drop that does not snap asks for no tick.
    ASSERT_TRUE(DragPieceTo(g, 1, 25, 40));
    EXPECT_TRUE(f.window.feedbackTicks.empty());

    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1) + 3, f.HomeY(1) - 2));
    ASSERT_TRUE(IsPlaced(g, 1));
    ASSERT_EQ(f.window.feedbackTicks, (std::vector<int>{300}));
    EXPECT_TRUE(Shows(g, 1, kFlashOutline));
    EXPECT_TRUE(f.window.sounds.empty());  // "Sons" is off

    // An early tick asks again for what is left.
    f.clock.AdvanceSeconds(0.1);
    g.FeedbackTimer();
    ASSERT_EQ(f.window.feedbackTicks.size(), 2u);
    EXPECT_NEAR(f.window.feedbackTicks.back(), 200, 1);
    EXPECT_TRUE(Internals(g).Flashing());

    f.clock.AdvanceSeconds(0.25);
    g.FeedbackTimer();
    EXPECT_FALSE(Internals(g).Flashing());
    EXPECT_EQ(f.window.feedbackTicks.size(), 2u);
    EXPECT_EQ(FramePixels(g, 1), own);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TableAidsTest, AJoinFlashesTheGroupAndSoundsWhenSoundsAreOn) {
    g.Options().Form4.Sounds = true;
    g.AssemblerClick();
    const int below = 1 + g.Layout().Columns;
    // Piece "below" dropped just beside piece 1 joins it.
    const Rect b1 = FrameRectOf(g, 1);
    PutPiece(g, below, 300, 300);
    const Point home1 = HomeOf(g, 1), homeB = HomeOf(g, below);
    ASSERT_TRUE(
        DragPieceTo(g, below, b1.left + homeB.x - home1.x + 3, b1.top + homeB.y - home1.y - 2));
    ASSERT_TRUE(Internals(g).Groups().Together(1, below));
    EXPECT_EQ(f.window.sounds, (std::vector<GameSound>{GameSound::Join}));
    EXPECT_TRUE(Shows(g, 1, kFlashOutline) && Shows(g, below, kFlashOutline));
    f.clock.AdvanceSeconds(1);
    g.FeedbackTimer();
    EXPECT_FALSE(Shows(g, 1, kFlashOutline) || Shows(g, below, kFlashOutline));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // A snap and the last piece's completion have their own sounds.
    f.window.sounds.clear();
    for (int n = 2; n <= g.Layout().PieceCount; ++n)
        if (n != below) SetPlaced(g, n, true);
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1), f.HomeY(1)));
    EXPECT_EQ(f.window.sounds, (std::vector<GameSound>{GameSound::Snap, GameSound::Completion}));
}

TEST_F(TableAidsTest, ARubberBandSelectsThePiecesItTouchesAndCtrlClickAddsOrRemoves) {
    // A click on the empty table without a selection changes nothing on the board.
    Band({5, 5}, {5, 5});
    EXPECT_TRUE(g.CurrentSelection().Empty());
    EXPECT_TRUE(f.window.feedbackTicks.empty());

    // The band reaches into pieces 1 and 2 only.
    const Rect r2 = FrameRectOf(g, 2);
    Band({5, 5}, {r2.left + r2.Width() / 2, r2.top + r2.Height() / 2});
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shows(g, 1, kSelectionOutline) && Shows(g, 2, kSelectionOutline));
    EXPECT_FALSE(Shows(g, 3, kSelectionOutline));
    // The band itself is gone once released.
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // Ctrl + click adds piece 3, and takes piece 1 out.
    const auto p3 = GrabPoint(g, 3);
    const auto p1 = GrabPoint(g, 1);
    ASSERT_TRUE(p3 && p1);
    const ShiftState ctrl{false, true, false};
    g.PaintBox1MouseDown(MouseButton::Left, ctrl, p3->x, p3->y);
    g.PaintBox1MouseUp(MouseButton::Left, ctrl, p3->x, p3->y);
    g.PaintBox1MouseDown(MouseButton::Left, ctrl, p1->x, p1->y);
    g.PaintBox1MouseUp(MouseButton::Left, ctrl, p1->x, p1->y);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(Shows(g, 1, kSelectionOutline));
    EXPECT_EQ(Internals(g).AutoPlacedCount(), 0);

    // Escape clears it, and so does a click on the empty table.
    g.EscapePressed();
    EXPECT_TRUE(g.CurrentSelection().Empty());
    EXPECT_FALSE(Shows(g, 2, kSelectionOutline) || Shows(g, 3, kSelectionOutline));
    Band({5, 5}, {r2.left + 5, r2.top + 5});
    ASSERT_FALSE(g.CurrentSelection().Empty());
    Band({5, 5}, {5, 5});
    EXPECT_TRUE(g.CurrentSelection().Empty());
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TableAidsTest, ASelectionDragMovesEveryMemberByOneVectorAndKeepsEachOnTheTable) {
    const Rect r3 = FrameRectOf(g, 3);
    Band({5, 5}, {r3.left + 10, r3.top + 10});
    ASSERT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    std::vector<Point> before;
    for (int n = 1; n <= 3; ++n) before.push_back(At(g, n));

    // Piece 2 dropped with piece 1 on its home: several pieces neither snap nor join.
    const Point home1 = HomeOf(g, 1);
    const Point to{before[1].x + home1.x - before[0].x, before[1].y + home1.y - before[0].y};
    ASSERT_TRUE(DragPieceTo(g, 2, to.x, to.y));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(At(g, n).x - before[std::size_t(n - 1)].x, home1.x - before[0].x) << n;
        EXPECT_EQ(At(g, n).y - before[std::size_t(n - 1)].y, home1.y - before[0].y) << n;
        EXPECT_FALSE(IsPlaced(g, n));
    }
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(f.window.feedbackTicks.empty());

    // Far past the board's top-left corner: every hot spot stays on the board, the places
    // relative to each other kept.
    ASSERT_TRUE(DragPieceTo(g, 2, -2000, -2000));
    for (int n = 1; n <= 3; ++n) {
        const TPool& pool = PoolOf(g);
        EXPECT_GE(pool.PositionX(n) + pool.HotSpotX(n), 0) << n;
        EXPECT_GE(pool.PositionY(n) + pool.HotSpotY(n), 0) << n;
        EXPECT_EQ(At(g, n).x - At(g, 1).x, before[std::size_t(n - 1)].x - before[0].x);
        EXPECT_EQ(At(g, n).y - At(g, 1).y, before[std::size_t(n - 1)].y - before[0].y);
    }
    const TPool& pool = PoolOf(g);
    const int leftmost =
        std::min({pool.PositionX(1) + pool.HotSpotX(1), pool.PositionX(2) + pool.HotSpotX(2),
                  pool.PositionX(3) + pool.HotSpotX(3)});
    EXPECT_EQ(leftmost, 0);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // A press on a piece outside the selection drags it alone and ends the selection.
    ASSERT_TRUE(DragPieceTo(g, 10, 500, 20));
    EXPECT_TRUE(g.CurrentSelection().Empty());
    EXPECT_FALSE(Shows(g, 1, kSelectionOutline));
}

// A selection's drop is one move of the history at once: undone and made again whole.
TEST_F(TableAidsTest, ASelectionDragIsUndoneAtOnceAsOneStep) {
    const Rect r3 = FrameRectOf(g, 3);
    Band({5, 5}, {r3.left + 10, r3.top + 10});
    ASSERT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    std::vector<Point> before, after;
    for (int n = 1; n <= 3; ++n) before.push_back(At(g, n));
    ASSERT_TRUE(DragPieceTo(g, 2, 400, 300));
    for (int n = 1; n <= 3; ++n) after.push_back(At(g, n));
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Annuler).enabled);

    g.AnnulerClick();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(At(g, n), before[std::size_t(n - 1)]) << n;
    g.RetablirClick();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(At(g, n), after[std::size_t(n - 1)]) << n;
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TableAidsTest, ARightClickOnTheSelectionTurnsEachPieceInPlace) {
    g.Options().Form4.RotationItem = 1;
    const Rect r3 = FrameRectOf(g, 3);
    Band({5, 5}, {r3.left + 10, r3.top + 10});
    ASSERT_EQ(g.CurrentSelection().Size(), 3u);
    std::vector<Point> before;
    for (int n = 1; n <= 3; ++n) before.push_back(At(g, n));
    const auto p = GrabPoint(g, 2);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Right, {}, p->x, p->y);
    g.PaintBox1MouseUp(MouseButton::Right, {}, p->x, p->y);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(CellOf(g, n).Rotation, 1) << n;
        EXPECT_EQ(At(g, n), before[std::size_t(n - 1)]) << n;
        EXPECT_TRUE(Shows(g, n, kSelectionOutline)) << n;
    }
    // Cleared, each shows its own pixels turned once.
    g.EscapePressed();
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Shows(g, n, kSelectionOutline)) << n;
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// Every free band is used, above, below and beside the frame: the edge pieces on the slots
// farthest left (up on a tall table), the others on the rest; with room, none overlap.
TEST(TableAidsSort, EdgePiecesGoBesideTheFrameTheOthersIntoEveryOtherBand) {
    struct Case {
        int boardW, boardH, pictureW, pictureH, pieceSize;
        bool tall;
        bool bandsAboveAndBelow;  // the inner pieces need the bands above and below the frame
    };
    const Case cases[] = {
        {1900, 1000, 400, 300, 2, false, false},
        {1000, 1900, 300, 400, 2, true, false},
        // 165 pieces asked for: the table is the picture with a band of slots all round.
        {1016, 650, 1600, 1200, kChosenCountItem, false, true},
    };
    for (const Case& c : cases) {
        GameFixture f(c.boardW, c.boardH, 1920);
        f.game.Options().Form2.ChosenCount = 165;
        f.Deal(c.pictureW, c.pictureH, c.pieceSize);
        Game& g = f.game;
        g.TrierBordsClick();
        const Rect frame = Internals(g).PictureFrameRect();
        std::vector<Rect> rects;
        int lastEdge = INT_MIN, firstInner = INT_MAX, aboveOrBelow = 0;
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            const Rect r = FrameRectOf(g, n);
            rects.push_back(r);
            EXPECT_TRUE(IntersectRect(r, frame).IsEmpty()) << n;
            const int lead = c.tall ? r.top : r.left;
            if (Internals(g).IsBorderPiece(n)) {
                lastEdge = std::max(lastEdge, lead);
                continue;
            }
            firstInner = std::min(firstInner, lead);
            aboveOrBelow += r.bottom <= frame.top || r.top >= frame.bottom;
        }
        EXPECT_LE(lastEdge, firstInner);
        if (c.bandsAboveAndBelow) {
            EXPECT_GE(g.Layout().PieceCount, 150);
            EXPECT_GT(aboveOrBelow, 0);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(IntersectRect(rects[i], rects[j]).IsEmpty()) << i + 1 << " " << j + 1;
        EXPECT_EQ(DifferenceFromRepaint(g), 0);
    }
}

TEST_F(TableAidsTest, TheEdgeFilterHidesTheInnerPiecesUntilSwitchedOff) {
    const int inner = 2 + 2 * g.Layout().Columns;
    ASSERT_FALSE(Internals(g).IsBorderPiece(inner));
    const auto p = GrabPoint(g, inner);
    ASSERT_TRUE(p);
    g.MontrerBordsClick();
    Internals(g).CheckCompletion();
    EXPECT_TRUE(f.window.menuChecked[int(MenuItem::MontrerBords)]);
    for (int n = 1; n <= g.Layout().PieceCount; ++n)
        EXPECT_EQ(Internals(g).Hidden(n), !Internals(g).IsBorderPiece(n)) << n;
    // A hidden piece cannot be picked; nothing of it shows.
    EXPECT_NE(g.Table().Pool->SpriteAt(*p, -8), inner);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    EXPECT_NE(DraggedPiece(g), inner);
    g.PaintBox1MouseUp(MouseButton::Left, {}, p->x, p->y);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    // The count ignores the filter, and the status bar says it is on.
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces - bords seulement");

    // The game still places a hidden piece, which then shows.
    g.Options().Rules.AutoPlaceAllowed = true;
    Internals(g).AutoPlacePiece(inner);
    EXPECT_FALSE(Internals(g).Hidden(inner));
    EXPECT_TRUE(IsPlaced(g, inner));

    g.MontrerBordsClick();
    for (int n = 1; n <= g.Layout().PieceCount; ++n) EXPECT_FALSE(Internals(g).Hidden(n)) << n;
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    EXPECT_EQ(f.window.piecesText, "0 / 48 pièces");
}

// A game resumed with the filter on keeps it and says so; a new deal starts with every piece.
TEST_F(TableAidsTest, TheEdgeFilterIsSaidWhenOnAndANewDealStartsWithout) {
    g.MontrerBordsClick();
    const SavedGame saved = SavedGame::Parse(Format(Internals(g).CurrentSettings()));
    GameFixture other;
    Internals(other.game).ApplySettings(saved);
    ASSERT_TRUE(other.game.Options().PiecesMenu.EdgesOnly);
    other.Deal();
    EXPECT_FALSE(other.game.Options().PiecesMenu.EdgesOnly);
    EXPECT_FALSE(other.window.menuChecked[int(MenuItem::MontrerBords)]);
    for (int n = 1; n <= other.game.Layout().PieceCount; ++n)
        EXPECT_FALSE(Internals(other.game).Hidden(n)) << n;
    EXPECT_EQ(other.window.piecesText.find("bords seulement"), std::string::npos);

    // The filter read with a game's options: the count says so as soon as it shows.
    Internals(other.game).ApplySettings(saved);
    EXPECT_TRUE(other.game.Options().PiecesMenu.EdgesOnly);
    Internals(other.game).CheckCompletion();
    EXPECT_NE(other.window.piecesText.find("bords seulement"), std::string::npos)
        << other.window.piecesText;
}

TEST_F(TableAidsTest, TheGhostLiesUnderEveryPieceInsideTheFrameAndGoesWhenOff) {
    const Bitmap& background = g.Table().Album->Background();
    const Rect pic{g.Layout().PictureLeft, g.Layout().PictureTop,
                   g.Layout().PictureLeft + g.Pictures().BoardPicture->Width(),
                   g.Layout().PictureTop + g.Pictures().BoardPicture->Height()};
    std::vector<std::uint32_t> plain;
    for (int y = pic.top; y < pic.bottom; ++y)
        plain.insert(plain.end(), background.Row(y) + pic.left, background.Row(y) + pic.right);
    std::vector<std::uint32_t> shownBefore(g.Table().Board->Bits(),
                                           g.Table().Board->Bits() + 1016 * 650);

    g.FantomeClick();
    EXPECT_TRUE(f.window.menuChecked[int(MenuItem::Fantome)]);
    const std::uint32_t table = ColourToPixel(Internals(g).TableColour());
    const Bitmap& picture = *g.Pictures().BoardPicture;
    for (const Point at : {Point{pic.left, pic.top}, Point{(pic.left + pic.right) / 2, pic.top + 7},
                           Point{pic.right - 1, pic.bottom - 1}}) {
        const std::uint32_t p = picture.Row(at.y - pic.top)[at.x - pic.left];
        const std::uint32_t b = background.Row(at.y)[at.x];
        for (int shift : {0, 8, 16}) {
            const int expected =
                (int((p >> shift) & 0xFF) + 3 * int((table >> shift) & 0xFF) + 2) / 4;
            EXPECT_EQ(int((b >> shift) & 0xFF), expected);
        }
    }
    // Every pixel of a piece shows as before; only the background between them changed.
    const std::uint32_t* shown = g.Table().Board->Bits();
    int changedUnderPieces = 0;
    for (int n = 1; n <= g.Layout().PieceCount; ++n) {
        const Rect r = FrameRectOf(g, n);
        const Bitmap& image = *g.Table().Pool->Sprite(n)->Strip->Frames.front();
        // Only where no other piece lies above it is piece n what shows.
        for (int y = r.top; y < r.bottom; y += 5)
            for (int x = r.left; x < r.right; x += 5) {
                if (x < 0 || y < 0 || x >= 1016 || y >= 650) continue;
                if (g.Table().Pool->SpriteAt({x, y}, 0) != n) continue;
                if ((image.Row(y - r.top)[x - r.left] & 0xFFFFFF) == 0) continue;
                changedUnderPieces += shown[y * 1016 + x] != shownBefore[std::size_t(y * 1016 + x)];
            }
    }
    EXPECT_EQ(changedUnderPieces, 0);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    g.FantomeClick();
    std::vector<std::uint32_t> after;
    for (int y = pic.top; y < pic.bottom; ++y)
        after.insert(after.end(), background.Row(y) + pic.left, background.Row(y) + pic.right);
    EXPECT_EQ(after, plain);
    EXPECT_EQ(
        std::vector<std::uint32_t>(g.Table().Board->Bits(), g.Table().Board->Bits() + 1016 * 650),
        shownBefore);
}

TEST_F(TableAidsTest, TheTableColourFillsTheBackgroundAndSurvivesAResume) {
    constexpr TColor kGreen = RGB(30, 110, 60);
    f.window.onOptions = [&] {
        g.Options().Form4.CustomTableColour = true;
        g.Options().Form4.TableColour = kGreen;
        return ModalResult::Ok;
    };
    g.OptionsClick();
    EXPECT_EQ(Internals(g).TableColour(), kGreen);
    EXPECT_EQ(g.Table().Album->Background().Row(2)[1010], ColourToPixel(kGreen));
    EXPECT_EQ(g.Table().Board->Row(2)[1010], ColourToPixel(kGreen));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // Written and read back by another game, the colour comes with the options.
    const SavedGame saved = SavedGame::Parse(Format(Internals(g).CurrentSettings()));
    ASSERT_TRUE(saved.options && saved.options->TableColour);
    GameFixture other;
    Internals(other.game).ApplySettings(saved);
    EXPECT_TRUE(other.game.Options().Form4.CustomTableColour);
    EXPECT_EQ(Internals(other.game).TableColour(), kGreen);
    EXPECT_EQ(other.game.Table().Album->Background().Row(2)[1010], ColourToPixel(kGreen));
    other.Deal();
    EXPECT_EQ(other.game.Table().Board->Row(2)[1010], ColourToPixel(kGreen));

    // Back to the button face.
    f.window.onOptions = [&] {
        g.Options().Form4.CustomTableColour = false;
        return ModalResult::Ok;
    };
    g.OptionsClick();
    EXPECT_EQ(g.Table().Board->Row(2)[1010], ColourToPixel(f.window.buttonFace));
}

// The aids are stored after the nine option characters and the two of the "&Pièces" menu, as
// far as the last that is on; a reader of eleven characters passes over them.
TEST(TableAidsSettings, TheAidsFollowTheEleven) {
    struct Case {
        const char* line;
        bool join, sounds, edges, ghost;
        std::optional<std::uint32_t> colour;
    };
    const Case cases[] = {
        {"101011120", false, false, false, false, {}},
        {"10101112010", true, false, false, false, {}},
        {"101011120001", false, true, false, false, {}},
        {"1010111200001", false, false, true, false, {}},
        {"10101112000001", false, false, false, true, {}},
        {"1010111201111", true, true, true, false, {}},
        // The colour's six digits follow "Pause automatique", the fifteenth character.
        {"1010111200000003C6E1E", false, false, false, false, 0x3C6E1E},
        {"101011120001000ABCDE", false, true, false, false, {}},   // five digits: no colour
        {"101011120001000GGGGGG", false, true, false, false, {}},  // no hexadecimal digits
        {"101011120000010ffffff", false, false, false, true, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const SavedGame g = SavedGame::Parse(std::string("[MORCEL]\r\n\r\n") + c.line + "\r\n");
        ASSERT_TRUE(g.options) << c.line;
        EXPECT_EQ(g.options->JoinNeighbours, c.join) << c.line;
        EXPECT_EQ(g.options->Sounds, c.sounds) << c.line;
        EXPECT_EQ(g.options->EdgesOnly, c.edges) << c.line;
        EXPECT_EQ(g.options->Ghost, c.ghost) << c.line;
        EXPECT_EQ(g.options->TableColour, c.colour) << c.line;
        EXPECT_EQ(SavedGame::Parse(Format(g)), g) << c.line;
    }
    // Written as far as the last aid that is on.
    SavedGame g = SavedGame::Parse("[MORCEL]\r\n\r\n101011120\r\n");
    g.options->Ghost = true;
    EXPECT_NE(Format(g).find("\r\n10101112000001\r\n"), std::string::npos);
    g.options->Ghost = false;
    EXPECT_NE(Format(g).find("\r\n101011120\r\n"), std::string::npos);
}

}  // namespace
}  // namespace morcel
