// Games of every cut: the pieces are the cut's cells, every aid follows them, a game is played
// to the end by drags and by the solution, and a game of any cut is saved and continued as the
// same puzzle, while the classic cut writes its files as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/SettingsInvariants.h"
#include "game/tests/PlayHelpers.h"
#include "game/tests/ShellHelpers.h"
#include "platform/Files.h"

namespace morcel {
namespace {

const char* const kLayoutChanged =
    "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
    "précédent.";

// The cuts after the classic one, for the tables of cases below.
const CutKind kOtherCuts[] = {CutKind::Regular, CutKind::Varied, CutKind::LargeKnobs,
                              CutKind::Hexagonal, CutKind::Irregular};

std::string CutName(CutKind cut) {
    return "cut " + std::to_string(int(cut));
}

// A new game of "chat.bmp" with the given cut, in the start folder.
struct CutGame : ShellGame {
    explicit CutGame(CutKind cut, bool rotation = false) {
        game.Options().Form2.Cut = int(cut);
        game.Options().Form4.RotationItem = rotation ? 1 : 0;
        NewGame("chat.bmp");
    }
};

// The same in a start folder of its own, made with the picture.
struct CutGameInFolder {
    WorkFolder folder;
    bool pictureWritten = (WritePicture(folder / "chat.bmp", 640, 480), true);
    CutGame shell;
    Game& game = shell.game;
    explicit CutGameInFolder(CutKind cut, bool rotation = false) : shell(cut, rotation) {}
};

// Runs `play` on a new game of each cut after the classic one, dealt turned with `rotation`.
template <typename Play>
void ForEachCut(const Play& play, bool rotation = false) {
    for (const CutKind cut : kOtherCuts) {
        SCOPED_TRACE(CutName(cut));
        CutGameInFolder s(cut, rotation);
        ASSERT_NE(s.game.Table().Pool, nullptr);
        play(s, cut);
    }
}

TEST(Cuts, ThePiecesAreTheCutsCells) {
    ForEachCut([](CutGameInFolder& s, CutKind cut) {
        const Game& g = s.game;
        const PieceCut& pieces = g.Table().Cut;
        ASSERT_EQ(pieces.Kind(), cut);
        ASSERT_EQ(int(pieces.Cells().cells.size()), g.Layout().PieceCount);
        const int hw = g.Pictures().BoardPicture->Width() / 2;
        const int hh = g.Pictures().BoardPicture->Height() / 2;
        int border = 0;
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            const TileCell& cell = *pieces.Cell(n);
            // The strip is the cell's bounds, its home the cell's place on the picture.
            EXPECT_EQ(FrameW(g, n), cell.bounds.Width()) << n;
            EXPECT_EQ(FrameH(g, n), cell.bounds.Height()) << n;
            EXPECT_EQ(HomeOf(g, n).x, g.Layout().BoardCentreX + cell.bounds.left - hw) << n;
            EXPECT_EQ(HomeOf(g, n).y, g.Layout().BoardCentreY + cell.bounds.top - hh) << n;
            EXPECT_EQ(Internals(s.game).IsBorderPiece(n), cell.border) << n;
            border += cell.border ? 1 : 0;
        }
        EXPECT_GT(border, 0);
        EXPECT_LT(border, g.Layout().PieceCount);
    });
}

// A photo with more pixels than a chosen count's table gives the pieces their detail: each
// piece's shape at the detail's scale is its cell's, as many cells inside as its pixels at the
// table's scale times the scale squared, give or take its rim.
TEST(Cuts, TheDetailOfEachCutFollowsItsCells) {
    for (const CutKind cut : kOtherCuts) {
        SCOPED_TRACE(CutName(cut));
        WorkFolder folder;
        WritePicture(folder / "grand.bmp", 2400, 1800);
        ShellGame s;
        s.game.Options().Form2.Cut = int(cut);
        s.game.Options().Form2.PieceSize = kChosenCountItem;
        s.game.Options().Form2.ChosenCount = 100;
        s.NewGame("grand.bmp");
        const Game& g = s.game;
        ASSERT_NE(g.Table().Pool, nullptr);
        const DetailSet* detail = g.Table().Detail.get();
        ASSERT_NE(detail, nullptr);
        ASSERT_GT(detail->Scale, 1.5);
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            const TileCell& cell = *g.Table().Cut.Cell(n);
            const DetailShape& shape = detail->Shapes[std::size_t(n)];
            EXPECT_EQ(shape.stripLeft, cell.bounds.left) << n;
            EXPECT_EQ(shape.frameWidth, cell.bounds.Width()) << n;
            const CellMask mask = RasteriseCell(g.Table().Cut.Cells(), n - 1);
            double pixels = 0, cells = 0;
            for (const std::uint8_t b : mask.bits) pixels += b;
            for (const std::uint8_t c : shape.cells) cells += c != kDetailClear;
            EXPECT_NEAR(cells / (pixels * detail->Scale * detail->Scale), 1.0, 0.15) << n;
        }
    }
}

// Every piece dragged to its home snaps there, and the last one finishes the game; all at home,
// the board shows the picture whole, as the pieces' pixels cover it exactly once.
TEST(Cuts, AGameOfEachCutIsPlayedToTheEndByDrags) {
    ForEachCut([](CutGameInFolder& s, CutKind) {
        Game& g = s.game;
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            // Raised first, as the press raises it: no piece left on the pile covers it.
            ASSERT_TRUE(DragPieceTo(g, n, HomeOf(g, n).x + 3, HomeOf(g, n).y - 2)) << n;
            EXPECT_TRUE(IsPlaced(g, n)) << n;
        }
        EXPECT_EQ(g.Phase(), Phase::Done);
        const Bitmap& board = *g.Table().Board;
        const Bitmap& picture = *g.Pictures().BoardPicture;
        int black = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const int bx = g.Layout().PictureLeft + x, by = g.Layout().PictureTop + y;
                if (bx < 0 || by < 0 || bx >= board.Width() || by >= board.Height()) continue;
                black += (board.Row(by)[bx] & 0xFFFFFF) == 0;
            }
        EXPECT_EQ(black, 0);
    });
}

TEST(Cuts, TheSolutionFinishesAGameOfEachCut) {
    ForEachCut([](CutGameInFolder& s, CutKind) {
        Game& g = s.game;
        g.Options().Rules.SolutionSpeed = 3;
        s.shell.window.answerYes = true;
        g.SolutionClick();
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            EXPECT_TRUE(IsPlaced(g, n)) << n;
            EXPECT_EQ(g.Table().Pool->PositionX(n), HomeOf(g, n).x) << n;
        }
    });
}

// The turn piece n shows, in its cut's turns.
int TurnOf(const Game& g, int n) {
    const PieceCell* cell = FindCell(g.Table().Pieces, g.Layout().Columns, n);
    return cell != nullptr ? cell->Rotation : -1;
}

// The centre of piece n's frame, twice over so that it stays whole.
Point DoubleCentreOf(const Game& g, int n) {
    const Rect r = FrameRectOf(g, n);
    return {r.left + r.right, r.top + r.bottom};
}

// A right click on piece n, as a player turns it.
void RightClick(Game& g, int n) {
    const auto p = GrabPoint(g, n);
    ASSERT_TRUE(p.has_value()) << n;
    g.PaintBox1MouseDown(MouseButton::Right, {}, p->x, p->y);
    g.PaintBox1MouseUp(MouseButton::Right, {}, p->x, p->y);
}

// Right clicks on piece n until it shows `turn`.
void TurnTo(Game& g, int n, int turn) {
    for (int k = 0; k < 6 && TurnOf(g, n) != turn; ++k) RightClick(g, n);
    ASSERT_EQ(TurnOf(g, n), turn) << n;
}

// A hexagonal game with rotation on, and a piece of it alone at (60, 60), upright.
struct LoneHexagon {
    CutGameInFolder s{CutKind::Hexagonal, true};
    Game& g = s.game;
    int n = g.Layout().PieceCount / 2;
    LoneHexagon() {
        if (g.Table().Pool == nullptr) return;
        PutPiece(g, n, 60, 60);
        TurnTo(g, n, 0);
    }
};

// With rotation on, the pieces of every cut come turned: the grid cuts by quarter turns, the
// hexagons by sixths. A right click turns a piece once more about its centre, a full circle
// of clicks brings it back as it was, and the solution turns every piece upright on its way
// home.
TEST(Cuts, WithRotationEachCutTurnsByItsOwnTurns) {
    ForEachCut(
        [](CutGameInFolder& s, CutKind cut) {
            Game& g = s.game;
            const int circle = cut == CutKind::Hexagonal ? 6 : 4;
            int turned = 0, beyondQuarters = 0;
            for (int n = 1; n <= g.Layout().PieceCount; ++n) {
                ASSERT_GE(TurnOf(g, n), 0);
                ASSERT_LT(TurnOf(g, n), circle) << n;
                turned += TurnOf(g, n) != 0;
                beyondQuarters += TurnOf(g, n) >= 4;
            }
            EXPECT_GT(turned, 0);
            EXPECT_EQ(beyondQuarters > 0, circle == 6);
            const int n = g.Layout().PieceCount / 2;
            PutPiece(g, n, 60, 60);
            TurnTo(g, n, 0);
            const Rect before = FrameRectOf(g, n);
            const Point centre = DoubleCentreOf(g, n);
            for (int k = 1; k <= circle; ++k) {
                RightClick(g, n);
                EXPECT_EQ(TurnOf(g, n), k % circle);
                const int sixths = g.Table().Pool->Sprite(n)->SixthTurns;
                const int quarters = g.Table().Pool->Sprite(n)->QuarterTurns;
                EXPECT_EQ(circle == 6 ? sixths : quarters, k % circle);
                EXPECT_EQ(circle == 6 ? quarters : sixths, 0);
                // A hexagon turns about its centre.
                if (circle == 6) {
                    EXPECT_NEAR(DoubleCentreOf(g, n).x, centre.x, 1) << k;
                    EXPECT_NEAR(DoubleCentreOf(g, n).y, centre.y, 1) << k;
                }
            }
            EXPECT_EQ(FrameRectOf(g, n), before);
            g.Options().Rules.SolutionSpeed = 3;
            s.shell.window.answerYes = true;
            g.SolutionClick();
            for (int m = 1; m <= g.Layout().PieceCount; ++m) {
                EXPECT_TRUE(IsPlaced(g, m)) << m;
                EXPECT_EQ(TurnOf(g, m), 0) << m;
                EXPECT_EQ(g.Table().Pool->Sprite(m)->SixthTurns, 0) << m;
            }
            EXPECT_EQ(g.Phase(), Phase::Done);
        },
        true);
}

// A hexagon turned by any sixth does not snap home; "Annuler" brings its turns back one by
// one, "Rétablir" makes them again, and turned upright it snaps.
TEST(Cuts, ATurnedHexagonDoesNotSnapAndUndoBringsItsTurnBack) {
    LoneHexagon h;
    Game& g = h.g;
    const int n = h.n;
    ASSERT_NE(g.Table().Pool, nullptr);
    Rect turned{};
    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE(turn);
        RightClick(g, n);
        ASSERT_EQ(TurnOf(g, n), turn);
        turned = FrameRectOf(g, n);
        ASSERT_TRUE(DragPieceTo(g, n, HomeOf(g, n).x + 1, HomeOf(g, n).y));
        EXPECT_FALSE(IsPlaced(g, n));
        PutPiece(g, n, 60, 60);
    }
    g.AnnulerClick();  // the last drag
    EXPECT_EQ(TurnOf(g, n), 5);
    EXPECT_EQ(FrameRectOf(g, n), turned);
    g.AnnulerClick();  // the fifth turn
    EXPECT_EQ(TurnOf(g, n), 4);
    EXPECT_EQ(g.Table().Pool->Sprite(n)->SixthTurns, 4);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    g.RetablirClick();
    EXPECT_EQ(TurnOf(g, n), 5);
    EXPECT_EQ(FrameRectOf(g, n), turned);
    PutPiece(g, n, 60, 60);
    RightClick(g, n);
    ASSERT_EQ(TurnOf(g, n), 0);
    ASSERT_TRUE(DragPieceTo(g, n, HomeOf(g, n).x + 1, HomeOf(g, n).y));
    EXPECT_TRUE(IsPlaced(g, n));
    EXPECT_EQ(g.Table().Pool->PositionX(n), HomeOf(g, n).x);
}

// A selected hexagon keeps its outline through its turns and their undoing, and gives back its
// own pixels when the selection ends.
TEST(Cuts, ASelectedHexagonKeepsItsOutlineThroughItsTurns) {
    LoneHexagon h;
    Game& g = h.g;
    const int n = h.n;
    ASSERT_NE(g.Table().Pool, nullptr);
    Internals(g).Select(n);
    const auto outlined = [&g, n] {
        const Bitmap& frame = *g.Table().Pool->Sprite(n)->Strip->Frames.front();
        const std::uint32_t* end =
            frame.Bits() + std::size_t(frame.Width()) * std::size_t(frame.Height());
        return std::find(frame.Bits(), end, ColourToPixel(kSelectionOutline)) != end;
    };
    ASSERT_TRUE(outlined());
    RightClick(g, n);
    ASSERT_EQ(TurnOf(g, n), 1);
    EXPECT_TRUE(outlined());
    g.AnnulerClick();
    ASSERT_EQ(TurnOf(g, n), 0);
    EXPECT_TRUE(outlined());
    g.RetablirClick();
    ASSERT_EQ(TurnOf(g, n), 1);
    EXPECT_TRUE(outlined());
    g.EscapePressed();
    EXPECT_FALSE(outlined());
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// Two joined hexagons turn as one about the pressed piece: at each sixth the other lies where
// the turned picture puts it, the two stay joined, and a full circle brings both back exactly;
// dropped apart at one turn, they join again only at equal turns.
TEST(Cuts, JoinedHexagonsTurnAsOneBySixths) {
    CutGameInFolder s(CutKind::Hexagonal, true);
    Game& g = s.game;
    ASSERT_NE(g.Table().Pool, nullptr);
    g.Options().PiecesMenu.JoinNeighbours = true;
    const int a = g.Layout().PieceCount / 2;
    const int b = g.Table().Cut.Cell(a)->neighbours.front() + 1;
    PutPiece(g, a, 200, 200);
    PutPiece(g, b, 40, 40);
    TurnTo(g, a, 0);
    TurnTo(g, b, 0);
    const Point at{200 + HomeOf(g, b).x - HomeOf(g, a).x, 200 + HomeOf(g, b).y - HomeOf(g, a).y};
    ASSERT_TRUE(DragPieceTo(g, b, at.x + 2, at.y - 1));
    ASSERT_TRUE(g.Table().Groups.Together(a, b));
    const Rect ra = FrameRectOf(g, a), rb = FrameRectOf(g, b);
    // The centres' offset at home, doubled as DoubleCentreOf gives it.
    const double hx = DoubleCentreOf(g, b).x - DoubleCentreOf(g, a).x;
    const double hy = DoubleCentreOf(g, b).y - DoubleCentreOf(g, a).y;
    const Point pivot = DoubleCentreOf(g, a);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        RightClick(g, a);
        ASSERT_EQ(TurnOf(g, a), k % 6);
        ASSERT_EQ(TurnOf(g, b), k % 6);
        EXPECT_TRUE(g.Table().Groups.Together(a, b));
        EXPECT_NEAR(DoubleCentreOf(g, a).x, pivot.x, 1);
        EXPECT_NEAR(DoubleCentreOf(g, a).y, pivot.y, 1);
        const double angle = k * 3.14159265358979323846 / 3;
        const double dx = DoubleCentreOf(g, b).x - DoubleCentreOf(g, a).x;
        const double dy = DoubleCentreOf(g, b).y - DoubleCentreOf(g, a).y;
        EXPECT_NEAR(dx, hx * std::cos(angle) - hy * std::sin(angle), 3);
        EXPECT_NEAR(dy, hx * std::sin(angle) + hy * std::cos(angle), 3);
    }
    EXPECT_EQ(FrameRectOf(g, a), ra);
    EXPECT_EQ(FrameRectOf(g, b), rb);
}

// A neighbour dropped a few pixels off its place beside a piece joins it, and the two then
// move together; a piece that is no neighbour does not.
TEST(Cuts, NeighboursJoinByTheCutsEdges) {
    ForEachCut([](CutGameInFolder& s, CutKind) {
        Game& g = s.game;
        g.Options().PiecesMenu.JoinNeighbours = false;
        g.AssemblerClick();
        ASSERT_TRUE(g.Options().PiecesMenu.JoinNeighbours);
        const int a = g.Layout().PieceCount / 2;
        const TileCell& cell = *g.Table().Cut.Cell(a);
        ASSERT_FALSE(cell.neighbours.empty());
        const int b = cell.neighbours.front() + 1;
        const Point at{40, 40};
        PutPiece(g, a, at.x, at.y);
        const Point place{at.x + HomeOf(g, b).x - HomeOf(g, a).x,
                          at.y + HomeOf(g, b).y - HomeOf(g, a).y};
        ASSERT_TRUE(DragPieceTo(g, b, place.x + 2, place.y - 1));
        EXPECT_TRUE(g.Table().Groups.Together(a, b));
        EXPECT_EQ(g.Table().Pool->PositionX(b), place.x);
        EXPECT_EQ(g.Table().Pool->PositionY(b), place.y);
    });
}

// Quitting in the middle of a game of each cut writes the cut and its seed on the last line;
// the next start continues the same puzzle: the same pieces, where they were.
TEST(Cuts, AGameOfEachCutIsSavedAndContinued) {
    for (const CutKind cut : kOtherCuts) {
        SCOPED_TRACE(CutName(cut));
        WorkFolder folder;
        WritePicture(folder / "chat.bmp", 640, 480);
        std::vector<Rect> frames;
        std::uint32_t seed = 0;
        {
            CutGame s(cut);
            Game& g = s.game;
            ASSERT_NE(g.Table().Pool, nullptr);
            seed = g.Table().Cut.Seed();
            ASSERT_TRUE(DragPieceTo(g, 1, HomeOf(g, 1).x, HomeOf(g, 1).y));
            for (int n = 1; n <= g.Layout().PieceCount; ++n) frames.push_back(FrameRectOf(g, n));
            s.game.QuitterClick();
        }
        const std::vector<std::uint8_t> bytes = ReadWholeFile(folder / "Morcel.ini", 1 << 20);
        const std::string text(bytes.begin(), bytes.end());
        const std::string line =
            "PIECES;DECOUPE;" + std::to_string(int(cut)) + ";" + std::to_string(seed) + ";\r\n";
        ASSERT_GE(text.size(), line.size());
        EXPECT_EQ(text.substr(text.size() - line.size()), line);
        EXPECT_NE(text.find("\r\nDECOUPE;" + std::to_string(int(cut)) + ";\r\n"),
                  std::string::npos);
        const SavedGame parsed = SavedGame::Parse(text);
        EXPECT_EQ(BrokenSettingsInvariant(parsed), "");
        EXPECT_EQ(SavedGame::Parse(Format(parsed)), parsed);

        ShellGame s;
        s.window.answerYes = true;
        s.window.onChooser = [] { return ModalResult::Cancel; };
        s.game.FormActivate();
        EXPECT_TRUE(s.window.messages.empty());
        ASSERT_NE(s.game.Table().Pool, nullptr);
        EXPECT_EQ(s.game.Options().Form2.Cut, int(cut));
        EXPECT_EQ(s.game.Table().Cut.Kind(), cut);
        EXPECT_EQ(s.game.Table().Cut.Seed(), seed);
        for (int n = 1; n <= s.game.Layout().PieceCount; ++n)
            ASSERT_EQ(FrameRectOf(s.game, n), frames[std::size_t(n - 1)]) << n;
        EXPECT_TRUE(IsPlaced(s.game, 1));
        EXPECT_EQ(DifferenceFromRepaint(s.game), 0);
    }
}

// Hexagons turned by four and five sixths are saved so, and continued turned as they were.
TEST(Cuts, AHexagonalGameKeepsItsSixthsWhenContinued) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    std::vector<Rect> frames;
    std::vector<int> turns;
    {
        CutGame s(CutKind::Hexagonal, true);
        Game& g = s.game;
        ASSERT_NE(g.Table().Pool, nullptr);
        PutPiece(g, 1, 60, 60);
        TurnTo(g, 1, 4);
        PutPiece(g, 2, 300, 60);
        TurnTo(g, 2, 5);
        for (int n = 1; n <= g.Layout().PieceCount; ++n) {
            frames.push_back(FrameRectOf(g, n));
            turns.push_back(TurnOf(g, n));
        }
        g.QuitterClick();
    }
    const SavedGame parsed = SavedGame::Parse(ReadFileText(folder / "Morcel.ini"));
    ASSERT_GE(parsed.pieces.size(), 2u);
    EXPECT_EQ(parsed.pieces[0].turn, 4);
    EXPECT_EQ(parsed.pieces[1].turn, 5);
    EXPECT_EQ(BrokenSettingsInvariant(parsed), "");

    ShellGame s;
    s.window.answerYes = true;
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    ASSERT_NE(s.game.Table().Pool, nullptr);
    for (int n = 1; n <= s.game.Layout().PieceCount; ++n) {
        ASSERT_EQ(TurnOf(s.game, n), turns[std::size_t(n - 1)]) << n;
        ASSERT_EQ(s.game.Table().Pool->Sprite(n)->SixthTurns, turns[std::size_t(n - 1)]) << n;
        ASSERT_EQ(FrameRectOf(s.game, n), frames[std::size_t(n - 1)]) << n;
    }
    EXPECT_EQ(DifferenceFromRepaint(s.game), 0);
    // Restarted, the pieces go back to the places and turns they were continued with.
    s.window.answerYes = true;
    s.game.RecommencerClick();
    for (int n = 1; n <= s.game.Layout().PieceCount; ++n) {
        ASSERT_EQ(TurnOf(s.game, n), turns[std::size_t(n - 1)]) << n;
        ASSERT_EQ(FrameRectOf(s.game, n), frames[std::size_t(n - 1)]) << n;
    }
}

// A piece line's turn is read within its cut's turns: sixths for hexagons only; a turn of 4 or
// 5 for any other cut is a bad turn, read as upright like any other.
TEST(Cuts, APieceLinesTurnIsReadWithinItsCutsTurns) {
    struct Case {
        std::optional<SavedCut> cut;
        int written;
        int read;
    };
    const Case cases[] = {
        {std::nullopt, 3, 3},   {std::nullopt, 4, 0},   {std::nullopt, 5, 0},
        {SavedCut{1, 7}, 4, 0}, {SavedCut{5, 7}, 5, 0}, {SavedCut{4, 7}, 4, 4},
        {SavedCut{4, 7}, 5, 5}, {SavedCut{4, 7}, 6, 0}, {SavedCut{4, 7}, -1, 0},
        {SavedCut{9, 7}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cut ? c.cut->kind : 0) + " " + std::to_string(c.written));
        SavedGame g;
        g.options.emplace();
        g.grid = SavedGrid{};
        g.pieces.push_back(SavedPiece{});
        g.pieces[0].number = 1;
        g.pieces[0].turn = c.written;
        g.cut = c.cut;
        const SavedGame read = SavedGame::Parse(Format(g));
        ASSERT_EQ(read.pieces.size(), 1u);
        EXPECT_EQ(read.pieces[0].turn, c.read);
        EXPECT_EQ(BrokenSettingsInvariant(read), "");
    }
}

std::vector<Rect> FramesOf(const Game& g) {
    std::vector<Rect> frames;
    for (int n = 1; n <= g.Layout().PieceCount; ++n) frames.push_back(FrameRectOf(g, n));
    return frames;
}

// A game of one cut left for a game of another is kept among the games in progress with its
// cut, and continued as the same puzzle; a new game whose options are cancelled gives the
// game in play back with its own cut.
TEST(Cuts, GamesInProgressAndAGameKeptAsideKeepTheirCut) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    WritePicture(work / "lion.bmp", 300, 500);
    ShellGame s;
    s.game.SetGamesFolder(work / "parties");
    Game& g = s.game;
    g.Options().Form2.Cut = int(CutKind::Hexagonal);
    s.NewGame("chat.bmp");
    ASSERT_NE(g.Table().Pool, nullptr);
    const std::uint32_t seed = g.Table().Cut.Seed();
    const std::vector<Rect> chat = FramesOf(g);

    // Another picture chosen, its options cancelled: the hexagons come back.
    s.ChooserPicks("lion.bmp");
    s.window.onGameOptions = [&] {
        EXPECT_TRUE(g.Table().Cut.HasCells());
        g.ChooseCut(int(CutKind::Irregular));
        EXPECT_EQ(g.Table().Cut.Kind(), CutKind::Irregular);
        return ModalResult::Cancel;
    };
    g.Lecture1Click();
    ASSERT_EQ(g.Phase(), Phase::Playing);
    EXPECT_EQ(g.Table().Cut.Kind(), CutKind::Hexagonal);
    EXPECT_EQ(g.Table().Cut.Seed(), seed);
    EXPECT_EQ(FramesOf(g), chat);
    EXPECT_EQ(g.Options().Form2.Cut, int(CutKind::Hexagonal));

    g.Options().Form2.Cut = int(CutKind::Irregular);
    s.NewGame("lion.bmp");  // the hexagons are kept
    ASSERT_EQ(g.Table().Cut.Kind(), CutKind::Irregular);
    const std::vector<GameInProgress> list = g.Games().List();
    ASSERT_EQ(list.size(), 1u);
    s.window.onGamesInProgress = [&] { return list[0].id; };
    g.PartiesClick();
    ASSERT_EQ(g.Phase(), Phase::Playing);
    EXPECT_EQ(g.Table().Cut.Kind(), CutKind::Hexagonal);
    EXPECT_EQ(g.Table().Cut.Seed(), seed);
    EXPECT_EQ(FramesOf(g), chat);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// A version that knows no cut reads the game's cut line as the grid of other pieces: it drops
// the piece lines and says that the game cannot be continued, never dealing another puzzle.
TEST(Cuts, AReaderThatKnowsNoCutRefusesTheGame) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    {
        CutGame s(CutKind::Hexagonal);
        ASSERT_NE(s.game.Table().Pool, nullptr);
        s.game.QuitterClick();
    }
    std::string text = ReadFileText(folder / "Morcel.ini");
    // Its fields as that reader takes them: "DECOUPE" is no number, 0.
    const std::size_t at = text.find("PIECES;DECOUPE;");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "PIECES;0;");
    WriteFile(folder / "Morcel.ini", text);
    const SavedGame parsed = SavedGame::Parse(text);
    EXPECT_FALSE(parsed.IsWhole());
    EXPECT_TRUE(parsed.pieces.empty());

    ShellGame s;
    s.window.answerYes = true;
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_EQ(s.window.messages[0], kLayoutChanged);
    EXPECT_EQ(s.game.Table().Pool, nullptr);
}

// A cut this version does not know (a later one) is never continued as another cut.
TEST(Cuts, AnUnknownCutIsNoWholeGame) {
    for (const char* line : {"PIECES;DECOUPE;6;17;", "PIECES;DECOUPE;0;17;", "PIECES;DECOUPE;x;17;",
                             "PIECES;DECOUPE;-1;"}) {
        SCOPED_TRACE(line);
        const std::string text = std::string("[MORCEL]\r\n\r\n101011120\r\n") +
                                 "SCREEN;1016;650;0;0;9;2;\r\nPIECES;3;3;0;0;74;74;\r\n" +
                                 "1;0012;0;0;0;0;\r\n2;2012;0;0;0;0;\r\n3;2002;0;0;0;0;\r\n" +
                                 "4;0112;0;0;0;0;\r\n5;2112;0;0;0;0;\r\n6;2102;0;0;0;0;\r\n" +
                                 "7;0110;0;0;0;0;\r\n8;2110;0;0;0;0;\r\n9;2100;0;0;0;0;\r\n" +
                                 line + "\r\n";
        const SavedGame parsed = SavedGame::Parse(text);
        EXPECT_FALSE(parsed.IsWhole());
        EXPECT_EQ(BrokenSettingsInvariant(parsed), "");
        EXPECT_EQ(SavedGame::Parse(Format(parsed)), parsed);
        // Without the line, the same game is whole.
        EXPECT_TRUE(
            SavedGame::Parse(text.substr(0, text.size() - std::string(line).size() - 2)).IsWhole());
    }
}

// The classic cut writes neither line: its files are those of a version that knows no cut.
TEST(Cuts, TheClassicCutWritesNoCutLine) {
    CutGameInFolder s(CutKind::Classic);
    ASSERT_NE(s.game.Table().Pool, nullptr);
    EXPECT_FALSE(s.game.Table().Cut.HasCells());
    s.game.QuitterClick();
    const std::string text = ReadFileText(s.folder / "Morcel.ini");
    EXPECT_EQ(text.find("DECOUPE"), std::string::npos);
}

}  // namespace
}  // namespace morcel
