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
#include <optional>
#include <sstream>

#include "game/SettingsInvariants.h"
#include "game/tests/GameFixture.h"
#include "game/tests/ShellHelpers.h"
#include "platform/Files.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

// Reads in binary, so CR LF pairs reach the comparisons unchanged. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held and follows a symbolic link to its target. The temporary stream
// closes at the end of the statement, so the content is on file when the function returns. A
// failure to open or write is not reported.
void Spit(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Splits at CR LF and requires it after the last line too: "a\r\n\r\n" gives "a" and "". Empty
// content gives no lines.
std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        // EXPECT_NE does not stop the function. Without this break, npos + 2 would wrap round to 1
        // and the loop would start over from there.
        if (end == std::string::npos) break;
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A game whose settings file lives in a folder of its own.
struct SettingsGame : GameFixture {
    // Tests that hand their text straight to ReadSettingsText pass an empty folder, since they
    // need no file.
    explicit SettingsGame(const std::string& folder) { Internals(game).SetStartFolder(folder); }
    // Saves through the game itself and returns the exact bytes of the file. A FileError from
    // WriteSettings passes through to the test.
    std::string Written() {
        game.WriteSettings();
        return Slurp(Internals(game).SettingsPath());
    }
};

// Options read from the file are in force from the start, in the game dealt after them too:
// "Ne pas afficher" and the unticked boxes as the options dialog's OK would put them.
TEST(Settings, OptionsReadAreInForceInTheNextGame) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    // The options line has a single character. Its 2 sets the picture display, and the characters
    // that are missing read as 0, which leaves automatic placement and the clock off.
    WriteFile(work / "Morcel.ini", "[MORCEL]\r\n\r\n2\r\n");
    ShellGame s;
    s.window.answerYes = true;
    s.NewGame("chat.bmp");
    ASSERT_EQ(s.game.Phase(), Phase::Playing);
    EXPECT_EQ(s.game.Options().Form4.PictureDisplay, 2);
    EXPECT_FALSE(s.game.Options().Rules.AutoPlaceAllowed);
    EXPECT_FALSE(s.window.menuEnabled[int(MenuItem::VoirImage)]);
    EXPECT_FALSE(s.window.menuEnabled[int(MenuItem::Solution)]);
    EXPECT_FALSE(s.window.timerEnabled);
}

TEST(Settings, WithoutAGameThreeLinesAreWritten) {
    TempFolder dir;
    SettingsGame s(dir.path());
    EXPECT_EQ(Internals(s.game).SettingsPath(), dir / "Morcel.ini");
    // The three lines are the heading, the empty picture path and the options. No game was dealt,
    // so no line about one follows.
    EXPECT_EQ(s.Written(), "[MORCEL]\r\n\r\n101011120\r\n");

    s.game.Options().Form4 = {2, 1, 3, 1, false, true, false, true};
    s.game.Options().Form2.PieceSize = 0;
    s.game.Options().Form2.CutShade = 1;
    // The first seven characters are the first seven play options in order, then come piece size 0
    // and cut shade 1. The eighth play option, true here, has no character in the line.
    EXPECT_EQ(Lines(s.Written())[2], "213101001");
    // A group without a selection must not widen the fixed-width line.
    s.game.Options().Form2.CutShade = -1;
    EXPECT_EQ(Lines(s.Written())[2], "213101000");
    s.game.Options().Form2.CutShade = 1;

    // A finished game is not offered again.
    s.Deal();
    Internals(s.game).SetPhase(Phase::Done);
    EXPECT_EQ(Lines(s.Written()).size(), 3u);
}

TEST(Settings, AGameInProgressRoundTrips) {
    TempFolder dir;
    SettingsGame s(dir.path());
    // Deals the pieces with rotation on, so that the turns take part in the round trip.
    s.game.Options().Form4.RotationItem = 1;
    s.Deal();
    Game& g = s.game;
    ASSERT_NE(g.Table().Pool, nullptr);
    ASSERT_GT(g.Layout().PieceCount, 4);
    // Some play: one piece placed, one moved off the board and turned, one at a negative place.
    g.Table().Pool->SetPosition(1, s.HomeX(1), s.HomeY(1));
    SetPlaced(g, 1, true);
    // The deal may have turned piece 1, and a piece in place is upright, so its turn is set to
    // match the placed mark.
    Internals(g).Table().Pieces[0][0].Rotation = 0;
    g.Table().Pool->SetPosition(2, 1200, 7);
    Internals(g).Table().Pieces[0][1].Rotation = 3;
    g.Table().Pool->SetPosition(3, -40, -12);
    // 725 seconds, which the time line shows as 0 hours, 12 minutes and 5 seconds.
    s.clock.AdvanceSeconds(12 * 60 + 5);

    const std::vector<std::string> lines = Lines(s.Written());
    // Heading, path, options, SCREEN, PIECES and TEMPS come first, so piece n is at lines[5 + n]:
    // piece 1 at lines[6] and piece 3 at lines[8].
    ASSERT_EQ(int(lines.size()), 6 + g.Layout().PieceCount);
    EXPECT_EQ(lines[3], "SCREEN;1016;650;" + std::to_string(g.Layout().PictureLeft) + ";" +
                            std::to_string(g.Layout().PictureTop) + ";" +
                            std::to_string(g.Layout().PieceCount) + ";" +
                            std::to_string(g.Layout().SizeLevel) + ";");
    EXPECT_EQ(lines[4], "PIECES;" + std::to_string(g.Layout().Columns) + ";" +
                            std::to_string(g.Layout().Rows) + ";" +
                            std::to_string(g.Layout().PictureRect.left) + ";" +
                            std::to_string(g.Layout().PictureRect.top) + ";" +
                            std::to_string(g.Layout().PictureRect.right) + ";" +
                            std::to_string(g.Layout().PictureRect.bottom) + ";");
    EXPECT_EQ(lines[5], "TEMPS;0;12;5;0;0;0");
    const PieceCell& third = Internals(g).Table().Pieces[0][2];
    // A piece line holds the number, four side digits run together (left, top, right, bottom), x,
    // y, the placed tag and the turn. Negative positions are written with their sign.
    EXPECT_EQ(lines[8], "3;" + std::to_string(third.LeftSide) + std::to_string(third.TopSide) +
                            std::to_string(third.RightSide) + std::to_string(third.BottomSide) +
                            ";-40;-12;0;" + std::to_string(third.Rotation) + ";");
    // Seven characters cover "1;", the four side digits and their semicolon. Piece 1 is in the
    // first column, so its left side is the flat 0.
    EXPECT_EQ(lines[6].substr(0, 7),
              "1;0" + std::to_string(Internals(g).Table().Pieces[0][0].TopSide) +
                  std::to_string(Internals(g).Table().Pieces[0][0].RightSide) +
                  std::to_string(Internals(g).Table().Pieces[0][0].BottomSide) + ";");

    // A second game on the same folder plays the part of the next run. ReadSettings fills the
    // options and the saved game; nothing is dealt here.
    SettingsGame back(dir.path());
    Internals(back.game).ReadSettings();
    const Game& b = back.game;
    EXPECT_TRUE(back.window.messages.empty());
    ASSERT_TRUE(Internals(b).Saved().has_value());
    const SavedGame& saved = *Internals(b).Saved();
    EXPECT_EQ(saved.screen, (SavedScreen{1016, 650, g.Layout().PictureLeft, g.Layout().PictureTop,
                                         g.Layout().PieceCount, g.Layout().SizeLevel}));
    EXPECT_EQ(saved.Layout(), g.Layout());
    EXPECT_TRUE(saved.IsWhole());
    ASSERT_TRUE(saved.elapsed.has_value());
    EXPECT_EQ(saved.elapsed->minutes * 60 + saved.elapsed->seconds, 12 * 60 + 5);
    EXPECT_EQ(b.Options().Form4, g.Options().Form4);
    EXPECT_EQ(b.Options().Form2.PieceSize, g.Options().Form2.PieceSize);
    EXPECT_EQ(b.Options().Form2.CutShade, g.Options().Form2.CutShade);
    // This flag is not compared with the first game's: reading derives it from the rotation item,
    // which is 1 here.
    EXPECT_TRUE(b.Options().Form2.RotatePieces);
    ASSERT_EQ(int(saved.pieces.size()), g.Layout().PieceCount);
    for (const PieceRef piece : AllPieces(g.Layout())) {
        const int n = piece.number;
        const PieceCell& want = g.Table().Pieces[piece.row][piece.column];
        // The pieces are saved in number order from 1, so piece n is at index n - 1.
        const SavedPiece& got = saved.pieces[std::size_t(n - 1)];
        EXPECT_EQ(got.number, n);
        EXPECT_EQ(got.sides, (std::array<std::uint8_t, 4>{want.LeftSide, want.TopSide,
                                                          want.RightSide, want.BottomSide}))
            << n;
        EXPECT_EQ(got.x, g.Table().Pool->PositionX(n)) << n;
        EXPECT_EQ(got.y, g.Table().Pool->PositionY(n)) << n;
        EXPECT_EQ(got.placed, IsPlaced(g, n)) << n;
        EXPECT_EQ(got.turn, want.Rotation) << n;
    }
    EXPECT_EQ(saved.pieces[1].x, 1200);
    EXPECT_EQ(saved.pieces[1].turn, 3);
    EXPECT_TRUE(saved.pieces[0].placed);
}

TEST(Settings, ElapsedTimeDropsWholeDays) {
    TempFolder dir;
    SettingsGame s(dir.path());
    s.Deal();
    // 25 h 3 min 7.6 s: the whole day drops out, leaving 1 h 3 min, and the seconds are cut to 7,
    // where rounding would give 8.
    s.clock.AdvanceSeconds(25 * 3600 + 3 * 60 + 7 + 0.6);
    EXPECT_EQ(Lines(s.Written())[5], "TEMPS;1;3;7;0;0;0");
    SettingsGame back(dir.path());
    Internals(back.game).ReadSettings();
    EXPECT_EQ(Internals(back.game).Saved()->elapsed, (SavedTime{1, 3, 7}));
}

TEST(Settings, OptionsLine) {
    struct Case {
        const char* line;
        PlayOptions form4;
        int pieceSize;
        int cutShade;
    };
    // Each character is read on its own. A digit above its range gives the highest choice, so nine
    // 9s read as 2, 1, 3, 1, four ticks, size 3 and shade 1, and the text after them is ignored. A
    // letter is not the same as a missing character: in the first place x gives 1, in a tick box
    // it counts as ticked, while a missing character gives 0 or unticked.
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
        // The path line is left empty, so only the options line has an effect.
        Internals(s.game).ReadSettingsText(std::string("[MORCEL]\r\n\r\n") + c.line + "\r\n");
        const Game& g = s.game;
        EXPECT_EQ(g.Options().Form4, c.form4) << c.line;
        EXPECT_EQ(g.Options().Rules.SolutionSpeed, c.form4.Speed) << c.line;
        EXPECT_EQ(g.Options().Form2.PieceSize, c.pieceSize) << c.line;
        EXPECT_EQ(g.Options().Form2.CutShade, c.cutShade) << c.line;
        EXPECT_EQ(g.Options().Form2.RotatePieces, c.form4.RotationItem != 0) << c.line;
        // The options read are in force at once, "Attraction faible" among them.
        EXPECT_EQ(g.Options().Rules.SnapDistance, c.form4.MagneticGrid == 0 ? 12 : 4) << c.line;
        EXPECT_EQ(g.Options().Rules.AutoPlaceAllowed, c.form4.AutoPlace) << c.line;
        EXPECT_FALSE(Internals(g).Saved().has_value());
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
    // The two characters are read separately: with ten characters the first option can be on while
    // the missing eleventh reads as off, and an x in the tenth place leaves that option off
    // without hiding the 1 after it.
    const Case cases[] = {{"101011120", false, false},  {"10101112010", true, false},
                          {"10101112001", false, true}, {"10101112011", true, true},
                          {"1010111201", true, false},  {"101011120x1", false, true},
                          {"10101", false, false}};
    for (const auto& c : cases) {
        SettingsGame s("");
        Internals(s.game).ReadSettingsText(std::string("[MORCEL]\r\n\r\n") + c.line + "\r\n");
        EXPECT_EQ(s.game.Options().PiecesMenu.JoinNeighbours, c.join) << c.line;
        EXPECT_EQ(s.game.Options().PiecesMenu.LockPlaced, c.lock) << c.line;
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
    // As soon as one option is on, both characters are written. "10101112001" needs its tenth
    // character 0, or the 1 for the second option would be read as the first.
    for (const auto& w : written) {
        s.game.Options().PiecesMenu = {w.join, w.lock};
        EXPECT_EQ(Lines(s.Written())[2], w.line);
        SettingsGame back("");
        Internals(back.game).ReadSettingsText(Slurp(Internals(s.game).SettingsPath()));
        EXPECT_EQ(back.game.Options().PiecesMenu, s.game.Options().PiecesMenu) << w.line;
        EXPECT_EQ(back.game.Options().Form4, s.game.Options().Form4) << w.line;
    }
}

TEST(Settings, WrongFirstLineAppliesNothing) {
    // The heading must match exactly, in case and without blanks around it. The last one leaves
    // three CRs before the LF; dropping the one that belongs to the line end still leaves two too
    // many. An empty first line in a file with content is also wrong, unlike a file with nothing
    // in it.
    for (const char* first : {"[morcel]", " [MORCEL]", "[MORCEL] ", "", "[MORCEL]\r\r"}) {
        SettingsGame s("");
        Internals(s.game).ReadSettingsText(
            std::string(first) + "\r\n/tmp/x.jpg\r\n000000000\r\nSCREEN;1;2;3;4;5;6;\r\n");
        ASSERT_EQ(s.window.messages.size(), 1u) << first;
        EXPECT_EQ(s.window.messages[0], "Morcel.ini : fichier incorrect");
        // The options line after the heading is all zeros, which differs from the defaults, so
        // equality shows that the reader did not go on past the heading.
        EXPECT_EQ(s.game.Options().Form4, PlayOptions{});
        EXPECT_EQ(s.game.Options().Form2.PieceSize, 2);
        EXPECT_FALSE(Internals(s.game).Saved().has_value());
        EXPECT_EQ(s.game.Form3().Directory, "");
    }
}

TEST(Settings, MissingEmptyOrOversizedFile) {
    TempFolder dir;
    {
        SettingsGame s(dir.path());
        Internals(s.game).ReadSettings();
        EXPECT_TRUE(s.window.messages.empty());
    }
    Spit(dir / "Morcel.ini", "");
    {
        SettingsGame s(dir.path());
        Internals(s.game).ReadSettings();
        EXPECT_TRUE(s.window.messages.empty());
        EXPECT_EQ(s.game.Options().Form4, PlayOptions{});
    }
    // Far more than any saved game: refused with a message, nothing applied.
    Spit(dir / "Morcel.ini", "[MORCEL]\r\n\r\n000000000\r\n" + std::string(17 << 20, '\n'));
    {
        SettingsGame s(dir.path());
        Internals(s.game).ReadSettings();
        EXPECT_EQ(s.window.messages.size(), 1u);
        // The 17 MiB of line feeds follow a correct heading and an options line unlike the
        // defaults. Unchanged options therefore show that the file was refused as a whole and not
        // read in part.
        EXPECT_EQ(s.game.Options().Form4, PlayOptions{});
    }
    // No start folder drive to read from: nothing at all.
    SettingsGame s("");
    Internals(s.game).ReadSettings();
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(Settings, BareLineFeedsReadLikeCrLf) {
    const std::string crlf =
        "[MORCEL]\r\n\r\n213101001\r\nSCREEN;1;2;3;4;5;6;\r\nPIECES;2;2;0;0;9;9;\r\n"
        "TEMPS;0;1;2;0;0;0\r\n1;0012;40;536;0;3;\r\n4;2100;-5;6;1;0;";
    std::string lf = crlf;
    // Erases only the CR of each pair, so the LF stays as the line end. The loop stops when no
    // pair is left.
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    const SavedGame a = SavedGame::Parse(crlf);
    EXPECT_EQ(a, SavedGame::Parse(lf));
    ASSERT_TRUE(a.grid);
    EXPECT_EQ(a.grid->pictureRect, (Rect{0, 0, 9, 9}));
    EXPECT_EQ(a.elapsed, (SavedTime{0, 1, 2}));
    ASSERT_EQ(a.pieces.size(), 2u);
    EXPECT_EQ(a.pieces[0], (SavedPiece{1, {0, 0, 1, 2}, 40, 536, false, 3}));
    // The last line has no line end and is read all the same. Piece 4 is kept although 2 and 3 are
    // missing: Parse checks each line by itself, and IsWhole judges the set.
    EXPECT_EQ(a.pieces[1], (SavedPiece{4, {2, 1, 0, 0}, -5, 6, true, 0}));
}

TEST(Settings, Fields) {
    // A field is a decimal int with an optional sign, ended by a semicolon. Leading zeros are
    // allowed, so 0012 is 12. Anything else gives 0 for that field alone: a blank after the
    // digits, a lone or double sign, hexadecimal, an exponent, or a number just outside the int
    // range. Fields after the sixth are ignored and missing ones are 0.
    const std::pair<const char*, SavedScreen> cases[] = {
        {"1;0012;40;536;0;3;", {1, 12, 40, 536, 0, 3}},
        {"-7;+8;x;;9 ;tail", {-7, 8, 0, 0, 0, 0}},
        {"1;2;3;4;5;6;7;8;9", {1, 2, 3, 4, 5, 6}},
        {"2147483647;-2147483648;2147483648;-2147483649;99999999999999999999;",
         {2147483647, -2147483648, 0, 0, 0, 0}},
        {"no field", {0, 0, 0, 0, 0, 0}},
        {"+;-;+-1;0x10;1e3;", {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [line, fields] : cases) {
        // The SCREEN line shows the fields as they were read, because no range is applied to them
        // in these cases.
        const SavedGame g = SavedGame::Parse(std::string("[MORCEL]\r\n\r\n\r\nSCREEN;") + line);
        EXPECT_EQ(g.screen, fields) << line;
    }
}

TEST(Settings, GameLines) {
    struct Case {
        const char* lines;                // after a "PIECES;" line of 128 columns and 128 rows
        std::optional<SavedPiece> piece;  // the piece line read, if any
        Point at;                         // where it lies on a 1016 x 650 board
    };
    // The number gives the cell through the column count: 130 with 128 columns is the second row,
    // second column. 16512 is the last column of row 129, so it is accepted although 128 x 128 is
    // only 16384; the saved row count does not limit the number here. 2147483648 does not fit an
    // int, reads as 0 and is dropped like 0. Positions are kept as written in the piece and only
    // brought back by ResumePosition, one axis at a time.
    const Case cases[] = {
        {"1;0012;40;536;0;3;", SavedPiece{1, {0, 0, 1, 2}, 40, 536, false, 3}, {40, 536}},
        {"130;2121;1;2;1;0;", SavedPiece{130, {2, 1, 2, 1}, 1, 2, true, 0}, {1, 2}},
        // The last cell the table holds, and the first one past it.
        {"16512;1111;5;5;0;1;", SavedPiece{16512, {1, 1, 1, 1}, 5, 5, false, 1}, {5, 5}},
        {"16513;1111;5;5;0;1;", std::nullopt, {}},
        {"0;1111;5;5;0;1;", std::nullopt, {}},
        {"-1;1111;5;5;0;1;", std::nullopt, {}},
        {"2147483648;1111;5;5;0;1;", std::nullopt, {}},
        {"-2147483648;1111;5;5;0;1;", std::nullopt, {}},
        // Extra fields are ignored; codes beyond the two curves read flat; no other turn than
        // 0..3 and no other tag than 0 or 1 exists.
        {"1;1212;5;6;1;3;99;98;", SavedPiece{1, {1, 2, 1, 2}, 5, 6, true, 3}, {5, 6}},
        {"1;3999;5;6;7;4;", SavedPiece{1, {0, 0, 0, 0}, 5, 6, false, 0}, {5, 6}},
        {"1;-1212;5;6;-1;-1;", SavedPiece{1, {0, 0, 0, 0}, 5, 6, false, 0}, {5, 6}},
        // On this 1016 x 650 board a position within one board size of it reads as it stands;
        // a farther one, which no game writes, comes back to the nearest edge.
        {"1;1111;-1016;1300;0;0;",
         SavedPiece{1, {1, 1, 1, 1}, -1016, 1300, false, 0},
         {-1016, 1300}},
        {"1;1111;2032;-650;0;0;", SavedPiece{1, {1, 1, 1, 1}, 2032, -650, false, 0}, {2032, -650}},
        {"1;1111;2033;-651;0;0;", SavedPiece{1, {1, 1, 1, 1}, 2033, -651, false, 0}, {1016, 0}},
        {"1;1111;-1017;1301;0;0;", SavedPiece{1, {1, 1, 1, 1}, -1017, 1301, false, 0}, {0, 650}},
        {"1;1111;1000000;1000000;0;0;",
         SavedPiece{1, {1, 1, 1, 1}, 1000000, 1000000, false, 0},
         {1016, 650}},
        {"1;99999;2147483647;-2147483648;1;2;",
         SavedPiece{1, {0, 0, 0, 0}, 2147483647, -2147483648, true, 2},
         {1016, 0}},
        // With the size level of a "SCREEN;" line the hot spot, half a cell of 60 pixels
        // from the corner, comes to the edge.
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;1000000;-1000000;0;0;",
         SavedPiece{1, {1, 1, 1, 1}, 1000000, -1000000, false, 0},
         {1016 - 30, -30}},
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;2002;-680;0;0;",
         SavedPiece{1, {1, 1, 1, 1}, 2002, -680, false, 0},
         {2002, -680}},
        {"SCREEN;1016;650;0;0;48;4;\r\n1;1111;2003;-681;0;0;",
         SavedPiece{1, {1, 1, 1, 1}, 2003, -681, false, 0},
         {1016 - 30, -30}},
        {"1;12", SavedPiece{1, {0, 0, 0, 0}, 0, 0, false, 0}, {0, 0}},
        {"", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // The grid line goes first because a piece line before it would be dropped, and its 128
        // columns allow the large numbers.
        const SavedGame g = SavedGame::Parse(
            std::string("[MORCEL]\r\n\r\n101011120\r\nPIECES;128;128;0;0;1;1;\r\n") + c.lines +
            "\r\n");
        EXPECT_EQ(BrokenSettingsInvariant(g), "") << c.lines;
        EXPECT_EQ(g.pieces.empty(), !c.piece) << c.lines;
        // The EXPECT above does not leave the loop, and front() on an empty vector is undefined,
        // so a case without a piece ends here.
        if (!c.piece || g.pieces.empty()) continue;
        EXPECT_EQ(g.pieces.front(), *c.piece) << c.lines;
        // Without a SCREEN line the level is 0, and the corner itself is measured. At level 4 the
        // point 30 pixels in is measured instead: x 2002 gives 2032, still within one board size,
        // and 2003 gives 2033, which comes back to 1016 - 30.
        const int level = g.screen ? g.screen->sizeLevel : 0;
        EXPECT_EQ(ResumePosition(g.pieces.front(), 1016, 650, level), c.at) << c.lines;
    }

    // Before any "PIECES;" line there is no column count to place a piece by; a later one
    // starts the pieces again.
    EXPECT_TRUE(
        SavedGame::Parse("[MORCEL]\r\n\r\n101011120\r\n1;1212;5;6;1;3;\r\n").pieces.empty());
    // The second grid line discards piece 1, so only piece 2 is left.
    EXPECT_EQ(SavedGame::Parse("[MORCEL]\r\n\r\n1\r\nPIECES;2;2;\r\n1;0;0;0;0;0;\r\nPIECES;2;2;\r\n"
                               "2;0;0;0;0;0;\r\n")
                  .pieces.size(),
              1u);
}

TEST(Settings, HeaderLines) {
    struct Case {
        const char* line;
        std::optional<SavedGrid> grid;
        std::optional<SavedTime> elapsed;
    };
    // A column or row count outside 1 to 128 becomes 1 and is not cut to the nearest limit: 200
    // columns give 1 and the 7 rows beside them stay. A time with any part out of range becomes
    // zero as a whole, so 0;60;0 does not keep its hours. The line still counts as present, so the
    // result is a zero time and not an empty optional.
    const Case cases[] = {
        {"PIECES;200;7;0;0;560;485;", SavedGrid{1, 7, {0, 0, 560, 485}}, std::nullopt},
        {"PIECES;0;-3;", SavedGrid{1, 1, {}}, std::nullopt},
        {"PIECES;128;129;", SavedGrid{128, 1, {}}, std::nullopt},
        {"TEMPS;1;3;7;0;0;0", std::nullopt, SavedTime{1, 3, 7}},
        {"TEMPS;23;59;59;0;0;0", std::nullopt, SavedTime{23, 59, 59}},
        {"TEMPS;24;0;0;0;0;0", std::nullopt, SavedTime{}},
        {"TEMPS;0;60;0;", std::nullopt, SavedTime{}},
        {"TEMPS;0;0;-1;", std::nullopt, SavedTime{}},
        {"TEMPS;", std::nullopt, SavedTime{}},
    };
    for (const auto& c : cases) {
        const SavedGame g = SavedGame::Parse(std::string("[MORCEL]\r\n\r\n\r\n") + c.line);
        EXPECT_EQ(g.grid, c.grid) << c.line;
        EXPECT_EQ(g.elapsed, c.elapsed) << c.line;
        // An absent SCREEN line has to stay distinct from one whose fields are all 0.
        EXPECT_FALSE(g.screen.has_value());
    }
    const SavedGame g = SavedGame::Parse("[MORCEL]\r\n\r\n\r\nSCREEN;1016;661;228;88;56;5;");
    EXPECT_EQ(g.screen, (SavedScreen{1016, 661, 228, 88, 56, 5}));
}

// A game is resumed only when it is whole: exactly the pieces 1 to the saved count, in order,
// after the grid; a placed tag counts only where the piece lies at its home.
TEST(Settings, OnlyWholeGamesAreWhole) {
    // Builds a file whose screen line announces 4 pieces on a 2 x 2 grid, so that the piece lines
    // are the only part that varies.
    auto game = [](const std::string& pieces) {
        return SavedGame::Parse(
            "[MORCEL]\r\n\r\n101011120\r\nSCREEN;1016;650;0;0;4;5;\r\n"
            "PIECES;2;2;0;0;50;50;\r\nTEMPS;0;0;1;0;0;0\r\n" +
            pieces);
    };
    const std::string one = "1;0000;0;0;0;0;\r\n", two = "2;0000;0;0;0;0;\r\n",
                      three = "3;0000;0;0;0;0;\r\n", four = "4;0000;0;0;0;0;\r\n";
    EXPECT_TRUE(game(one + two + three + four).IsWhole());
    // The count alone is not enough: one + one + three + four has four lines but repeats piece 1
    // and lacks piece 2, and swapped pairs have every number in the wrong order. A complete set
    // followed by a second piece 4 also fails.
    for (const std::string& pieces :
         {one + two, one + two + three, two + one + three + four, one + one + three + four,
          one + two + three + four + four, one + two + four + three, std::string()}) {
        EXPECT_FALSE(game(pieces).IsWhole()) << pieces;
    }
    // The pieces before the grid belong to no grid.
    EXPECT_FALSE(SavedGame::Parse("[MORCEL]\r\n\r\n101011120\r\nSCREEN;1016;650;0;0;4;5;\r\n" +
                                  one + two + three + four + "PIECES;2;2;0;0;50;50;\r\n")
                     .IsWhole());
}

// The fifth "Jeu" item: its digit in the options line and its count on a line of its own,
// read only within 12..10,000 and only after an options line; the four sizes write no such line.
TEST(Settings, AChosenCountHasALineOfItsOwn) {
    struct Case {
        const char* text;
        int pieceSize, count;
    };
    // The count is kept even when another size is chosen, as with 300 beside size 2. A count
    // outside the range is not moved to the nearest limit: both 11 and 10001 leave the default.
    const Case cases[] = {
        {"101011140\r\nNOMBRE;2000;\r\n", kChosenCountItem, 2000},
        {"101011140\r\n", kChosenCountItem, kDefaultChosenCount},
        {"101011120\r\nNOMBRE;300;\r\n", 2, 300},
        {"101011140\r\nNOMBRE;11;\r\n", kChosenCountItem, kDefaultChosenCount},
        {"101011140\r\nNOMBRE;10000;\r\n", kChosenCountItem, 10000},
        {"101011140\r\nNOMBRE;10001;\r\n", kChosenCountItem, kDefaultChosenCount},
        {"101011140\r\nNOMBRE;x;\r\n", kChosenCountItem, kDefaultChosenCount},
        {"101011190\r\nNOMBRE;24;\r\n", 3, 24},  // a digit past 4 reads as Facile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("[MORCEL]\r\n\r\n") + c.text;
        SettingsGame s("");
        Internals(s.game).ReadSettingsText(text);
        EXPECT_EQ(s.game.Options().Form2.PieceSize, c.pieceSize);
        EXPECT_EQ(s.game.Options().Form2.ChosenCount, c.count);
        const SavedGame parsed = SavedGame::Parse(text);
        EXPECT_EQ(BrokenSettingsInvariant(parsed), "");
        EXPECT_EQ(SavedGame::Parse(Format(parsed)), parsed);
    }

    TempFolder dir;
    SettingsGame s(dir.path());
    // The count is set for all three items, so its line depends only on the size chosen.
    s.game.Options().Form2.ChosenCount = 1000;
    for (const int item : {0, 3, kChosenCountItem}) {
        s.game.Options().Form2.PieceSize = item;
        const std::vector<std::string> lines = Lines(s.Written());
        ASSERT_GE(lines.size(), 3u);
        // The size is tested first because lines[3] exists only when the extra line was written;
        // the ASSERT above guarantees just three.
        EXPECT_EQ(lines.size() > 3 && lines[3] == "NOMBRE;1000;", item == kChosenCountItem);
        if (item != kChosenCountItem) {
            EXPECT_EQ(lines.size(), 3u);
        }
    }
}

TEST(Settings, MalformedFilesLeaveTheGameSane) {
    std::string binary;
    // 37 is odd, so every run of 256 steps goes through all byte values once. The 4096 bytes hold
    // each value 16 times, NUL, CR and LF among them.
    for (int i = 0; i < 4096; ++i) binary += char((i * 37 + 11) & 0xFF);
    const std::string head = "[MORCEL]\r\n\r\n101011120\r\n";
    // Cut-off files, raw bytes in each place, very long lines, empty fields, and grid and piece
    // numbers at or past their limits. The case with NUL bytes gives its length, 34, because a
    // string made from the bare literal would end at the first NUL.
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
        Internals(s.game).ReadSettingsText(content);
        // The same text is also parsed without a game, so that the parsed value can be checked
        // directly.
        const SavedGame parsed = SavedGame::Parse(content);
        EXPECT_EQ(BrokenSettingsInvariant(parsed), "");
        // What is written back reads as the same value.
        EXPECT_EQ(SavedGame::Parse(Format(parsed)), parsed);
        // Even an unreadable options line has to leave the rules in step with the options, because
        // play uses the rules.
        EXPECT_EQ(s.game.Options().Rules.SnapDistance, s.game.Options().Form4.MagneticGrid == 0
                                                           ? kStrongSnapDistance
                                                           : kWeakSnapDistance);
        EXPECT_EQ(s.game.Options().Rules.SolutionSpeed, s.game.Options().Form4.Speed);
    }
}

TEST(Settings, APicturePathLongerThanAnyPathIsIgnored) {
    for (const std::size_t length : {std::size_t(4096), std::size_t(4097), std::size_t(15) << 20}) {
        SCOPED_TRACE(length);
        SettingsGame s("");
        // The five characters of "/tmp/" count towards the limit, so the whole path has exactly
        // the given length: 4096 is still accepted and 4097 is not.
        const std::string name(length - 5, 'n');
        const std::string text = "[MORCEL]\r\n/tmp/" + name + "\r\n102011120\r\n";
        Internals(s.game).ReadSettingsText(text);
        EXPECT_EQ(SavedGame::Parse(text).PictureName(), length <= 4096 ? name : "");
        // The options line after it is still read.
        EXPECT_EQ(s.game.Options().Form4.Speed, 2);
        EXPECT_TRUE(s.window.messages.empty());
    }
}

TEST(Settings, PicturePathWhoseFolderIsGoneStillNamesThePicture) {
    TempFolder dir;
    SettingsGame s(dir.path());
    s.game.Form3().Directory = dir.path();
    const std::string text = "[MORCEL]\r\n/no/such/folder/chat.jpg\r\n101011120\r\n";
    Internals(s.game).ReadSettingsText(text);
    // The name is taken from the text of the path, so it survives a missing folder. The chooser
    // keeps the folder it had and selects nothing.
    EXPECT_EQ(SavedGame::Parse(text).PictureName(), "chat.jpg");
    EXPECT_EQ(s.game.Form3().Directory, dir.path());
    EXPECT_EQ(s.game.Form3().FileName(), "");
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(Settings, PicturePathRestoresTheChoosersFolderAndSelection) {
    TempFolder dir;
    ::mkdir((dir / "pictures").c_str(), 0755);
    // The files hold one letter and are no pictures: the chooser's selection is restored by name,
    // without the content having to be a picture.
    Spit(dir / "pictures/a.bmp", "x");
    Spit(dir / "pictures/chat.jpg", "x");
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow. The checks in between are EXPECTs, which let the test go on to that line.
    const std::string before = CurrentDirectory();
    SettingsGame s(dir.path());
    const std::string text = "[MORCEL]\r\n" + (dir / "pictures/chat.jpg") + "\r\n101011120\r\n";
    Internals(s.game).ReadSettingsText(text);
    EXPECT_EQ(SavedGame::Parse(text).PictureName(), "chat.jpg");
    EXPECT_EQ(s.game.Form3().FileName(), dir / "pictures/chat.jpg");
    // The settings file stays where it was, whatever the chooser's folder.
    EXPECT_EQ(Internals(s.game).SettingsPath(), dir / "Morcel.ini");
    SetCurrentDirectory(before);
}

TEST(Settings, FailedWriteKeepsTheOldFileAndThrows) {
    TempFolder dir;
    // A folder replaced by a file: nothing can be created in it, even by root.
    Spit(dir / "start", "old");
    // The start folder is itself a regular file here, so no path below it can exist.
    SettingsGame blocked(dir / "start");
    EXPECT_THROW(blocked.game.WriteSettings(), FileError);
    EXPECT_EQ(Slurp(dir / "start"), "old");

    // A full disk, made by a file-size limit: the game's file is larger than the limit.
    SettingsGame s(dir.path());
    // The old file is 23 bytes long and written before the limit is set. It has to be there so
    // that the failed write has something to destroy.
    Spit(Internals(s.game).SettingsPath(), "[MORCEL]\r\n\r\n101011120\r\n");
    s.Deal();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the game can report.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        s.game.WriteSettings();
    } catch (const FileError& e) {
        threw = true;
        // The message has to name the file, since it is what the player would see.
        EXPECT_NE(std::string(e.what()).find("Morcel.ini"), std::string::npos) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    // The old content is complete, so the failure came before anything in the old file was cut or
    // overwritten.
    EXPECT_EQ(Slurp(Internals(s.game).SettingsPath()), "[MORCEL]\r\n\r\n101011120\r\n");
    EXPECT_EQ(Lines(Slurp(dir.path() + "/Morcel.ini")).size(), 3u);
}

// Quitting replaces only a regular file: what Morcel.ini is decides where the file goes, or
// that the quit is refused with a message naming it and the reason.
TEST(Settings, QuitWritesOnlyARegularFile) {
    const std::string ours = "[MORCEL]\r\n\r\n101011120\r\n";
    const std::string notes = "Liste des courses\n[MORCEL]\n";
    struct Case {
        // Also the trace label, and compared by text further down to pick out the notes case.
        const char* name;
        // Makes what Morcel.ini is in `start`; `away` is another folder for link targets.
        void (*make)(const std::string& start, const std::string& away);
        const char* written;  // the file that receives the settings, "" when refused
        const char* reason;   // a part of the refusal's message
        bool rootOnly;
    };
    // The lambdas below become plain function pointers and so cannot capture. They can use static
    // variables, which is why the two texts are copied here.
    static const std::string kOurs = ours, kNotes = notes;
    // A regular file at the settings path is replaced whatever it holds, but through a link the
    // target is written only if it already is a settings file. That is why the same notes are
    // overwritten in one case and refused in the other.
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
        // Creating a device node normally needs root, so these two cases are passed over for other
        // users.
        if (c.rootOnly && ::geteuid() != 0) continue;
        TempFolder dir;
        const std::string start = dir / "start", away = dir / "away";
        ::mkdir(start.c_str(), 0755);
        ::mkdir(away.c_str(), 0755);
        c.make(start, away);
        struct stat before {};
        // lstat looks at the link itself and not at its target, so a link replaced by a regular
        // file would show up in the comparison below, and dangling and looping links can be
        // recorded too.
        const bool existed = ::lstat((start + "/Morcel.ini").c_str(), &before) == 0;

        SettingsGame s(start);
        s.game.QuitterClick();
        // An accepted quit closes the window without a message and leaves three lines in the
        // expected file. For the link case, that file is the target in the other folder.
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
        // The inode number shows that the same entry is still there, and not a new file put in its
        // place under the same name.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_TRUE(existed);
        const auto count = [](const std::string& folder) {
            return std::distance(std::filesystem::directory_iterator(folder),
                                 std::filesystem::directory_iterator());
        };
        // The one entry is Morcel.ini itself; a temporary file left by the refused write would
        // make two.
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
        // The file of the previous round has been removed just above, since one with mode 0444
        // could not be opened for writing by an ordinary user.
        Spit(path, "[MORCEL]\r\n");
        ::chmod(path.c_str(), old);
        // The same game quits five times, so the window's record is cleared before each round.
        s.window.messages.clear();
        s.window.closed = false;
        s.game.QuitterClick();
        // The owner's write bit, 0200, decides alone: 0600 and 0644 close the window, while 0000,
        // 0440 and 0444 keep it open with one message.
        EXPECT_EQ(s.window.closed, (old & S_IWUSR) != 0) << std::oct << old;
        EXPECT_EQ(s.window.messages.size(), (old & S_IWUSR) != 0 ? 0u : 1u) << std::oct << old;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask removes the file type from st_mode and keeps the permission and special bits.
        EXPECT_EQ(st.st_mode & 07777, expected) << std::oct << old;
    }
}

}  // namespace
}  // namespace morcel

namespace morcel {
namespace {

// Writes the fuzzer's seed files: run with --gtest_also_run_disabled_tests and a filter.
TEST(SettingsCorpus, DISABLED_WriteSeeds) {
    // Writes into the source tree. The folder must already exist, since Spit neither creates it
    // nor reports a failure.
    const std::string out = std::string(MORCEL_SOURCE_DIR) + "/fuzz/corpus/fuzz_settings";
    TempFolder dir;
    // Each call overwrites the one Morcel.ini in the temporary folder and copies it to the corpus
    // under its own name, so the order of calls decides what state each seed holds.
    auto save = [&](SettingsGame& s, const std::string& name) {
        s.game.WriteSettings();
        Spit(out + "/" + name, Slurp(Internals(s.game).SettingsPath()));
    };
    {
        SettingsGame s(dir.path());
        save(s, "options-default.ini");
        s.game.Options().Form4 = {2, 1, 3, 1, false, true, false, true};
        s.game.Options().Form2 = {0, 1, true};
        save(s, "options-changed.ini");
    }
    {
        SettingsGame s(dir.path());
        // The board size is set before the deal, because the pieces are laid out for it and the
        // saved screen line is to describe this small board.
        s.window.boardWidth = 320;
        s.window.boardHeight = 240;
        s.Deal(200, 150, 3);
        s.clock.AdvanceSeconds(3 * 3600 + 25 * 60 + 9);
        save(s, "game-small.ini");
        // Switched on after the deal, so it turns no piece by itself; the turn of piece 2 is set
        // by hand below.
        s.game.Options().Form4.RotationItem = 1;
        SetPlaced(s.game, 1, true);
        s.game.Table().Pool->SetPosition(1, s.HomeX(1), s.HomeY(1));
        Internals(s.game).Table().Pieces[0][1].Rotation = 2;
        // A place to the left of the board, so that the seed holds a negative number.
        s.game.Table().Pool->SetPosition(2, -30, 300);
        save(s, "game-played.ini");
        // The same game marked as done gives a file with no game in it, only the heading, path and
        // options.
        Internals(s.game).SetPhase(Phase::Done);
        save(s, "finished.ini");
    }
    // Written by hand because the game itself writes CR LF: this seed has bare line feeds. It
    // announces 56 pieces on an 8 x 7 grid but lists only two, so it is also an incomplete game.
    Spit(out + "/header-lf.ini",
         "[MORCEL]\n/home/ann/Images/chat.jpg\n101111120\nSCREEN;1016;661;228;88;56;5;\n"
         "PIECES;8;7;0;0;560;485;\nTEMPS;0;12;5;0;0;0\n1;0012;40;536;0;3;\n2;1021;904;24;0;2;\n");
}

}  // namespace
}  // namespace morcel
