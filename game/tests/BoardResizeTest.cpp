// The window's board changing size during a game: the table never shrinks and grows to a larger
// board, the album and the frame follow at one pixel per pixel, and no piece or home moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/SavedGame.h"
#include "game/tests/PlayHelpers.h"
#include "sprites/Album.h"

namespace morcel {
namespace {

constexpr TColor kFrameOutline = 0x0000FF;
constexpr TColor kFrameInside = 0xCBCB96;

// What the board must show, composed from scratch: the button face, the frame around the
// picture's place once the pieces are cut, and every piece drawn whole in stacking order.
std::unique_ptr<Bitmap> ReferenceBoard(const GameFixture& f) {
    const Game& g = f.game;
    auto result = std::make_unique<Bitmap>(g.Table().Board->Width(), g.Table().Board->Height());
    Bitmap& board = *result;
    Canvas& canvas = board.GetCanvas();
    canvas.BrushColor = f.window.buttonFace;
    canvas.FillRect(board.Bounds());
    if (!HasPieces(g.Phase())) return result;
    canvas.PenColor = kFrameOutline;
    canvas.BrushColor = kFrameInside;
    canvas.Rectangle(g.Layout().PictureLeft - 2, g.Layout().PictureTop - 2,
                     g.Layout().PictureLeft + g.Pictures().BoardPicture->Width() + 2,
                     g.Layout().PictureTop + g.Pictures().BoardPicture->Height() + 2);
    for (const TSprite* s = g.Table().Pool->First; s; s = s->Next) {
        if (!s->Strip) continue;
        const Bitmap& mask = *s->Strip->Masks.front();
        const Bitmap& frame = *s->Strip->Frames.front();
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const int bx = s->Left + x, by = s->Top + y;
                if (bx < 0 || by < 0 || bx >= board.Width() || by >= board.Height()) continue;
                board.Row(by)[bx] = (board.Row(by)[bx] & mask.Row(y)[x]) | frame.Row(y)[x];
            }
        }
    }
    return result;
}

int DifferingPixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.Row(y)[x] != b.Row(y)[x];
    return differing;
}

// The window's board takes this size; the table keeps its own once pieces are dealt, growing
// to a larger board, and follows the window before.
void Resize(GameFixture& f, int width, int height) {
    const Bitmap& table = *f.game.Table().Board;
    const bool dealt = HasPieces(f.game.Phase());
    const int expectedW = dealt ? std::max(table.Width(), width) : width;
    const int expectedH = dealt ? std::max(table.Height(), height) : height;
    f.window.boardWidth = width;
    f.window.boardHeight = height;
    f.game.BoardResized();
    EXPECT_EQ(f.game.Table().Board->Width(), expectedW);
    EXPECT_EQ(f.game.Table().Board->Height(), expectedH);
}

// Every piece's position, by number.
std::vector<Point> Positions(const Game& g) {
    std::vector<Point> at;
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        at.push_back({g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)});
    return at;
}

// The board after a resize: a clean composition over the whole table.
void ExpectCleanBoard(GameFixture& f) {
    const Game& g = f.game;
    EXPECT_EQ(g.Table().Album->Width(), g.Table().Board->Width());
    EXPECT_EQ(g.Table().Album->Height(), g.Table().Board->Height());
    EXPECT_EQ(DifferingPixels(*g.Table().Board, *ReferenceBoard(f)), 0);
}

// Every loose piece's hot spot lies on the table (a table without pixels holds none).
void ExpectLooseInReach(const Game& g) {
    if (g.Table().Pool == nullptr || g.Table().Board->Empty()) return;
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n) {
        if (g.Table().Pool->Tag(n) == 1) continue;
        const int hx = g.Table().Pool->PositionX(n) + g.Table().Pool->HotSpotX(n);
        const int hy = g.Table().Pool->PositionY(n) + g.Table().Pool->HotSpotY(n);
        EXPECT_TRUE(g.Table().Board->Bounds().Contains(hx, hy))
            << "piece " << n << " at " << hx << ", " << hy;
    }
}

class BoardResizeTest : public DealtGameTest {};

TEST_F(BoardResizeTest, EverySizeShowsACleanBoardWithHomesKept) {
    const int pictureLeft = g.Layout().PictureLeft, pictureTop = g.Layout().PictureTop;
    const int centreX = g.Layout().BoardCentreX, centreY = g.Layout().BoardCentreY;
    // Piece 48 placed at the bottom right corner of the picture, piece 1 loose in the far
    // corner of the board.
    g.Table().Pool->SetPosition(48, f.HomeX(48), f.HomeY(48));
    g.Table().Pool->SetTag(48, 1);
    PutPiece(g, 1, 1016 - 40, 650 - 40);

    struct Size {
        int width, height;
    };
    const std::vector<Point> dealt = Positions(g);
    const std::string file = Format(Internals(g).CurrentSettings());
    // Smaller, smaller than the picture's place, larger (the table grows), as dealt, empty.
    for (const Size size : {Size{700, 450}, Size{300, 200}, Size{1280, 900}, Size{1016, 650},
                            Size{0, 0}, Size{640, 480}, Size{1100, 1000}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        Resize(f, size.width, size.height);
        ExpectCleanBoard(f);
        // Nothing moves, and the saved game stays byte for byte what it was.
        EXPECT_EQ(Positions(g), dealt);
        EXPECT_EQ(Format(Internals(g).CurrentSettings()), file);
        ExpectLooseInReach(g);
        EXPECT_EQ(g.Layout().PictureLeft, pictureLeft);
        EXPECT_EQ(g.Layout().PictureTop, pictureTop);
        EXPECT_EQ(g.Layout().BoardCentreX, centreX);
        EXPECT_EQ(g.Layout().BoardCentreY, centreY);
        EXPECT_EQ(g.Table().Pool->PositionX(48), f.HomeX(48));
        EXPECT_EQ(g.Table().Pool->PositionY(48), f.HomeY(48));
        EXPECT_EQ(g.Table().Pool->Tag(48), 1);
    }

    // Play goes on: a piece can still be dragged home and snaps.
    ASSERT_TRUE(DragPieceTo(g, 1, f.HomeX(1) + 3, f.HomeY(1) - 2));
    EXPECT_EQ(g.Table().Pool->PositionX(1), f.HomeX(1));
    EXPECT_EQ(g.Table().Pool->Tag(1), 1);
    ExpectCleanBoard(f);
}

TEST_F(BoardResizeTest, AGrownTableKeepsEveryPieceAndNeverShrinks) {
    const std::vector<Point> dealt = Positions(g);
    Resize(f, 500, 400);
    Resize(f, 1400, 900);
    ExpectCleanBoard(f);
    ExpectLooseInReach(g);
    EXPECT_EQ(Positions(g), dealt);
    Resize(f, 600, 300);
    EXPECT_EQ(g.Table().Board->Width(), 1400);
    EXPECT_EQ(g.Table().Board->Height(), 900);
    // A piece dragged beyond the old edge stays there: it does not wrap round the board.
    ASSERT_TRUE(DragPieceTo(g, 2, 1300, 800));
    g.Table().Pool->Update();
    EXPECT_EQ(g.Table().Pool->PositionX(2), 1300);
    EXPECT_EQ(g.Table().Pool->PositionY(2), 800);
    ExpectCleanBoard(f);
}

// A restart puts every piece back exactly where it was dealt, even one the board no longer
// shows, as a piece dealt off the board is left where the deal put it.
TEST_F(BoardResizeTest, RestartAfterAShrinkPutsEveryPieceWhereItWasDealt) {
    Resize(f, 400, 300);
    g.RecommencerClick();
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n) {
        const PieceCell& cell = CellOf(g, n);
        EXPECT_EQ(g.Table().Pool->PositionX(n), cell.StartX) << n;
        EXPECT_EQ(g.Table().Pool->PositionY(n), cell.StartY) << n;
    }
    EXPECT_EQ(DifferingPixels(*g.Table().Board, *ReferenceBoard(f)), 0);
}

// The status bar counts the placed pieces, whatever the resizes did.
TEST_F(BoardResizeTest, ThePlacedCountFollowsEveryResize) {
    for (int n = 1; n <= 7; ++n) {
        PutPiece(g, n, f.HomeX(n), f.HomeY(n));
        SetPlaced(g, n, true);
    }
    for (const auto& [w, h] : {std::pair{500, 400}, {1400, 900}, {300, 200}, {1016, 650}}) {
        Resize(f, w, h);
        EXPECT_EQ(f.window.piecesText, "7 / 48 pièces") << w;
    }
}

TEST_F(BoardResizeTest, AGlideGoesOnThroughAResize) {
    g.Options().Rules.SolutionSpeed = 0;  // the slowest glide: many steps with events between them
    g.Table().Pool->SetPosition(5, 900, 560);
    g.Table().Pool->Update();
    int calls = 0;
    f.window.onProcessMessages = [&] {
        if (++calls == 3) Resize(f, 620, 420);
    };
    Internals(g).AutoPlacePiece(5);
    ASSERT_GE(calls, 3);
    EXPECT_EQ(g.Table().Pool->PositionX(5), f.HomeX(5));
    EXPECT_EQ(g.Table().Pool->PositionY(5), f.HomeY(5));
    EXPECT_EQ(g.Table().Pool->Tag(5), 1);
    EXPECT_FALSE((Internals(g).GlidingPiece() != 0));
    ExpectCleanBoard(f);
    ExpectLooseInReach(g);
}

TEST_F(BoardResizeTest, TheSolutionGoesOnThroughResizes) {
    g.Options().Rules.SolutionSpeed = 2;
    int calls = 0;
    f.window.onProcessMessages = [&] {
        ++calls;
        if (calls == 5) Resize(f, 640, 400);
        if (calls == 40) Resize(f, 1200, 800);
    };
    g.SolutionClick();
    ASSERT_GE(calls, 40);
    EXPECT_TRUE((g.Phase() == Phase::Done));
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        EXPECT_EQ(g.Table().Pool->PositionX(n), f.HomeX(n)) << n;
    ExpectCleanBoard(f);
}

TEST(BoardResize, TheCutGridKeepsItsPlaceWhileTheOptionsAreChosen) {
    GameFixture f;
    Game& g = f.game;
    f.LayOut(MakeTestPicture(1600, 1200));
    Internals(g).DrawCutGrid(true);
    const int left = g.Layout().PictureLeft, top = g.Layout().PictureTop;
    Resize(f, 800, 540);
    EXPECT_EQ(g.Layout().PictureLeft, left);
    EXPECT_EQ(g.Layout().PictureTop, top);
    for (const Point p :
         {Point{0, 0}, Point{g.Pictures().BoardPicture->Width() / 2, 7},
          Point{g.Pictures().BoardPicture->Width() - 1, g.Pictures().BoardPicture->Height() - 1}})
        EXPECT_EQ(g.Table().Board->Pixel(left + p.x, top + p.y),
                  g.Pictures().BoardPicture->Pixel(p.x, p.y));
    EXPECT_EQ(g.Table().Board->Pixel(left - 1, top), f.window.buttonFace);
    EXPECT_EQ(g.Table().Board->Pixel(799, 539), f.window.buttonFace);

    // Confirming then deals over the board as it is now.
    Internals(g).DrawCutGrid(false);
    Internals(g).BuildPieces(false);
    Internals(g).SetPhase(Phase::Playing);
    ExpectCleanBoard(f);
}

}  // namespace
}  // namespace morcel
