// The settings file: what quitting writes, what the first new game reads back, and how the
// reader copes with files it never wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/SettingsInvariants.h"
#include "game/tests/GameFixture.h"
#include "platform/Files.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        if (end == std::string::npos) break;
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A game whose settings file lives in a folder of its own.
struct SettingsGame : GameFixture {
    explicit SettingsGame(const std::string& folder) { game.StartFolder = folder; }
    std::string Written() {
        game.WriteSettings();
        return Slurp(Internals(game).SettingsPath());
    }
};

TEST(Settings, WithoutAGameThreeLinesAreWritten) {
    TempFolder dir;
    SettingsGame s(dir.path());
    EXPECT_EQ(Internals(s.game).SettingsPath(), dir / "Morcel.ini");
    EXPECT_EQ(s.Written(), "[MORCEL]\r\n\r\n101011120\r\n");

    s.game.Form4 = {2, 1, 3, 1, false, true, false, true};
    s.game.Form2.PieceSize = 0;
    s.game.Form2.CutShade = 1;
    EXPECT_EQ(Lines(s.Written())[2], "213101001");
    // A group without a selection must not widen the fixed-width line.
    s.game.Form2.CutShade = -1;
    EXPECT_EQ(Lines(s.Written())[2], "213101000");
    s.game.Form2.CutShade = 1;

    // A finished game is not offered again.
    s.Deal();
    s.game.PuzzleDone = true;
    EXPECT_EQ(Lines(s.Written()).size(), 3u);
}

TEST(Settings, AGameInProgressRoundTrips) {
    TempFolder dir;
    SettingsGame s(dir.path());
    s.game.Form4.RotationItem = 1;
    s.Deal();
    Game& g = s.game;
    ASSERT_NE(g.Pool, nullptr);
    ASSERT_GT(g.PieceCount, 4);
    // Some play: one piece placed, one moved off the board and turned, one at a negative place.
    g.Pool->SetPosition(1, s.HomeX(1), s.HomeY(1));
    SetPlaced(g, 1, true);
    g.Pieces[0][0].Rotation = 0;
    g.Pool->SetPosition(2, 1200, 7);
    g.Pieces[0][1].Rotation = 3;
    g.Pool->SetPosition(3, -40, -12);
    s.clock.AdvanceSeconds(12 * 60 + 5);

    const std::vector<std::string> lines = Lines(s.Written());
    ASSERT_EQ(int(lines.size()), 6 + g.PieceCount);
    EXPECT_EQ(lines[3], "SCREEN;1016;650;" + std::to_string(g.PictureLeft) + ";" +
                            std::to_string(g.PictureTop) + ";" + std::to_string(g.PieceCount) +
                            ";" + std::to_string(g.SizeLevel) + ";");
    EXPECT_EQ(lines[4], "PIECES;" + std::to_string(g.Columns) + ";" + std::to_string(g.Rows) + ";" +
                            std::to_string(g.PictureRect.left) + ";" +
                            std::to_string(g.PictureRect.top) + ";" +
                            std::to_string(g.PictureRect.right) + ";" +
                            std::to_string(g.PictureRect.bottom) + ";");
    EXPECT_EQ(lines[5], "TEMPS;0;12;5;0;0;0");
    const PieceCell& third = g.Pieces[0][2];
    EXPECT_EQ(lines[8], "3;" + std::to_string(third.LeftSide) + std::to_string(third.TopSide) +
                            std::to_string(third.RightSide) + std::to_string(third.BottomSide) +
                            ";-40;-12;0;" + std::to_string(third.Rotation) + ";");
    EXPECT_EQ(lines[6].substr(0, 7), "1;0" + std::to_string(g.Pieces[0][0].TopSide) +
                                         std::to_string(g.Pieces[0][0].RightSide) +
                                         std::to_string(g.Pieces[0][0].BottomSide) + ";");

    SettingsGame back(dir.path());
    back.game.ReadSettings();
    const Game& b = back.game;
    EXPECT_TRUE(back.window.messages.empty());
    EXPECT_TRUE(b.SavedGameFound);
    EXPECT_EQ(b.SavedBoardWidth, 1016);
    EXPECT_EQ(b.SavedBoardHeight, 650);
    EXPECT_EQ(b.SavedPictureLeft, g.PictureLeft);
    EXPECT_EQ(b.SavedPictureTop, g.PictureTop);
    EXPECT_EQ(b.SavedPieceCount, g.PieceCount);
    EXPECT_EQ(b.SavedSizeLevel, g.SizeLevel);
    EXPECT_EQ(b.SavedColumns, g.Columns);
    EXPECT_EQ(b.SavedRows, g.Rows);
    EXPECT_EQ(b.SavedPictureRect, g.PictureRect);
    const TimeOfDay t = DecodeTime(b.SavedElapsed);
    EXPECT_EQ(t.hours * 3600 + t.minutes * 60 + t.seconds, 12 * 60 + 5);
    EXPECT_EQ(b.Form4, g.Form4);
    EXPECT_EQ(b.Form2.PieceSize, g.Form2.PieceSize);
    EXPECT_EQ(b.Form2.CutShade, g.Form2.CutShade);
    EXPECT_TRUE(b.Form2.RotatePieces);
    for (const PieceRef piece : AllPieces(g)) {
        const int n = piece.number;
        const PieceCell& want = g.Pieces[piece.row][piece.column];
        const PieceCell& got = b.Pieces[piece.row][piece.column];
        EXPECT_EQ(got.LeftSide, want.LeftSide) << n;
        EXPECT_EQ(got.TopSide, want.TopSide) << n;
        EXPECT_EQ(got.RightSide, want.RightSide) << n;
        EXPECT_EQ(got.BottomSide, want.BottomSide) << n;
        EXPECT_EQ(got.StartX, g.Pool->PositionX(n)) << n;
        EXPECT_EQ(got.StartY, g.Pool->PositionY(n)) << n;
        EXPECT_EQ(got.SavedPlaced == 1, IsPlaced(g, n)) << n;
        EXPECT_EQ(got.Rotation, want.Rotation) << n;
        EXPECT_EQ(got.StartRotation, want.Rotation) << n;
    }
    EXPECT_EQ(b.Pieces[0][1].StartX, 1200);
    EXPECT_EQ(b.Pieces[0][1].Rotation, 3);
    EXPECT_EQ(b.Pieces[0][0].SavedPlaced, 1);
}

TEST(Settings, ElapsedTimeDropsWholeDays) {
    TempFolder dir;
    SettingsGame s(dir.path());
    s.Deal();
    s.clock.AdvanceSeconds(25 * 3600 + 3 * 60 + 7 + 0.6);
    EXPECT_EQ(Lines(s.Written())[5], "TEMPS;1;3;7;0;0;0");
    SettingsGame back(dir.path());
    back.game.ReadSettings();
    EXPECT_NEAR(back.game.SavedElapsed, EncodeTime(1, 3, 7, 0), 1e-9);
}

TEST(Settings, OptionsLine) {
    struct Case {
        const char* line;
        PlayOptions form4;
        int pieceSize;
        int cutShade;
    };
    const Case cases[] = {
        {"2", {2, 0, 0, 0, false, false, false, true}, 0, 0},
        {"x9", {1, 1, 0, 0, false, false, false, true}, 0, 0},
        {"101011120", {1, 0, 1, 0, true, true, true, true}, 2, 0},
        {"999999999 trailing", {2, 1, 3, 1, true, true, true, true}, 3, 1},
        {"0310x0z31", {0, 1, 1, 0, true, false, true, true}, 3, 1},
        {"", {0, 0, 0, 0, false, false, false, true}, 0, 0},
    };
    for (const auto& c : cases) {
        SettingsGame s("");
        s.game.ReadSettingsText(std::string("[MORCEL]\r\n\r\n") + c.line + "\r\n");
        const Game& g = s.game;
        EXPECT_EQ(g.Form4, c.form4) << c.line;
        EXPECT_EQ(g.SolutionSpeed, c.form4.Speed) << c.line;
        EXPECT_EQ(g.Form2.PieceSize, c.pieceSize) << c.line;
        EXPECT_EQ(g.Form2.CutShade, c.cutShade) << c.line;
        EXPECT_EQ(g.Form2.RotatePieces, c.form4.RotationItem != 0) << c.line;
        // "Attraction faible" acts only once the options dialog is confirmed.
        EXPECT_EQ(g.SnapDistance, 12) << c.line;
        EXPECT_FALSE(g.SavedGameFound);
        EXPECT_TRUE(s.window.messages.empty());
    }
}

// The "&Pièces" menu's two options are characters 10 and 11: a nine-character line, the only
// kind older versions write and read, means both off, and both off writes nine characters.
TEST(Settings, PieceMenuOptionsFollowTheNine) {
    struct Case {
        const char* line;
        bool join, lock;
    };
    const Case cases[] = {{"101011120", false, false},  {"10101112010", true, false},
                          {"10101112001", false, true}, {"10101112011", true, true},
                          {"1010111201", true, false},  {"101011120x1", false, true},
                          {"10101", false, false}};
    for (const auto& c : cases) {
        SettingsGame s("");
        s.game.ReadSettingsText(std::string("[MORCEL]\r\n\r\n") + c.line + "\r\n");
        EXPECT_EQ(s.game.PiecesMenu.JoinNeighbours, c.join) << c.line;
        EXPECT_EQ(s.game.PiecesMenu.LockPlaced, c.lock) << c.line;
        EXPECT_EQ(s.window.menuChecked[int(MenuItem::Assembler)], c.join) << c.line;
        EXPECT_EQ(s.window.menuChecked[int(MenuItem::Fixer)], c.lock) << c.line;
    }

    TempFolder dir;
    SettingsGame s(dir.path());
    const struct {
        bool join, lock;
        const char* line;
    } written[] = {{false, false, "101011120"},
                   {true, false, "10101112010"},
                   {false, true, "10101112001"},
                   {true, true, "10101112011"}};
    for (const auto& w : written) {
        s.game.PiecesMenu = {w.join, w.lock};
        EXPECT_EQ(Lines(s.Written())[2], w.line);
        SettingsGame back("");
        back.game.ReadSettingsText(Slurp(Internals(s.game).SettingsPath()));
        EXPECT_EQ(back.game.PiecesMenu, s.game.PiecesMenu) << w.line;
        EXPECT_EQ(back.game.Form4, s.game.Form4) << w.line;
    }
}

TEST(Settings, WrongFirstLineAppliesNothing) {
    for (const char* first : {"[morcel]", " [MORCEL]", "[MORCEL] ", "", "[MORCEL]\r\r"}) {
        SettingsGame s("");
        s.game.ReadSettingsText(std::string(first) +
                                "\r\n/tmp/x.jpg\r\n000000000\r\nSCREEN;1;2;3;4;5;6;\r\n");
        ASSERT_EQ(s.window.messages.size(), 1u) << first;
        EXPECT_EQ(s.window.messages[0], "Puzzle.ini : incorrect file");
        EXPECT_EQ(s.game.Form4, PlayOptions{});
        EXPECT_EQ(s.game.Form2.PieceSize, 2);
        EXPECT_FALSE(s.game.SavedGameFound);
        EXPECT_EQ(s.game.SavedPictureName, "");
    }
}

TEST(Settings, MissingEmptyOrOversizedFile) {
    TempFolder dir;
    {
        SettingsGame s(dir.path());
        s.game.ReadSettings();
        EXPECT_TRUE(s.window.messages.empty());
    }
    Spit(dir / "Morcel.ini", "");
    {
        SettingsGame s(dir.path());
        s.game.ReadSettings();
        EXPECT_TRUE(s.window.messages.empty());
        EXPECT_EQ(s.game.Form4, PlayOptions{});
    }
    // Far more than any saved game: refused with a message, nothing applied.
    Spit(dir / "Morcel.ini", "[MORCEL]\r\n\r\n000000000\r\n" + std::string(17 << 20, '\n'));
    {
        SettingsGame s(dir.path());
        s.game.ReadSettings();
        EXPECT_EQ(s.window.messages.size(), 1u);
        EXPECT_EQ(s.game.Form4, PlayOptions{});
    }
    // No start folder drive to read from: nothing at all.
    SettingsGame s("");
    s.game.ReadSettings();
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(Settings, BareLineFeedsReadLikeCrLf) {
    SettingsGame a(""), b("");
    const std::string crlf =
        "[MORCEL]\r\n\r\n213101001\r\nSCREEN;1;2;3;4;5;6;\r\nPIECES;2;2;0;0;9;9;\r\n"
        "TEMPS;0;1;2;0;0;0\r\n1;0012;40;536;0;3;\r\n4;2100;-5;6;1;0;";
    std::string lf = crlf;
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    a.game.ReadSettingsText(crlf);
    b.game.ReadSettingsText(lf);
    EXPECT_EQ(a.game.Form4, b.game.Form4);
    EXPECT_EQ(a.game.Pieces, b.game.Pieces);
    EXPECT_EQ(a.game.SavedElapsed, b.game.SavedElapsed);
    EXPECT_TRUE(b.game.SavedGameFound);
    EXPECT_EQ(b.game.SavedPictureRect, (Rect{0, 0, 9, 9}));
    const PieceCell first{0, 0, 1, 2, 40, 536, 3, 3, 0};
    const PieceCell last{2, 1, 0, 0, -5, 6, 0, 0, 1};
    EXPECT_EQ(b.game.Pieces[0][0], first);
    EXPECT_EQ(b.game.Pieces[1][1], last);
}

TEST(Settings, SplitFields) {
    struct Case {
        const char* line;
        std::array<int, 6> fields;
        const char* rest;
    };
    const Case cases[] = {
        {"1;0012;40;536;0;3;", {1, 12, 40, 536, 0, 3}, ""},
        {"-7;+8;x;;9 ;tail", {-7, 8, 0, 0, 0, 0}, "tail"},
        {"1;2;3;4;5;6;7;8;9", {1, 2, 3, 4, 5, 6}, "9"},
        {"2147483647;-2147483648;2147483648;-2147483649;99999999999999999999;",
         {2147483647, -2147483648, 0, 0, 0, 0},
         ""},
        {"no field", {0, 0, 0, 0, 0, 0}, "no field"},
        {"+;-;+-1;0x10;1e3;", {0, 0, 0, 0, 0, 0}, ""},
    };
    SettingsGame s("");
    for (const auto& c : cases) {
        std::string line = c.line;
        Internals(s.game).LineFields() = {9, 9, 9, 9, 9, 9};
        Internals(s.game).SplitFields(line);
        EXPECT_EQ(Internals(s.game).LineFields(), c.fields) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(Settings, GameLines) {
    struct Case {
        const char* lines;  // after a "PIECES;" line of 128 columns and 128 rows
        int row, column;
        PieceCell cell;  // what that cell holds afterwards
    };
    const PieceCell untouched{};
    const Case cases[] = {
        {"1;0012;40;536;0;3;", 0, 0, {0, 0, 1, 2, 40, 536, 3, 3, 0}},
        {"130;2121;1;2;1;0;", 1, 1, {2, 1, 2, 1, 1, 2, 0, 0, 1}},
        // The last cell the table holds, and the first one past it.
        {"16512;1111;5;5;0;1;", 128, 127, {1, 1, 1, 1, 5, 5, 1, 1, 0}},
        {"16513;1111;5;5;0;1;", 0, 0, untouched},
        {"0;1111;5;5;0;1;", 0, 0, untouched},
        {"-1;1111;5;5;0;1;", 0, 0, untouched},
        {"2147483648;1111;5;5;0;1;", 0, 0, untouched},
        {"-2147483648;1111;5;5;0;1;", 0, 0, untouched},
        // Extra fields are ignored; codes beyond the two curves read flat; no other turn than
        // 0..3 and no other tag than 0 or 1 exists.
        {"1;1212;5;6;1;3;99;98;", 0, 0, {1, 2, 1, 2, 5, 6, 3, 3, 1}},
        {"1;3999;5;6;7;4;", 0, 0, {0, 0, 0, 0, 5, 6, 0, 0, 0}},
        {"1;-1212;5;6;-1;-1;", 0, 0, {0, 0, 0, 0, 5, 6, 0, 0, 0}},
        // On this 1016 x 650 board a position within one board size of it reads as it stands;
        // a farther one, which no game writes, comes back to the nearest edge.
        {"1;1111;-1016;1300;0;0;", 0, 0, {1, 1, 1, 1, -1016, 1300, 0, 0, 0}},
        {"1;1111;2032;-650;0;0;", 0, 0, {1, 1, 1, 1, 2032, -650, 0, 0, 0}},
        {"1;1111;2033;-651;0;0;", 0, 0, {1, 1, 1, 1, 1016, 0, 0, 0, 0}},
        {"1;1111;-1017;1301;0;0;", 0, 0, {1, 1, 1, 1, 0, 650, 0, 0, 0}},
        {"1;1111;1000000;1000000;0;0;", 0, 0, {1, 1, 1, 1, 1016, 650, 0, 0, 0}},
        {"1;99999;2147483647;-2147483648;1;2;", 0, 0, {0, 0, 0, 0, 1016, 0, 2, 2, 1}},
        // With the size level of a "SCREEN;" line the hot spot, half a cell of 60 pixels
        // from the corner, comes to the edge.
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;1000000;-1000000;0;0;",
         0,
         0,
         {1, 1, 1, 1, 1016 - 30, -30, 0, 0, 0}},
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;2002;-680;0;0;",
         0,
         0,
         {1, 1, 1, 1, 2002, -680, 0, 0, 0}},
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;2003;-681;0;0;",
         0,
         0,
         {1, 1, 1, 1, 1016 - 30, -30, 0, 0, 0}},
        {"1;12", 0, 0, untouched},
        {"", 0, 0, untouched},
    };
    for (const auto& c : cases) {
        SettingsGame s("");
        s.game.ReadSettingsText(
            std::string("[MORCEL]\r\n\r\n101011120\r\nPIECES;128;128;0;0;1;1;\r\n") + c.lines +
            "\r\n");
        EXPECT_EQ(s.game.Pieces[c.row][c.column], c.cell) << c.lines;
        EXPECT_EQ(BrokenSettingsInvariant(s.game), "");
    }

    // Before any "PIECES;" line there is no column count to place a piece by.
    SettingsGame s("");
    s.game.ReadSettingsText("[MORCEL]\r\n\r\n101011120\r\n1;1212;5;6;1;3;\r\n");
    EXPECT_EQ(s.game.Pieces[0][0], untouched);
}

TEST(Settings, HeaderLines) {
    struct Case {
        const char* line;
        int columns, rows;
        double elapsed;
    };
    const Case cases[] = {
        {"PIECES;200;7;0;0;560;485;", 1, 7, 0},
        {"PIECES;0;-3;", 1, 1, 0},
        {"PIECES;128;129;", 128, 1, 0},
        {"TEMPS;1;3;7;0;0;0", 0, 0, EncodeTime(1, 3, 7, 0)},
        {"TEMPS;23;59;59;0;0;0", 0, 0, EncodeTime(23, 59, 59, 0)},
        {"TEMPS;24;0;0;0;0;0", 0, 0, 0},
        {"TEMPS;0;60;0;", 0, 0, 0},
        {"TEMPS;0;0;-1;", 0, 0, 0},
        {"TEMPS;", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SettingsGame s("");
        s.game.SavedElapsed = 0;
        std::string line = c.line;
        Internals(s.game).ReadGameLine(line);
        EXPECT_EQ(s.game.SavedColumns, c.columns) << c.line;
        EXPECT_EQ(s.game.SavedRows, c.rows) << c.line;
        EXPECT_DOUBLE_EQ(s.game.SavedElapsed, c.elapsed) << c.line;
        EXPECT_FALSE(s.game.SavedGameFound);
    }
    SettingsGame s("");
    std::string screen = "SCREEN;1016;661;228;88;56;5;";
    Internals(s.game).ReadGameLine(screen);
    EXPECT_TRUE(s.game.SavedGameFound);
    EXPECT_EQ(s.game.SavedBoardWidth, 1016);
    EXPECT_EQ(s.game.SavedBoardHeight, 661);
    EXPECT_EQ(s.game.SavedPictureLeft, 228);
    EXPECT_EQ(s.game.SavedPictureTop, 88);
    EXPECT_EQ(s.game.SavedPieceCount, 56);
    EXPECT_EQ(s.game.SavedSizeLevel, 5);
}

TEST(Settings, MalformedFilesLeaveTheGameSane) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += char((i * 37 + 11) & 0xFF);
    const std::string head = "[MORCEL]\r\n\r\n101011120\r\n";
    const std::string cases[] = {
        "[MORCEL]",
        "[MORCEL]\r\n",
        "[MORCEL]\r\n/no/such/folder/chat.jpg",
        head + binary,
        "[MORCEL]\r\n" + binary + "\r\n" + binary + "\r\n" + binary,
        head + "PIECES;128;128;\r\n" + std::string(200000, ';') + "\r\n",
        head + "PIECES;128;128;\r\n" + std::string(300000, '7') + ";1;\r\n",
        head + "SCREEN;\r\nPIECES;\r\nTEMPS;\r\n;;;;;;;;;;;;\r\n\r\n\r\n",
        head + std::string("PIECES;1;1;\r\n1;2222;0;0;0;0;\0\0\0;\r\n", 34),
        head + "PIECES;-2147483648;2147483647;\r\n2;1;1;1;1;1;\r\n",
        head + "PIECES;1;128;\r\n" + "129;1;1;1;1;1;\r\n128;2;2;2;1;1;",
    };
    for (const auto& content : cases) {
        SettingsGame s("");
        s.game.ReadSettingsText(content);
        EXPECT_EQ(BrokenSettingsInvariant(s.game), "");
    }
}

TEST(Settings, APicturePathLongerThanAnyPathIsIgnored) {
    for (const std::size_t length : {std::size_t(4096), std::size_t(4097), std::size_t(15) << 20}) {
        SCOPED_TRACE(length);
        SettingsGame s("");
        const std::string name(length - 5, 'n');
        s.game.ReadSettingsText("[MORCEL]\r\n/tmp/" + name + "\r\n102011120\r\n");
        EXPECT_EQ(s.game.SavedPictureName, length <= 4096 ? name : "");
        // The options line after it is still read.
        EXPECT_EQ(s.game.Form4.Speed, 2);
        EXPECT_TRUE(s.window.messages.empty());
    }
}

TEST(Settings, PicturePathWhoseFolderIsGoneStillNamesThePicture) {
    TempFolder dir;
    SettingsGame s(dir.path());
    s.game.Form3.Directory = dir.path();
    s.game.ReadSettingsText("[MORCEL]\r\n/no/such/folder/chat.jpg\r\n101011120\r\n");
    EXPECT_EQ(s.game.SavedPictureName, "chat.jpg");
    EXPECT_EQ(s.game.Form3.Directory, dir.path());
    EXPECT_EQ(s.game.Form3.FileName(), "");
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(Settings, PicturePathRestoresTheChoosersFolderAndSelection) {
    TempFolder dir;
    ::mkdir((dir / "pictures").c_str(), 0755);
    Spit(dir / "pictures/a.bmp", "x");
    Spit(dir / "pictures/chat.jpg", "x");
    const std::string before = CurrentDirectory();
    SettingsGame s(dir.path());
    s.game.ReadSettingsText("[MORCEL]\r\n" + (dir / "pictures/chat.jpg") + "\r\n101011120\r\n");
    EXPECT_EQ(s.game.SavedPictureName, "chat.jpg");
    EXPECT_EQ(s.game.Form3.FileName(), dir / "pictures/chat.jpg");
    // The settings file stays where it was, whatever the chooser's folder.
    EXPECT_EQ(Internals(s.game).SettingsPath(), dir / "Morcel.ini");
    SetCurrentDirectory(before);
}

TEST(Settings, FailedWriteKeepsTheOldFileAndThrows) {
    TempFolder dir;
    // A folder replaced by a file: nothing can be created in it, even by root.
    Spit(dir / "start", "old");
    SettingsGame blocked(dir / "start");
    EXPECT_THROW(blocked.game.WriteSettings(), FileError);
    EXPECT_EQ(Slurp(dir / "start"), "old");

    // A full disk, made by a file-size limit: the game's file is larger than the limit.
    SettingsGame s(dir.path());
    Spit(Internals(s.game).SettingsPath(), "[MORCEL]\r\n\r\n101011120\r\n");
    s.Deal();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        s.game.WriteSettings();
    } catch (const FileError& e) {
        threw = true;
        EXPECT_NE(std::string(e.what()).find("Morcel.ini"), std::string::npos) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_EQ(Slurp(Internals(s.game).SettingsPath()), "[MORCEL]\r\n\r\n101011120\r\n");
    EXPECT_EQ(Lines(Slurp(dir.path() + "/Morcel.ini")).size(), 3u);
}

// Quitting replaces only a regular file: what Morcel.ini is decides where the file goes, or
// that the quit is refused with a message naming it and the reason.
TEST(Settings, QuitWritesOnlyARegularFile) {
    const std::string ours = "[MORCEL]\r\n\r\n101011120\r\n";
    const std::string notes = "Liste des courses\n[MORCEL]\n";
    struct Case {
        const char* name;
        // Makes what Morcel.ini is in `start`; `away` is another folder for link targets.
        void (*make)(const std::string& start, const std::string& away);
        const char* written;  // the file that receives the settings, "" when refused
        const char* reason;   // a part of the refusal's message
        bool rootOnly;
    };
    static const std::string kOurs = ours, kNotes = notes;
    const Case cases[] = {
        {"absent", [](const std::string&, const std::string&) {}, "start/Morcel.ini", "", false},
        {"foreign regular file",
         [](const std::string& start, const std::string&) { Spit(start + "/Morcel.ini", kNotes); },
         "start/Morcel.ini", "", false},
        {"link to a settings file",
         [](const std::string& start, const std::string& away) {
             Spit(away + "/real.ini", kOurs);
             ::symlink((away + "/real.ini").c_str(), (start + "/Morcel.ini").c_str());
         },
         "away/real.ini", "", false},
        {"link to a notes file",
         [](const std::string& start, const std::string& away) {
             Spit(away + "/notes.txt", kNotes);
             ::symlink((away + "/notes.txt").c_str(), (start + "/Morcel.ini").c_str());
         },
         "", "ne commence pas par \"[MORCEL]\"", false},
        {"dangling link",
         [](const std::string& start, const std::string& away) {
             ::symlink((away + "/none.ini").c_str(), (start + "/Morcel.ini").c_str());
         },
         "", "n'existe pas", false},
        {"link loop",
         [](const std::string& start, const std::string&) {
             ::symlink((start + "/Morcel.ini").c_str(), (start + "/Morcel.ini").c_str());
         },
         "", "boucle", false},
        {"link to a folder",
         [](const std::string& start, const std::string& away) {
             ::symlink(away.c_str(), (start + "/Morcel.ini").c_str());
         },
         "", "lien vers un dossier", false},
        {"FIFO",
         [](const std::string& start, const std::string&) {
             ::mkfifo((start + "/Morcel.ini").c_str(), 0644);
         },
         "", "tube nommé", false},
        {"folder",
         [](const std::string& start, const std::string&) {
             ::mkdir((start + "/Morcel.ini").c_str(), 0755);
         },
         "", "c'est un dossier", false},
        {"device node",
         [](const std::string& start, const std::string&) {
             ::mknod((start + "/Morcel.ini").c_str(), S_IFCHR | 0666, makedev(1, 3));
         },
         "", "périphérique", true},
        {"link to a device node",
         [](const std::string& start, const std::string& away) {
             ::mknod((away + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
             ::symlink((away + "/null").c_str(), (start + "/Morcel.ini").c_str());
         },
         "", "lien vers un périphérique", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0) continue;
        TempFolder dir;
        const std::string start = dir / "start", away = dir / "away";
        ::mkdir(start.c_str(), 0755);
        ::mkdir(away.c_str(), 0755);
        c.make(start, away);
        struct stat before {};
        const bool existed = ::lstat((start + "/Morcel.ini").c_str(), &before) == 0;

        SettingsGame s(start);
        s.game.QuitterClick();
        if (*c.written != '\0') {
            EXPECT_TRUE(s.window.closed);
            EXPECT_TRUE(s.window.messages.empty());
            EXPECT_EQ(Lines(Slurp(dir / c.written)).size(), 3u);
            continue;
        }
        EXPECT_FALSE(s.window.closed);
        ASSERT_EQ(s.window.messages.size(), 1u);
        const std::string& message = s.window.messages[0];
        EXPECT_NE(message.find("Morcel.ini"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // Nothing was replaced, created or left behind.
        struct stat after {};
        ASSERT_EQ(::lstat((start + "/Morcel.ini").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_TRUE(existed);
        const auto count = [](const std::string& folder) {
            return std::distance(std::filesystem::directory_iterator(folder),
                                 std::filesystem::directory_iterator());
        };
        EXPECT_EQ(count(start), 1);
        if (std::string(c.name) == "link to a notes file") {
            EXPECT_EQ(Slurp(away + "/notes.txt"), notes);
        }
        EXPECT_LE(count(away), 1);
    }
}

TEST(Settings, RewrittenFileKeepsItsPermissionBits) {
    TempFolder dir;
    SettingsGame s(dir.path());
    const std::string path = Internals(s.game).SettingsPath();
    // A file its owner may not write is kept as it is, and "&Quitter" says why.
    const std::pair<mode_t, mode_t> modes[] = {
        {0000, 0000}, {0444, 0444}, {0440, 0440}, {0600, 0600}, {0644, 0644}};
    for (const auto& [old, expected] : modes) {
        ::unlink(path.c_str());
        Spit(path, "[MORCEL]\r\n");
        ::chmod(path.c_str(), old);
        s.window.messages.clear();
        s.window.closed = false;
        s.game.QuitterClick();
        EXPECT_EQ(s.window.closed, (old & S_IWUSR) != 0) << std::oct << old;
        EXPECT_EQ(s.window.messages.size(), (old & S_IWUSR) != 0 ? 0u : 1u) << std::oct << old;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, expected) << std::oct << old;
    }
}

}  // namespace
}  // namespace morcel

namespace morcel {
namespace {

// Writes the fuzzer's seed files: run with --gtest_also_run_disabled_tests and a filter.
TEST(SettingsCorpus, DISABLED_WriteSeeds) {
    const std::string out = std::string(MORCEL_SOURCE_DIR) + "/fuzz/corpus/fuzz_settings";
    TempFolder dir;
    auto save = [&](SettingsGame& s, const std::string& name) {
        s.game.WriteSettings();
        Spit(out + "/" + name, Slurp(Internals(s.game).SettingsPath()));
    };
    {
        SettingsGame s(dir.path());
        save(s, "options-default.ini");
        s.game.Form4 = {2, 1, 3, 1, false, true, false, true};
        s.game.Form2 = {0, 1, true};
        save(s, "options-changed.ini");
    }
    {
        SettingsGame s(dir.path());
        s.window.boardWidth = 320;
        s.window.boardHeight = 240;
        s.Deal(200, 150, 3);
        s.clock.AdvanceSeconds(3 * 3600 + 25 * 60 + 9);
        save(s, "game-small.ini");
        s.game.Form4.RotationItem = 1;
        SetPlaced(s.game, 1, true);
        s.game.Pool->SetPosition(1, s.HomeX(1), s.HomeY(1));
        s.game.Pieces[0][1].Rotation = 2;
        s.game.Pool->SetPosition(2, -30, 300);
        save(s, "game-played.ini");
        s.game.PuzzleDone = true;
        save(s, "finished.ini");
    }
    Spit(out + "/header-lf.ini",
         "[MORCEL]\n/home/ann/Images/chat.jpg\n101111120\nSCREEN;1016;661;228;88;56;5;\n"
         "PIECES;8;7;0;0;560;485;\nTEMPS;0;12;5;0;0;0\n1;0012;40;536;0;3;\n2;1021;904;24;0;2;\n");
}

}  // namespace
}  // namespace morcel
