// The trays through the game's commands: pieces sent in and taken out, undone and made again,
// laid back on the table, sorted by kind, by shape and by colour, shown in the trays' views and
// kept in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ColourSort.h"
#include "game/Tiling.h"
#include "game/Trays.h"
#include "game/tests/GameInternals.h"
#include "game/tests/PlayHelpers.h"
#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

Point At(const Game& g, int n) {
    return {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)};
}

Point Middle(const Game& g, int n) {
    const Rect r = FrameRectOf(g, n);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class TraysTest : public DealtGameTest {
  protected:
    // Each piece's offset from its home: no two neighbours lie together.
    static Point Off(int n) { return {40 + (n % 5) * 7, 30 + (n % 3) * 9}; }
    // Piece n alone into the tray, by way of the selection.
    void Send(int tray, int n) {
        Internals(g).Select(n);
        g.SendToTray(tray, std::nullopt);
    }
    const TToon& Strip(int n) const { return *g.Table().Album->FindStrip(StripName(n)); }
    void SetUp() override {
        DealtGameTest::SetUp();
        if (HasFatalFailure()) return;
        // Every piece loose at its home but a little off it, so that nothing snaps by itself.
        for (int n = 1; n <= g.Layout().PieceCount; ++n)
            g.Table().Pool->SetPosition(n, f.HomeX(n) + Off(n).x, f.HomeY(n) + Off(n).y);
        g.Table().Pool->Update();
    }
    const Trays& trays() const { return g.Trays(); }
    std::vector<int> In(int tray) const { return trays().At(tray).pieces; }
    int Visible(int n) const { return !Internals(g).Hidden(n); }
};

TEST_F(TraysTest, ASentPieceLeavesTheBoardAndUndoBringsItBack) {
    const int tray = g.Trays().Make("Ciel");
    ASSERT_EQ(tray, 1);
    EXPECT_EQ(trays().At(1).name, "Ciel");
    const Point before = At(g, 5);
    const int changes = f.window.traysChanged;

    const auto grab = GrabPoint(g, 5);
    ASSERT_TRUE(grab);
    g.SendToTray(tray, *grab);
    EXPECT_EQ(In(1), (std::vector<int>{5}));
    EXPECT_EQ(trays().Holding(5), 1);
    EXPECT_FALSE(Visible(5));
    EXPECT_NE(PoolOf(g).SpriteAt(*grab, -8), 5);
    // The piece keeps its place and turn; the board was drawn again only where it was.
    EXPECT_EQ(At(g, 5), before);
    EXPECT_GT(f.window.traysChanged, changes);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    g.AnnulerClick();
    EXPECT_TRUE(In(1).empty());
    EXPECT_EQ(trays().Holding(5), 0);
    EXPECT_TRUE(Visible(5));
    EXPECT_EQ(At(g, 5), before);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    g.RetablirClick();
    EXPECT_EQ(In(1), (std::vector<int>{5}));
    EXPECT_FALSE(Visible(5));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TraysTest, TheKeyboardsFocusedPieceGoesBeforeThePointersOne) {
    const int tray = g.Trays().Make("A");
    ASSERT_TRUE(g.BoardKeyPressed(BoardKey::Tab, {}));
    const int focused = Internals(g).FocusedPiece();
    ASSERT_GT(focused, 0);
    // The pointer rests on another piece; the key sends the focused one.
    const int other = focused == 30 ? 31 : 30;
    const auto grab = GrabPoint(g, other);
    ASSERT_TRUE(grab);
    g.SendToTray(tray, *grab);
    EXPECT_EQ(In(tray), (std::vector<int>{focused}));
    EXPECT_TRUE(Visible(other));
    // The cursor's outline leaves with the piece.
    EXPECT_EQ(Internals(g).FocusedPiece(), 0);
    EXPECT_EQ(f.window.cursorPiece, 0);
}

TEST_F(TraysTest, AGroupStaysOnTheTableAndTheStatusBarSaysSo) {
    g.AssemblerClick();  // joining on
    Internals(g).Table().Groups.Join(1, 2);
    const int tray = g.Trays().Make("");
    EXPECT_EQ(trays().At(tray).name, "Plateau 1");

    g.SendToTray(tray, Middle(g, 1));
    EXPECT_TRUE(In(tray).empty());
    EXPECT_TRUE(Visible(1));
    ASSERT_EQ(f.window.statuses.size(), 1u);

    // Dragged onto the tray, the group is dropped on the table where it lies.
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    g.PaintBox1MouseMove({}, p->x + 30, p->y + 20);
    g.DropOnTray(tray);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_TRUE(In(tray).empty());
    EXPECT_EQ(f.window.statuses.size(), 2u);
    EXPECT_TRUE(Visible(1) && Visible(2));
}

TEST_F(TraysTest, ADragOrASelectionGoesIntoATrayAsOneStep) {
    const int tray = g.Trays().Make("Bords");
    // A piece dragged and released over the tray.
    const auto p = GrabPoint(g, 7);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    g.PaintBox1MouseMove({}, p->x + 50, p->y + 10);
    g.DropOnTray(tray);
    EXPECT_EQ(In(tray), (std::vector<int>{7}));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // The selection, whatever the pointer is over.
    Internals(g).Select(9);
    Internals(g).Select(10);
    g.SendToTray(tray, std::nullopt);
    EXPECT_EQ(In(tray), (std::vector<int>{7, 9, 10}));
    EXPECT_TRUE(g.CurrentSelection().Empty());
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // One undo for the selection, one for the drag (which also moved the piece).
    const std::size_t steps = Internals(g).UndoHistory().Steps();
    g.AnnulerClick();
    EXPECT_EQ(In(tray), (std::vector<int>{7}));
    g.AnnulerClick();
    EXPECT_TRUE(In(tray).empty());
    EXPECT_EQ(At(g, 7), (Point{f.HomeX(7) + Off(7).x, f.HomeY(7) + Off(7).y}));
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), steps);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TraysTest, APieceTakenOutLandsUnderThePointerAndSnapsNearItsHome) {
    const int tray = g.Trays().Make("A");
    // A piece's home comes from its strip, which a piece in a tray has not.
    const Point home = HomeOf(g, 4);
    Send(tray, 3);
    Send(tray, 4);
    ASSERT_EQ(In(tray), (std::vector<int>{3, 4}));

    g.Trays().TakeFromTray(3, 60, 70);
    EXPECT_EQ(In(tray), (std::vector<int>{4}));
    EXPECT_TRUE(Visible(3));
    EXPECT_EQ(Middle(g, 3).x, 60);
    EXPECT_EQ(Middle(g, 3).y, 70);
    EXPECT_FALSE(IsPlaced(g, 3));

    // Dropped at its home it snaps as a dragged piece does.
    g.Trays().TakeFromTray(4, home.x + Strip(4).FrameWidth / 2 + 2,
                           home.y + Strip(4).FrameHeight / 2);
    EXPECT_TRUE(IsPlaced(g, 4));
    EXPECT_EQ(At(g, 4), home);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    g.AnnulerClick();
    EXPECT_EQ(In(tray), (std::vector<int>{4}));
    EXPECT_FALSE(IsPlaced(g, 4));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TraysTest, AllBackLaysThePiecesApartOutsideTheFrame) {
    const int a = g.Trays().Make("A");
    const int b = g.Trays().Make("B");
    for (int n : {1, 2, 3, 4, 5, 6}) Send(n <= 3 ? a : b, n);
    const Rect frame = Internals(g).PictureFrameRect();

    g.Trays().AllBackOnTable();
    EXPECT_TRUE(In(a).empty() && In(b).empty());
    for (int n : {1, 2, 3, 4, 5, 6}) {
        EXPECT_TRUE(Visible(n)) << n;
        EXPECT_TRUE(IntersectRect(FrameRectOf(g, n), frame).IsEmpty()) << n;
        for (int m : {1, 2, 3, 4, 5, 6}) {
            if (m == n) continue;
            EXPECT_TRUE(IntersectRect(FrameRectOf(g, n), FrameRectOf(g, m)).IsEmpty());
        }
    }
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    g.AnnulerClick();
    EXPECT_EQ(In(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(In(b), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

TEST_F(TraysTest, ARemovedTrayGivesItsPiecesBackAndAnUndoBringsTheTrayBack) {
    const int a = g.Trays().Make("A");
    Send(a, 8);
    g.Trays().RemoveTray(a);
    EXPECT_FALSE(trays().Exists(a));
    EXPECT_TRUE(Visible(8));
    EXPECT_FALSE(trays().Any());
    // A tray made afterwards takes a new number.
    EXPECT_EQ(g.Trays().Make("B"), a + 1);

    g.AnnulerClick();
    EXPECT_TRUE(trays().Exists(a));
    EXPECT_EQ(In(a), (std::vector<int>{8}));
    EXPECT_FALSE(Visible(8));
}

TEST_F(TraysTest, TheGameTakesPiecesOutOfTraysForItsOwnMoves) {
    const int a = g.Trays().Make("A");
    for (int n : {2, 3}) Send(a, n);

    // An automatic placement takes the piece home from its tray.
    Internals(g).AutoPlacePiece(2);
    EXPECT_TRUE(IsPlaced(g, 2));
    EXPECT_EQ(In(a), (std::vector<int>{3}));
    EXPECT_TRUE(Visible(2));

    // A restart deals every piece again; undone, the tray holds its piece again.
    g.RecommencerClick();
    EXPECT_TRUE(In(a).empty());
    EXPECT_TRUE(Visible(3));
    g.AnnulerClick();
    EXPECT_EQ(In(a), (std::vector<int>{3}));
    EXPECT_FALSE(Visible(3));
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // A new game has no trays.
    Internals(g).ReleasePieces();
    EXPECT_EQ(trays().Slots(), 0);
    EXPECT_TRUE(g.Table().TrayOf.empty());
}

TEST_F(TraysTest, TheEdgeFilterShowsOnlyEdgesInTraysAndNeverPutsATrayPieceOnTheBoard) {
    const int a = g.Trays().Make("A");
    // 1 is a corner, 10 an inner piece of the 8-column grid.
    ASSERT_TRUE(Internals(g).IsBorderPiece(1));
    ASSERT_FALSE(Internals(g).IsBorderPiece(10));
    for (int n : {1, 10}) Send(a, n);
    g.Trays().SetView(a, 400, 300);
    const int cell = trays().CellSide();
    EXPECT_EQ(trays().PieceAt(a, cell / 2, cell / 2), 1);
    EXPECT_EQ(trays().PieceAt(a, cell + cell / 2, cell / 2), 10);

    g.MontrerBordsClick();
    EXPECT_EQ(trays().PieceAt(a, cell / 2, cell / 2), 1);
    EXPECT_EQ(trays().PieceAt(a, cell + cell / 2, cell / 2), 0);
    g.MontrerBordsClick();
    EXPECT_EQ(trays().PieceAt(a, cell + cell / 2, cell / 2), 10);
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(10));
}

TEST_F(TraysTest, AViewShowsEachPieceInItsCellAndScrolls) {
    const int a = g.Trays().Make("A");
    for (int n = 1; n <= 20; ++n) Send(a, n);
    const int cell = trays().CellSide();
    g.Trays().SetView(a, 3 * cell + 5, 2 * cell);
    const Bitmap* image = trays().Image(a);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(trays().ContentHeight(a), 7 * cell);  // 20 pieces in rows of three
    // The middle of the first cell shows piece 1's own middle pixel.
    const TToon& strip = Strip(1);
    const int x = strip.FrameWidth / 2, y = strip.FrameHeight / 2;
    EXPECT_EQ(image->Row((cell - strip.FrameHeight) / 2 + y)[(cell - strip.FrameWidth) / 2 + x],
              strip.Frames.front()->Row(y)[x]);
    EXPECT_EQ(trays().PieceAt(a, cell / 2, cell + cell / 2), 4);

    g.Trays().ScrollTo(a, 10 * cell);  // as far as it goes
    EXPECT_EQ(trays().Scroll(a), 5 * cell);
    EXPECT_EQ(trays().PieceAt(a, cell / 2, cell / 2), 16);
    EXPECT_EQ(trays().PieceAt(a, cell + cell / 2, cell + cell / 2), 20);
    EXPECT_EQ(trays().PieceAt(a, 2 * cell + cell / 2, cell + cell / 2), 0);

    // A piece taken out redraws the cells from its own on.
    f.window.trayDamage.clear();
    g.Trays().TakeFromTray(17, 50, 50);
    ASSERT_FALSE(f.window.trayDamage.empty());
    EXPECT_EQ(f.window.trayDamage.back().first, a);
    EXPECT_EQ(f.window.trayDamage.back().second.top, 0);
}

TEST_F(TraysTest, SortingByKindAndShapeIsOneStepOverLoosePiecesAlone) {
    SetPlaced(g, 1, true);
    g.AssemblerClick();
    Internals(g).Table().Groups.Join(20, 21);
    const std::size_t steps = Internals(g).UndoHistory().Steps();

    g.SortIntoTrays({false, 4, true, true});
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), steps + 1);
    EXPECT_EQ(trays().Holding(1), 0);
    EXPECT_EQ(trays().Holding(20), 0);
    EXPECT_EQ(trays().Holding(21), 0);
    int sorted = 0;
    for (int t : trays().Listed()) {
        const std::string& name = trays().At(t).name;
        for (int n : In(t)) {
            const PieceCell& c = CellOf(g, n);
            const int flats =
                (c.LeftSide == 0) + (c.TopSide == 0) + (c.RightSide == 0) + (c.BottomSide == 0);
            const int tabs =
                (c.LeftSide == 2) + (c.TopSide == 1) + (c.RightSide == 1) + (c.BottomSide == 2);
            const std::string kind = flats >= 2 ? "Coins" : flats == 1 ? "Bords" : "Intérieur";
            EXPECT_EQ(name.substr(0, kind.size()), kind) << n;
            EXPECT_NE(name.find(std::to_string(tabs) + " tenon"), std::string::npos) << name;
            ++sorted;
        }
    }
    EXPECT_EQ(sorted, 48 - 3);
    EXPECT_EQ(DifferenceFromRepaint(g), 0);

    // Sorted again, the trays of the same names are filled again.
    const int slots = trays().Slots();
    g.SortIntoTrays({false, 4, true, true});
    EXPECT_EQ(trays().Slots(), slots);

    g.AnnulerClick();
    g.AnnulerClick();
    for (int n = 1; n <= 48; ++n) EXPECT_EQ(trays().Holding(n), 0) << n;
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// A cut of cells knows its border pieces but no side codes: the kind is edge or inner, and the
// shape is the count of neighbours.
TEST(TraySort, ACutOfCellsSortsByItsBorderAndItsNeighbours) {
    for (const CutKind cut : {CutKind::Hexagonal, CutKind::Irregular}) {
        GameFixture f;
        f.game.Options().Form2.Cut = int(cut);
        f.Deal();
        Game& g = f.game;
        ASSERT_TRUE(g.Table().Cut.HasCells()) << int(cut);
        Internals(g).SetPhase(Phase::Playing);
        g.SortIntoTrays({false, 4, true, true});
        const std::vector<std::vector<int>> neighbours = g.Table().Cut.Adjacency();
        int sorted = 0;
        for (int t : g.Trays().Listed()) {
            const std::string& name = g.Trays().At(t).name;
            for (int n : g.Trays().At(t).pieces) {
                const std::string kind = g.Table().Cut.IsBorder(n) ? "Bords" : "Intérieur";
                EXPECT_EQ(name.substr(0, kind.size()), kind) << n;
                const std::size_t k = neighbours[std::size_t(n)].size();
                EXPECT_NE(name.find(" " + std::to_string(k) + " voisine"), std::string::npos)
                    << name << " " << n;
                ++sorted;
            }
        }
        EXPECT_EQ(sorted, g.Layout().PieceCount) << int(cut);
    }
}

TEST_F(TraysTest, TraysAreSavedAndResumedAndAReaderOfSixFieldsKeepsEveryPiece) {
    const int a = g.Trays().Make("Ciel bleu; nuages");
    const int b = g.Trays().Make("B");
    const int c = g.Trays().Make("Vide");
    for (int n : {12, 3, 30}) Send(a, n);
    Send(b, 40);
    g.Trays().SetHidden(b, true);
    g.Trays().RemoveTray(c);
    Internals(g).SetPhase(Phase::Playing);

    const SavedGame saved = Internals(g).CurrentSettings();
    ASSERT_EQ(saved.trays.size(), 2u);
    EXPECT_EQ(saved.trays[0], (SavedTray{"Ciel bleu; nuages", false}));
    EXPECT_EQ(saved.trays[1], (SavedTray{"B", true}));
    EXPECT_EQ(saved.pieces[11].tray, 1);
    EXPECT_EQ(saved.pieces[11].rank, 0);
    EXPECT_EQ(saved.pieces[29].rank, 2);
    EXPECT_EQ(saved.pieces[39].tray, 2);
    const std::string text = Format(saved);
    EXPECT_NE(text.find("\r\nPLATEAU;0;Ciel bleu; nuages\r\nPLATEAU;1;B\r\n"), std::string::npos);
    EXPECT_EQ(SavedGame::Parse(text), saved);

    // The six fields a piece line always had are what a game without trays writes, so that a
    // reader that knows no trays finds every piece on the table, where it lay.
    SavedGame plain = saved;
    plain.trays.clear();
    for (SavedPiece& p : plain.pieces) p.tray = p.rank = 0;
    const std::string plainText = Format(plain);
    EXPECT_NE(text.find("\r\n12;"), std::string::npos);
    const std::size_t at = plainText.find("\r\n12;");
    const std::string line12 = plainText.substr(at, plainText.find("\r\n", at + 2) - at);
    EXPECT_NE(text.find(line12 + "1;0;\r\n"), std::string::npos);

    // Resumed by another game on the same layout.
    GameFixture other;
    other.LayOut(MakeTestPicture(1600, 1200));
    Internals(other.game).ApplySettings(SavedGame::Parse(text));
    Internals(other.game).ResumeSavedGame();
    const Trays& back = other.game.Trays();
    ASSERT_EQ(back.Listed(), (std::vector<int>{1, 2}));
    EXPECT_EQ(back.At(1).name, "Ciel bleu; nuages");
    EXPECT_EQ(back.At(1).pieces, (std::vector<int>{12, 3, 30}));
    EXPECT_EQ(back.At(2).pieces, (std::vector<int>{40}));
    EXPECT_TRUE(back.At(2).hidden);
    EXPECT_TRUE(Internals(other.game).Hidden(12));
    EXPECT_FALSE(Internals(other.game).Hidden(13));
    EXPECT_EQ(DifferenceFromRepaint(other.game), 0);
    // And written again, the same file.
    Internals(other.game).SetPhase(Phase::Playing);
    SavedGame again = Internals(other.game).CurrentSettings();
    again.elapsed = saved.elapsed;
    EXPECT_EQ(Format(again), text);
}

TEST_F(TraysTest, WithoutTraysTheFileIsAsItWas) {
    Internals(g).SetPhase(Phase::Playing);
    const std::string before = Format(Internals(g).CurrentSettings());
    // A tray made and removed again leaves nothing in the file.
    g.Trays().RemoveTray(g.Trays().Make("A"));
    EXPECT_EQ(Format(Internals(g).CurrentSettings()), before);
    EXPECT_EQ(before.find("PLATEAU"), std::string::npos);
}

// While "Nouvelle Image" lays out another picture the game in play goes aside with its trays:
// the window hears of them then, and again when the player cancels and the game comes back.
TEST(TraysAside, TheWindowHearsOfTheTraysWhenTheGameGoesAsideAndComesBack) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    WritePicture(folder / "lion.bmp", 300, 500);
    ShellGame s;
    s.NewGame("chat.bmp");
    Game& g = s.game;
    const int tray = g.Trays().Make("A");
    Internals(g).Select(3);
    g.SendToTray(tray, std::nullopt);
    ASSERT_EQ(g.Trays().At(tray).pieces, (std::vector<int>{3}));
    std::vector<Phase> heard;
    s.window.onTraysChanged = [&] { heard.push_back(g.Phase()); };
    s.ChooserPicks("lion.bmp");
    s.window.onGameOptions = [&] {
        EXPECT_EQ(g.Phase(), Phase::Preview);
        return ModalResult::Cancel;
    };
    g.Lecture1Click();
    EXPECT_EQ(heard, (std::vector<Phase>{Phase::Choosing, Phase::Playing}));
    EXPECT_EQ(g.Trays().At(tray).pieces, (std::vector<int>{3}));
}

TEST(TraySettings, TheReaderKeepsTrayLinesSane) {
    const std::string head =
        "[MORCEL]\r\n\r\n101011120\r\nSCREEN;1016;650;10;10;2;2;\r\nPIECES;2;1;0;0;60;30;\r\n";
    struct Case {
        const char* lines;
        std::vector<SavedTray> trays;
        std::vector<int> trayOf;
    };
    const Case cases[] = {
        {"PLATEAU;0;Rouges\r\n1;0000;5;5;0;0;1;0;\r\n2;0000;5;5;0;0;\r\n",
         {{"Rouges", false}},
         {1, 0}},
        // A tray the file lacks, or a number past any: on the table.
        {"PLATEAU;1;A\r\n1;0000;5;5;0;0;2;0;\r\n2;0000;5;5;0;0;-1;3;\r\n", {{"A", true}}, {0, 0}},
        // A tray line after the pieces still counts; a line without a name is a tray without one.
        {"1;0000;5;5;0;0;1;4;\r\n2;0000;5;5;0;0;\r\nPLATEAU;\r\n", {{"", false}}, {1, 0}},
        // Control characters leave the name.
        {"PLATEAU;0;A\tB\x01"
         "C\r\n1;0000;5;5;0;0;\r\n2;0000;5;5;0;0;\r\n",
         {{"ABC", false}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        const SavedGame g = SavedGame::Parse(head + c.lines);
        EXPECT_EQ(g.trays, c.trays) << c.lines;
        ASSERT_EQ(g.pieces.size(), 2u) << c.lines;
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(g.pieces[i].tray, c.trayOf[i]) << c.lines;
        EXPECT_TRUE(g.IsWhole()) << c.lines;
        EXPECT_EQ(SavedGame::Parse(Format(g)), g) << c.lines;
    }
    // A long name is cut, never inside a character.
    const std::string long_name(119, 'a');
    const SavedGame cut =
        SavedGame::Parse(head + "PLATEAU;0;" + long_name + "\xC3\xA9\xC3\xA9\r\n");
    ASSERT_EQ(cut.trays.size(), 1u);
    EXPECT_EQ(cut.trays[0].name, long_name);
    // Bytes of no whole character leave the name, and the name reads back as it was written.
    const SavedGame odd = SavedGame::Parse(head + "PLATEAU;0;a\xC9\xCF\xCFz\xE2\x82\xAC\xCF\r\n");
    ASSERT_EQ(odd.trays.size(), 1u);
    EXPECT_EQ(odd.trays[0].name, "az\xE2\x82\xAC");
    EXPECT_EQ(SavedGame::Parse(Format(odd)), odd);
    // At most kMaxTrays trays.
    std::string many = head;
    for (int i = 0; i < kMaxTrays + 5; ++i) many += "PLATEAU;0;T\r\n";
    EXPECT_EQ(SavedGame::Parse(many).trays.size(), std::size_t(kMaxTrays));
}

// Pictures of regions in known colours, cut and sorted by colour into as many trays: the
// pieces that lie wholly in one region go to that region's tray.
TEST(ColourSortQuality, PiecesOfOneRegionShareItsTray) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> colours;  // regions as vertical bands, left to right
        bool quadrants;                      // four regions as quadrants instead
        int noise;
    };
    const Case cases[] = {
        {"sky, grass, earth", {0x4A90E2, 0x3FA34D, 0x8B5A2B}, false, 20},
        {"red roof and white wall", {0xC0392B, 0xF4F1EA}, false, 10},
        {"four quadrants", {0x1F3A93, 0xF7CA18, 0x26A65B, 0xD35400}, true, 25},
        {"dark and light greys", {0x303030, 0x909090, 0xE0E0E0}, false, 12},
        {"six hues", {0xE74C3C, 0xE67E22, 0xF1C40F, 0x2ECC71, 0x3498DB, 0x9B59B6}, false, 15},
    };
    for (const Case& c : cases) {
        GameFixture f;
        const int w = 1600, h = 1200;
        const int regions = int(c.colours.size());
        const auto region = [&](int x, int y) {
            return c.quadrants ? (x * 2 / w) + 2 * (y * 2 / h) : x * regions / w;
        };
        auto picture = std::make_unique<Bitmap>(w, h);
        std::uint32_t seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int jitter = int((seed >> 16) % std::uint32_t(2 * c.noise + 1)) - c.noise;
                const std::uint32_t base = c.colours[std::size_t(region(x, y))];
                std::uint32_t p = 0;
                for (int shift : {16, 8, 0}) {
                    const int v = std::clamp(int((base >> shift) & 0xFF) + jitter, 1, 255);
                    p |= std::uint32_t(v) << shift;
                }
                picture->Row(y)[x] = p;
            }
        f.LayOut(std::move(picture), 1);
        Internals(f.game).DrawCutGrid(false);
        Internals(f.game).BuildPieces(false);
        Game& g = f.game;
        g.SortIntoTrays({true, regions, false, false});

        // For each region, its pieces wholly inside it (by their cells on the picture), and the
        // tray most of them went to.
        const BoardLayout& l = g.Layout();
        std::map<int, std::map<int, int>> trayCount;
        std::map<int, int> inside;
        for (const PieceRef p : AllPieces(l)) {
            const Rect cell = Internals(g).GetPieceBounds(p.row, p.column);
            // The piece's bounds on the picture, its tabs included.
            const int x0 = std::max(cell.left, 0), y0 = std::max(cell.top, 0);
            const int x1 = std::min(cell.right, g.Pictures().BoardPicture->Width() - 1);
            const int y1 = std::min(cell.bottom, g.Pictures().BoardPicture->Height() - 1);
            const int pw = g.Pictures().BoardPicture->Width();
            const int ph = g.Pictures().BoardPicture->Height();
            const int r = region(x0 * w / pw, y0 * h / ph);
            if (region(x1 * w / pw, y1 * h / ph) != r || region(x1 * w / pw, y0 * h / ph) != r ||
                region(x0 * w / pw, y1 * h / ph) != r)
                continue;
            ++inside[r];
            ++trayCount[r][g.Trays().Holding(p.number)];
        }
        int total = 0, right = 0;
        std::set<int> used;
        for (const auto& [r, counts] : trayCount) {
            const auto best =
                std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            EXPECT_NE(best->first, 0) << c.name;
            EXPECT_TRUE(used.insert(best->first).second) << c.name << ": two regions share a tray";
            right += best->second;
            total += inside[r];
        }
        ASSERT_GT(total, 20) << c.name;
        EXPECT_GE(right * 10, total * 9) << c.name << ": " << right << " of " << total;
    }
}

TEST(ColourSortNames, FamiliesFollowTheHue) {
    struct Case {
        std::uint32_t rgb;
        ColourFamily family;
    };
    const Case cases[] = {
        {0xD62828, ColourFamily::Reds},   {0xF77F00, ColourFamily::Oranges},
        {0x7B4A26, ColourFamily::Browns}, {0xF4D03F, ColourFamily::Yellows},
        {0x2E8B57, ColourFamily::Greens}, {0x17BEBB, ColourFamily::Cyans},
        {0x1F5FBF, ColourFamily::Blues},  {0x6C3483, ColourFamily::Purples},
        {0xF5A3C7, ColourFamily::Pinks},  {0xF2F2F2, ColourFamily::Lights},
        {0x808080, ColourFamily::Greys},  {0x141414, ColourFamily::Darks},
    };
    for (const Case& c : cases) EXPECT_EQ(FamilyOf(ToOklab(c.rgb)), c.family) << std::hex << c.rgb;
}

}  // namespace
}  // namespace morcel
