// Cutting the pieces out of the picture and dealing them: strips, pixels, scatter and resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/tests/GameFixture.h"
#include "sprites/Toon.h"

namespace morcel {
namespace {

std::string StripName(int n) {
    return "P" + std::to_string(n);
}

Rect Bounds(const Game& g, int n) {
    const GridPlace place = PlaceOf(n, g.Layout().Columns);
    return Internals(g).GetPieceBounds(place.row, place.column);
}

// The outline of piece n in white on black, in the piece's own coordinates.
std::unique_ptr<Bitmap> Outline(Game& g, int n) {
    const Rect b = Bounds(g, n);
    auto bitmap = std::make_unique<Bitmap>(b.Width() + 1, b.Height() + 1);
    bitmap->GetCanvas().PenColor = clWhite;
    const GridPlace place = PlaceOf(n, g.Layout().Columns);
    Internals(g).DrawPieceOutline(bitmap->GetCanvas(), place.row, place.column);
    return bitmap;
}

bool OnSixteenGrid(int v) {
    return (v - 8) % 16 == 0;
}

TEST(BuildPieces, ThreeByThreePuzzle) {
    GameFixture f;
    f.Deal(10, 10);
    Game& g = f.game;
    ASSERT_EQ(g.Layout().PieceCount, 9);
    ASSERT_TRUE(g.Table().Pool);
    EXPECT_EQ(g.Table().Pool->Capacity, 9);
    EXPECT_EQ(g.Table().Album->Strips().size(), 9u);
    EXPECT_EQ(g.Table().Album->Pools().size(), 1u);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const TToon* strip = g.Table().Album->FindStrip("p" + std::to_string(n));
        ASSERT_TRUE(strip);
        EXPECT_EQ(g.Table().Album->Strips()[std::size_t(n - 1)].first, StripName(n));
        const Rect b = Bounds(g, n);
        EXPECT_EQ(strip->FrameCount, 1);
        EXPECT_EQ(strip->FrameWidth, b.Width() + 1);
        EXPECT_EQ(strip->FrameHeight, b.Height() + 1);
        EXPECT_EQ(strip->OffsetX, b.left - g.Pictures().BoardPicture->Width() / 2);
        EXPECT_EQ(strip->OffsetY, b.top - g.Pictures().BoardPicture->Height() / 2);
        EXPECT_EQ(f.HomeX(n), g.Layout().PictureLeft + b.left);
        EXPECT_EQ(f.HomeY(n), g.Layout().PictureTop + b.top);
        EXPECT_EQ(g.Table().Pool->Sprite(n)->Layer, -n);
    }
    EXPECT_EQ(f.window.progressMax, 18);
    std::vector<int> progress{0};
    for (int k = 1; k <= 18; ++k) progress.push_back(k);
    progress.push_back(0);
    EXPECT_EQ(f.window.progressLog, progress);
    EXPECT_FALSE(f.window.busy);
    EXPECT_TRUE(HasPieces(g.Phase()));
    EXPECT_EQ(Internals(g).StartTime(), f.clock.now);
}

TEST(BuildPieces, FramesThePicturesPlaceInTheBackground) {
    GameFixture f;
    f.Deal();
    const Game& g = f.game;
    const Bitmap& floor = f.game.Table().Album->Background();
    const int l = g.Layout().PictureLeft, t = g.Layout().PictureTop;
    const int r = l + g.Pictures().BoardPicture->Width(),
              b = t + g.Pictures().BoardPicture->Height();
    EXPECT_EQ(floor.Pixel(l - 2, t - 2), 0x0000FFu);
    EXPECT_EQ(floor.Pixel(r + 1, b + 1), 0x0000FFu);
    EXPECT_EQ(floor.Pixel(l - 2, (t + b) / 2), 0x0000FFu);
    EXPECT_EQ(floor.Pixel(l - 1, t - 1), 0xCBCB96u);
    EXPECT_EQ(floor.Pixel(r, b), 0xCBCB96u);
    EXPECT_EQ(floor.Pixel((l + r) / 2, (t + b) / 2), 0xCBCB96u);
    EXPECT_EQ(floor.Pixel(l - 3, t - 3), f.window.buttonFace);
    EXPECT_EQ(floor.Pixel(r + 2, b + 2), f.window.buttonFace);
}

// Every piece holds the picture's own pixels inside its outline, its outline in the cut colour,
// and black elsewhere; together the pieces cover the picture and overlap only on cut lines.
// Every piece holds the picture under its shape, and the pieces cover it without gaps or
// overlaps: at the four sizes' units, and at the finer units of a large chosen count, where a
// piece's middle may fall on its outline.
void ExpectPiecesTileThePicture(GameFixture& f) {
    Game& g = f.game;
    // The board shows what the album's work bitmap holds.
    const Bitmap& work = g.Table().Album->Work();
    const Bitmap& board = *g.Table().Board;
    ASSERT_EQ(work.Bounds(), board.Bounds());
    for (int y = 0; y < board.Height(); ++y)
        ASSERT_TRUE(std::equal(board.Row(y), board.Row(y) + board.Width(), work.Row(y))) << y;
    const Bitmap& picture = *g.Pictures().BoardPicture;
    const int w = picture.Width(), h = picture.Height();
    std::vector<int> cover(std::size_t(w) * std::size_t(h), 0);
    std::vector<int> inside(cover.size(), 0);  // covered as a piece's inner pixel

    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        SCOPED_TRACE(n);
        const TToon* strip = g.Table().Album->FindStrip(StripName(n));
        ASSERT_TRUE(strip);
        const Bitmap& frame = *strip->Frames[0];
        const Bitmap& mask = *strip->Masks[0];
        const auto outline = Outline(g, n);
        const Rect b = Bounds(g, n);
        ASSERT_EQ(frame.Width(), outline->Width());
        ASSERT_EQ(frame.Height(), outline->Height());
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const int px = b.left + x, py = b.top + y;
                const bool onPicture = px < w && py < h;
                const bool opaque = mask.Pixel(x, y) == clBlack;
                const bool cut = outline->Pixel(x, y) == clWhite;
                if (cut) {
                    ASSERT_TRUE(opaque) << x << "," << y;
                    ASSERT_EQ(frame.Pixel(x, y), g.Pictures().CutColour) << x << "," << y;
                } else if (opaque) {
                    ASSERT_TRUE(onPicture) << x << "," << y;
                    ASSERT_EQ(frame.Pixel(x, y), picture.Pixel(px, py)) << x << "," << y;
                } else {
                    ASSERT_EQ(frame.Pixel(x, y), clBlack) << x << "," << y;
                }
                if (opaque && onPicture) {
                    const std::size_t i = std::size_t(py) * std::size_t(w) + std::size_t(px);
                    ++cover[i];
                    if (!cut) ++inside[i];
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            ASSERT_GE(cover[i], 1) << "gap at " << x << "," << y;
            // Two pieces share only cut lines: along a curve both have it, and on the picture's
            // border a flat side's line may run a pixel or two past its neighbour's curve.
            ASSERT_LE(inside[i], 1) << "overlap at " << x << "," << y;
        }
    }

    // Dropped at their homes, the pieces show the picture on the board.
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        g.Table().Pool->SetPosition(n, f.HomeX(n), f.HomeY(n));
    }
    g.Table().Pool->Update();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            if (cover[i] != 1 || inside[i] != 1) continue;
            ASSERT_EQ(g.Table().Board->Pixel(g.Layout().PictureLeft + x, g.Layout().PictureTop + y),
                      picture.Pixel(x, y))
                << x << "," << y;
        }
    }
}

TEST(BuildPieces, PiecesTileThePictureExactly) {
    {
        GameFixture f;
        f.Deal();  // 8 x 6 pieces, rotation off
        ExpectPiecesTileThePicture(f);
    }
    GameFixture f(1016, 650, 1280);
    f.game.Options().Form2.ChosenCount = 2000;
    f.Deal(1600, 1200, kChosenCountItem);
    ASSERT_EQ(f.game.Layout().SizeLevel, 1);
    ExpectPiecesTileThePicture(f);
}

// A damaged saved game may give the outer sides knobs that reach off the picture: there the
// pieces show nothing but their outline.
TEST(BuildPieces, OffThePictureAPieceIsTransparentButForItsOutline) {
    GameFixture f;
    f.LayOut(MakeTestPicture(1600, 1200));
    Game& g = f.game;
    for (int c = 0; c < g.Layout().Columns; ++c) {
        Internals(g).Table().Pieces[0][c].TopSide = 1;  // knob up, off the picture
        Internals(g).Table().Pieces[g.Layout().Rows - 1][c].BottomSide = 2;
    }
    for (int r = 0; r < g.Layout().Rows; ++r) {
        Internals(g).Table().Pieces[r][0].LeftSide = 2;  // knob left, off the picture
        Internals(g).Table().Pieces[r][g.Layout().Columns - 1].RightSide = 1;
    }
    Internals(g).DrawCutGrid(false);
    Internals(g).BuildPieces(true);
    const int w = g.Pictures().BoardPicture->Width(), h = g.Pictures().BoardPicture->Height();
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        SCOPED_TRACE(n);
        const TToon* strip = g.Table().Album->FindStrip(StripName(n));
        ASSERT_TRUE(strip);
        const Rect b = Bounds(g, n);
        const auto outline = Outline(g, n);
        const Bitmap& frame = *strip->Frames[0];
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const int px = b.left + x, py = b.top + y;
                if (px >= 0 && px < w && py >= 0 && py < h) continue;
                const TColor expected =
                    outline->Pixel(x, y) == clWhite ? g.Pictures().CutColour : clBlack;
                ASSERT_EQ(frame.Pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BuildPieces, BlackPicturePixelsBecomeGrey) {
    GameFixture f;
    auto source = MakeTestPicture(1600, 1200);
    for (int y = 400; y < 800; ++y) {
        for (int x = 500; x < 1100; ++x) source->SetPixel(x, y, clBlack);
    }
    f.LayOut(std::move(source));
    Internals(f.game).DrawCutGrid(false);
    Internals(f.game).BuildPieces(false);
    Game& g = f.game;
    // Picture coordinates of the black area: x 175..384, y 137..273 after the fit.
    EXPECT_EQ(g.Pictures().BoardPicture->Pixel(280, 205), 0x353535u);
    const int centre = g.Layout().Columns * (g.Layout().Rows / 2) + g.Layout().Columns / 2 + 1;
    const TToon* strip = g.Table().Album->FindStrip(StripName(centre));
    ASSERT_TRUE(strip);
    const Rect b = Bounds(g, centre);
    const auto outline = Outline(g, centre);
    int grey = 0;
    for (int y = 0; y < strip->FrameHeight; ++y) {
        for (int x = 0; x < strip->FrameWidth; ++x) {
            if (g.Pictures().BoardPicture->Pixel(b.left + x, b.top + y) != 0x353535u) continue;
            if (outline->Pixel(x, y) == clWhite) continue;
            if (strip->Masks[0]->Pixel(x, y) != clBlack) continue;  // outside the shape
            ASSERT_EQ(strip->Frames[0]->Pixel(x, y), 0x353535u) << x << "," << y;
            ++grey;
        }
    }
    EXPECT_GT(grey, 1000);
    for (int y = 0; y < g.Pictures().BoardPicture->Height(); ++y) {
        for (int x = 0; x < g.Pictures().BoardPicture->Width(); ++x) {
            ASSERT_NE(g.Pictures().BoardPicture->Pixel(x, y), clBlack) << x << "," << y;
        }
    }
}

TEST(BuildPieces, ShrinkThePictureSmoothlyAtEveryStage) {
    // One-pixel red and blue columns, shrunk by about 2.86: any area average of at least two
    // columns mixes both colours, where nearest neighbour would keep pure red or pure blue.
    auto source = std::make_unique<Bitmap>(1600, 1200);
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) source->Row(y)[x] = (x % 2) ? 0xFF0000u : 0x0000FFu;
    }
    const auto mixed = [](TColor c) {
        const int red = int(c & 0xFF), blue = int((c >> 16) & 0xFF);
        return red >= 60 && red <= 195 && blue >= 60 && blue <= 195;
    };
    // Every pixel of the board picture mixes, except those in `except` (the cut lines).
    const auto smooth = [&](const Bitmap& b, TColor except) {
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                const TColor c = b.Pixel(x, y);
                if (c != except && !mixed(c)) return false;
            }
        }
        return true;
    };
    GameFixture f;
    f.LayOut(std::move(source));
    Game& g = f.game;
    ASSERT_EQ(g.Layout().PictureRect, (Rect{0, 0, 560, 410}));
    EXPECT_TRUE(smooth(*g.Pictures().BoardPicture, clBlack));

    Internals(g).DrawCutGrid(true);
    EXPECT_TRUE(smooth(*g.Pictures().BoardPicture, g.Pictures().CutColour));

    Internals(g).BuildPieces(false);
    EXPECT_TRUE(smooth(*g.Pictures().BoardPicture, clBlack));
    const int centre = g.Layout().Columns * (g.Layout().Rows / 2) + g.Layout().Columns / 2 + 1;
    const TToon* strip = g.Table().Album->FindStrip(StripName(centre));
    ASSERT_TRUE(strip);
    for (int y = 0; y < strip->FrameHeight; ++y) {
        for (int x = 0; x < strip->FrameWidth; ++x) {
            if (strip->Masks[0]->Pixel(x, y) != clBlack) continue;  // outside the shape
            const TColor c = strip->Frames[0]->Pixel(x, y);
            ASSERT_TRUE(c == clBlack || mixed(c)) << x << "," << y;  // black: the outline
        }
    }
}

struct Expected {
    Rect zone;
    int xmax, ymax;
};

Expected ScatterGeometry(const Game& g) {
    return {{g.Layout().PictureLeft - g.Layout().CellSize - 2 * g.Layout().TabSize,
             g.Layout().PictureTop - g.Layout().CellSize - 2 * g.Layout().TabSize,
             g.Layout().PictureLeft + g.Pictures().BoardPicture->Width(),
             g.Layout().PictureTop + g.Pictures().BoardPicture->Height()},
            g.BoardWidth() - g.Layout().CellSize - g.Layout().TabSize,
            g.BoardHeight() - g.Layout().CellSize - g.Layout().TabSize};
}

int Align(int v) {
    return 16 * (v / 16) + 8;
}

// With room all round, replaying the table from where the build started gives every place and
// turn: x, y, u, then a new x or a new y, then the turn.
TEST(BuildPieces, ScatterDrawsInOrderWithRoomAllRound) {
    GameFixture f;
    f.game.Options().Form4.RotationItem = 1;
    f.LayOut(MakeTestPicture(1600, 1200));
    Internals(f.game).DrawCutGrid(false);
    RandomCursor = 1000;  // the draws wrap round the table's end
    Internals(f.game).BuildPieces(false);
    Game& g = f.game;
    const Expected e = ScatterGeometry(g);
    EXPECT_EQ(e.zone, (Rect{113, 5, 788, 530}));

    const int end = RandomCursor;
    RandomCursor = 1000;
    int turns[4] = {};
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        SCOPED_TRACE(n);
        int x = RandomInt(0, e.xmax);
        int y = RandomInt(0, e.ymax);
        const int u = RandomInt(0, 9);
        if (e.zone.Contains(x, y)) {
            if (u % 2 == 0) {
                x = x < g.Layout().BoardCentreX - g.Layout().CellSize
                        ? RandomInt(0, e.zone.left)
                        : RandomInt(e.zone.right, e.xmax);
            } else {
                y = y < g.Layout().BoardCentreY - g.Layout().CellSize
                        ? RandomInt(0, e.zone.top - g.Layout().TabSize)
                        : RandomInt(e.zone.bottom, e.ymax);
            }
        }
        const int turn = RandomInt(0, 3);
        const PieceCell& p = CellOf(g, n);
        ASSERT_EQ(p.StartX, Align(x));
        ASSERT_EQ(p.StartY, Align(y));
        ASSERT_TRUE(OnSixteenGrid(p.StartX) && OnSixteenGrid(p.StartY));
        ASSERT_EQ(g.Table().Pool->PositionX(n), p.StartX);
        ASSERT_EQ(g.Table().Pool->PositionY(n), p.StartY);
        ASSERT_EQ(p.StartRotation, turn);
        ASSERT_EQ(p.Rotation, turn);
        ++turns[turn];
    }
    EXPECT_EQ(RandomCursor, end);
    EXPECT_GT(turns[0], 0);
    EXPECT_GT(turns[3], 0);
}

TEST(BuildPieces, WithoutRotationNoPieceIsTurned) {
    GameFixture f;
    f.game.Options().Form4.RotationItem = 0;
    f.Deal();
    for (int n = 0; n < f.game.Layout().PieceCount; ++n) {
        const PieceCell& p = Internals(f.game).Table().Pieces[n / f.game.Layout().Columns]
                                                             [n % f.game.Layout().Columns];
        ASSERT_EQ(p.Rotation, 0);
        ASSERT_EQ(p.StartRotation, 0);
    }
}

// Room only at the sides, or only above and below: a piece that fell on the picture's place
// always leaves it that way.
TEST(BuildPieces, ScatterWithRoomOnOneAxisOnly) {
    struct Case {
        const char* what;
        int pictureW, pictureH;
        bool sideways;
    };
    const Case cases[] = {
        // 5 x 8 pieces, PictureLeft 341, PictureTop 45: every y lies within the zone's rows.
        {"room at the sides", 600, 1200, true},
        // 15 x 4 pieces, PictureLeft -34, PictureTop 195: every x lies within its columns.
        {"room above and below", 3000, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture f;
        f.Deal(c.pictureW, c.pictureH);
        const Game& g = f.game;
        const int g2 = g.Layout().CellSize + g.Layout().TabSize;
        ASSERT_EQ(g.Layout().PictureTop < g2, c.sideways);
        ASSERT_EQ(g.Layout().PictureLeft < g2, !c.sideways);
        const Expected e = ScatterGeometry(g);
        int before = 0, after = 0;
        for (int n = 0; n < g.Layout().PieceCount; ++n) {
            const PieceCell& p = CellOf(g, n + 1);
            ASSERT_TRUE(OnSixteenGrid(p.StartX) && OnSixteenGrid(p.StartY)) << n;
            const bool low = c.sideways ? p.StartX <= Align(e.zone.left)
                                        : p.StartY <= Align(e.zone.top - g.Layout().TabSize);
            const bool high =
                c.sideways ? p.StartX >= Align(e.zone.right) : p.StartY >= Align(e.zone.bottom);
            ASSERT_TRUE(low || high) << n << ": " << p.StartX << "," << p.StartY;
            before += low;
            after += high;
        }
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
    }
}

// No room anywhere: every piece is pushed against one board edge.
TEST(BuildPieces, ScatterWithNoRoomPushesAgainstTheEdges) {
    GameFixture f(300, 300);
    f.LayOut(MakeTestPicture(1000, 1000));  // 4 x 4 pieces of 75 filling the board
    Internals(f.game).DrawCutGrid(false);
    const int start = RandomCursor;
    Internals(f.game).BuildPieces(false);
    const Game& g = f.game;
    ASSERT_LT(g.Layout().PictureTop, g.Layout().CellSize + g.Layout().TabSize);
    ASSERT_LT(g.Layout().PictureLeft, g.Layout().CellSize + g.Layout().TabSize);
    EXPECT_EQ(RandomCursor, start + 3 * g.Layout().PieceCount);  // x, y, u and nothing else
    const int leftEdge = Align(-g.Layout().CellSize);            // -56
    const int rightEdge = Align(g.BoardWidth() - g.Layout().CellSize - g.Layout().TabSize);  // 200
    const int bottomEdge = Align(g.BoardHeight() - g.Layout().CellSize);                     // 232
    for (int n = 0; n < g.Layout().PieceCount; ++n) {
        const PieceCell& p = CellOf(g, n + 1);
        const bool sideways = p.StartX == leftEdge || p.StartX == rightEdge;
        const bool upDown = p.StartY == leftEdge || p.StartY == bottomEdge;
        ASSERT_TRUE(sideways || upDown) << n << ": " << p.StartX << "," << p.StartY;
        ASSERT_TRUE(OnSixteenGrid(p.StartX) && OnSixteenGrid(p.StartY)) << n;
    }
}

// A resumed game deals every piece at its saved place, turn and tag, without drawing.
TEST(BuildPieces, ResumingRestoresSavedPlacesTurnsAndTags) {
    GameFixture f;
    f.game.Options().Form4.RotationItem = 1;
    f.LayOut(MakeTestPicture(1600, 1200));
    Game& g = f.game;
    for (int n = 0; n < g.Layout().PieceCount; ++n) {
        PieceCell& p = CellOf(g, n + 1);
        p.StartX = -37 + 13 * n;
        p.StartY = 5 + 7 * n;
        p.StartRotation = n % 4;
        p.SavedPlaced = n % 3 == 0 ? 1 : 0;
    }
    Internals(g).DrawCutGrid(false);
    const int cursor = RandomCursor;
    Internals(g).BuildPieces(true);
    EXPECT_EQ(RandomCursor, cursor);
    for (int n = 0; n < g.Layout().PieceCount; ++n) {
        SCOPED_TRACE(n);
        const PieceCell& p = CellOf(g, n + 1);
        EXPECT_EQ(p.StartX, -37 + 13 * n);
        EXPECT_EQ(p.StartY, 5 + 7 * n);
        EXPECT_EQ(g.Table().Pool->PositionX(n + 1), -37 + 13 * n);
        EXPECT_EQ(g.Table().Pool->PositionY(n + 1), 5 + 7 * n);
        EXPECT_EQ(p.Rotation, n % 4);
        EXPECT_EQ(p.StartRotation, n % 4);
        EXPECT_EQ(g.Table().Pool->Sprite(n + 1)->QuarterTurns, n % 4);
        // A placed tag counts only for a piece lying at its home.
        EXPECT_FALSE(IsPlaced(g, n + 1));
    }

    // Dealt again with the tagged pieces at their homes, those are placed.
    std::vector<Point> homes;
    for (int n = 1; n <= g.Layout().PieceCount; ++n) homes.push_back(HomeOf(g, n));
    for (int n = 0; n < g.Layout().PieceCount; ++n) {
        PieceCell& p = CellOf(g, n + 1);
        if (p.SavedPlaced == 0) continue;
        p.StartX = homes[std::size_t(n)].x;
        p.StartY = homes[std::size_t(n)].y;
    }
    Internals(g).ReleasePieces();
    Internals(g).BuildPieces(true);
    for (int n = 0; n < g.Layout().PieceCount; ++n) EXPECT_EQ(IsPlaced(g, n + 1), n % 3 == 0) << n;
}

// The four sizes' boards, with and without rotation, as recorded from the game: the table is
// the window's board, seen at 1:1, so a change of any of its pixels in a preset deal shows here.
TEST(BuildPieces, TheFourSizesDealTheRecordedBoards) {
    struct Case {
        int size, rotation, pieces;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {0, 0, 616, 0x15f3a6036f1c2570ull}, {0, 1, 616, 0xbfc958421086044dull},
        {1, 0, 320, 0x9c66877d0e836425ull}, {1, 1, 320, 0x9936da429add6f2bull},
        {2, 0, 192, 0xd942c2a20fb3f57bull}, {2, 1, 192, 0x7cb740d1fb83852dull},
        {3, 0, 120, 0xc842c82d8e7e2688ull}, {3, 1, 120, 0x421f8fc063576af2ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " rotation " << c.rotation);
        GameFixture f(1920, 1080, 1920);
        f.game.Options().Form4.RotationItem = c.rotation;
        f.Deal(4000, 3000, c.size);
        EXPECT_EQ(f.game.Layout().PieceCount, c.pieces);
        const Bitmap& board = *f.game.Table().Board;
        std::uint64_t digest = 1469598103934665603ull;  // FNV-1a over the pixels
        for (int y = 0; y < board.Height(); ++y)
            for (int x = 0; x < board.Width(); ++x)
                digest = (digest ^ board.Row(y)[x]) * 1099511628211ull;
        EXPECT_EQ(digest, c.digest);
    }
}

}  // namespace
}  // namespace morcel
