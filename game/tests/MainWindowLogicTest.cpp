// The main window's handlers: creation and its defaults, the help file, the board paint and its
// resizing, quitting, destruction and the two game menu items.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

// The game is built only after the folder is filled, because the file list checked at the end is
// the one made at creation. WorkFolder comes first for the same reason: the start folder is
// expected to be its path.
TEST(MainWindow, CreationSetsTheDefaultsAndTheBoard) {
    WorkFolder folder;
    WritePicture(folder / "b.bmp", 20, 10);
    WritePicture(folder / "A.JPG", 20, 10);
    WriteFile(folder / "notes.txt", "x");
    ShellGame s(900, 600);
    const Game& g = s.game;

    EXPECT_TRUE(!Internals(g).SavedGameOffered());
    EXPECT_EQ(Internals(g).StartFolder(), folder.path());
    EXPECT_EQ(g.Options().Rules.SnapDistance, 12);
    EXPECT_TRUE(g.Options().Rules.AutoPlaceAllowed);
    EXPECT_EQ(g.Options().Rules.SolutionSpeed, 1);
    EXPECT_EQ(g.Phase(), Phase::NoGame);
    EXPECT_EQ(g.Pictures().CutColour, clGray);
    EXPECT_FALSE(Internals(g).HelpLoaded());
    ASSERT_NE(g.Table().Board, nullptr);
    EXPECT_EQ(g.Table().Board->Width(), 900);
    EXPECT_EQ(g.Table().Board->Height(), 600);
    ASSERT_NE(g.Table().Album, nullptr);
    EXPECT_EQ(g.Table().Album->Width(), 900);
    EXPECT_EQ(g.Table().Album->Height(), 600);
    // No pool exists until a game is started, unlike the board and the album, which creation makes
    // at the window's 900 x 600.
    EXPECT_EQ(g.Table().Pool, nullptr);
    ASSERT_NE(g.Pictures().SourcePicture, nullptr);
    // A small picture stands in both places before any choice is made, so code that reads them
    // this early finds a bitmap and not null.
    EXPECT_EQ(g.Pictures().SourcePicture->Width(), 8);
    EXPECT_EQ(g.Pictures().BoardPicture->Height(), 8);
    EXPECT_FALSE(Internals(g).Menu(MenuItem::VoirImage).enabled);
    EXPECT_FALSE(Internals(g).Menu(MenuItem::Solution).enabled);
    // The enabled state is held twice, in the game's own menu record and in the window, indexed by
    // the item's integer value. The two must agree.
    EXPECT_FALSE(s.window.menuEnabled[int(MenuItem::Solution)]);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Quitter).enabled);

    // The chooser starts in the start folder with its pictures listed, nothing selected.
    EXPECT_EQ(g.Form3().Directory, folder.path());
    // The list leaves out notes.txt, accepts an extension in capitals and does not follow the
    // order of writing: b.bmp was written first and comes second.
    EXPECT_EQ(g.Form3().Files, (std::vector<std::string>{"A.JPG", "b.bmp"}));
    EXPECT_EQ(g.Form3().FileName(), "");
    EXPECT_FALSE(g.Form3().Drive.empty());
    EXPECT_TRUE(g.Form3().FirstActivation);
}

TEST(MainWindow, HelpFileIsReadFromTheStartFolderOrTheDataFolder) {
    struct Case {
        const char* name;
        bool local;
        bool installed;
        std::string content;
        bool loaded;
    };
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bonjour\\par}";
    // Hard input for the reader: 5000 groups opened and never closed, a binary length that does
    // not fit in 32 bits, a large negative character number and two bytes that are not valid
    // UTF-8. The file must still count as loaded.
    std::string hostile(5000, '{');
    hostile += "\\rtf1\\bin99999999999 \\u-99999999 \xff\xfe";
    const Case cases[] = {
        {"none", false, false, rtf, false},
        {"start folder", true, false, rtf, true},
        {"data folder only", false, true, rtf, true},
        {"any content", true, false, hostile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ::mkdir((folder / "data").c_str(), 0755);
        if (c.local) WriteFile(folder / "Morcel.rtf", c.content);
        if (c.installed) WriteFile(folder / "data/Morcel.rtf", c.content);
        FakeWindow window;
        FakeClock clock;
        Game game(window, clock);
        // The game is put together by hand here because the data folder has to be known before
        // FormCreate, after which the help is expected to be loaded with no further call.
        game.SetDataFolder(folder / "data");
        game.FormCreate();
        EXPECT_EQ(Internals(game).HelpLoaded(), c.loaded);
        // Parsed text is compared for the well-formed document alone. The ASSERT lines stop the
        // test before an empty list is indexed.
        if (c.loaded && c.content == rtf) {
            ASSERT_FALSE(game.HelpDocument().paragraphs.empty());
            ASSERT_FALSE(game.HelpDocument().paragraphs[0].runs.empty());
            EXPECT_EQ(game.HelpDocument().paragraphs[0].runs[0].text, "Bonjour");
        }
    }
}

TEST(MainWindow, UnreadableHelpFileCountsAsNone) {
    WorkFolder folder;
    ::mkdir((folder / "Morcel.rtf").c_str(), 0755);  // a folder of that name
    // The name exists but cannot be read as a file, so finding the name is not enough to count the
    // help as loaded.
    ShellGame s;
    EXPECT_FALSE(Internals(s.game).HelpLoaded());
}

TEST(MainWindow, PaintShowsThePictureOnlyBeforePlay) {
    WorkFolder folder;
    ShellGame s(200, 150);
    Game& g = s.game;
    const TColor face = s.window.buttonFace;
    // A red 10 x 10 picture at (50, 40) covers columns 50 to 59 and rows 40 to 49. Pixel (55, 45)
    // is therefore inside it and (49, 45) is the first one to its left.
    Internals(g).Pictures().BoardPicture = std::make_unique<Bitmap>(10, 10);
    g.Pictures().BoardPicture->GetCanvas().BrushColor = clRed;
    g.Pictures().BoardPicture->GetCanvas().FillRect(g.Pictures().BoardPicture->Bounds());
    Internals(g).Layout().PictureLeft = 50;
    Internals(g).Layout().PictureTop = 40;

    s.window.damage.clear();
    g.PaintBox1Paint();
    EXPECT_EQ(g.Table().Board->Pixel(55, 45), clRed);
    EXPECT_EQ(g.Table().Board->Pixel(49, 45), face);
    EXPECT_EQ(g.Table().Board->Pixel(199, 149), face);
    EXPECT_FALSE(s.window.damage.empty());

    // In play the same paint has to wipe the red left by the previous one, so the background is
    // filled again even though the picture is no longer drawn.
    Internals(g).SetPhase(Phase::Playing);
    g.PaintBox1Paint();
    EXPECT_EQ(g.Table().Board->Pixel(55, 45), face);

    Internals(g).SetPhase(Phase::Closed);
    // The last paint left this pixel in the face colour, so red is planted by hand. Its survival,
    // with no damage recorded, shows that a closed game paints nothing.
    g.Table().Board->SetPixel(55, 45, clRed);
    s.window.damage.clear();
    g.PaintBox1Paint();
    EXPECT_EQ(g.Table().Board->Pixel(55, 45), clRed);
    EXPECT_TRUE(s.window.damage.empty());
}

TEST(MainWindow, ResizedBoardTakesTheAlbumAlongAndIsRepainted) {
    WorkFolder folder;
    ShellGame s(200, 150);
    // The window's size changes first, since BoardResized takes no arguments. One side grows and
    // the other shrinks, and pixel (299, 99) lies past the old width of 200, so it has the face
    // colour only if the new area was painted.
    s.window.boardWidth = 300;
    s.window.boardHeight = 100;
    s.window.damage.clear();
    s.game.BoardResized();
    EXPECT_EQ(s.game.Table().Board->Width(), 300);
    EXPECT_EQ(s.game.Table().Board->Height(), 100);
    EXPECT_EQ(s.game.BoardWidth(), 300);
    EXPECT_EQ(s.game.Table().Album->Width(), 300);
    EXPECT_EQ(s.game.Table().Album->Height(), 100);
    EXPECT_EQ(s.game.Table().Board->Pixel(299, 99), s.window.buttonFace);
    EXPECT_FALSE(s.window.damage.empty());
}

TEST(MainWindow, QuitWritesTheSettingsAndCloses) {
    WorkFolder folder;
    ShellGame s;
    s.game.QuitterClick();
    EXPECT_TRUE(s.window.closed);
    EXPECT_TRUE(s.window.messages.empty());
    const auto bytes = ReadWholeFile(folder / "Morcel.ini");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that includes the CR LF line end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind("[MORCEL]\r\n", 0), 0u);
}

TEST(MainWindow, QuitDuringTheSolutionDoesNothing) {
    WorkFolder folder;
    ShellGame s;
    // The flag is set directly, without running a solution. Quitting must then have no effect at
    // all: the window stays open and no settings file appears.
    Internals(s.game).SetSolving(true);
    s.game.QuitterClick();
    EXPECT_FALSE(s.window.closed);
    EXPECT_FALSE(FileExists(folder / "Morcel.ini"));
}

TEST(MainWindow, FailedSettingsWriteIsShownAndTheWindowStays) {
    WorkFolder folder;
    WriteFile(folder / "chat.bmp", EncodeBmp24(*MakeTestPicture(320, 240)));
    ShellGame s;
    s.NewGame("chat.bmp");
    ASSERT_TRUE(HasPieces(s.game.Phase()));
    // A folder where the file should be: it cannot be replaced.
    ::mkdir((folder / "Morcel.ini").c_str(), 0755);
    // The settings have to be written before the window closes; a failure found after closing
    // could not leave the game open with its message.
    s.game.QuitterClick();
    EXPECT_FALSE(s.window.closed);
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_FALSE(s.window.messages[0].empty());
    EXPECT_TRUE(DirectoryExists(folder / "Morcel.ini"));
    EXPECT_NE(s.game.Table().Pool, nullptr);  // the game goes on
}

TEST(MainWindow, DestructionReleasesTheAlbumAndStopsPainting) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 320, 240);
    ShellGame s;
    s.NewGame("chat.bmp");
    const std::uint64_t generation = s.game.Table().PoolGeneration;
    s.game.FormDestroy();
    EXPECT_EQ(s.game.Table().Album, nullptr);
    EXPECT_EQ(s.game.Table().Pool, nullptr);
    EXPECT_FALSE(HasPieces(s.game.Phase()));
    // The generation must rise when the pool is released, so that a number remembered from before
    // no longer matches.
    EXPECT_GT(s.game.Table().PoolGeneration, generation);
    s.window.damage.clear();
    s.game.PaintBox1Paint();
    EXPECT_TRUE(s.window.damage.empty());
}

TEST(MainWindow, GameMenusFollowTheFlagAndKeepTheirCaptions) {
    WorkFolder folder;
    ShellGame s;
    Internals(s.game).SetMenuCaption(MenuItem::Solution, "&Stop");
    Internals(s.game).SetMenuCaption(MenuItem::VoirImage, "&Cacher l'image");
    // The flag means disable, so each item's state is its opposite. Going false, true, false
    // covers the change in both directions, while Recommencer stays enabled throughout.
    for (const bool flag : {false, true, false}) {
        Internals(s.game).DisableGameMenus(flag);
        for (const MenuItem item : {MenuItem::VoirImage, MenuItem::Solution}) {
            EXPECT_EQ(Internals(s.game).Menu(item).enabled, !flag);
            EXPECT_EQ(s.window.menuEnabled[int(item)], !flag);
        }
        EXPECT_TRUE(Internals(s.game).Menu(MenuItem::Recommencer).enabled);
    }
    EXPECT_EQ(Internals(s.game).Menu(MenuItem::Solution).caption, "&Stop");
    EXPECT_EQ(Internals(s.game).Menu(MenuItem::VoirImage).caption, "&Cacher l'image");
}

}  // namespace
}  // namespace morcel

namespace morcel {
namespace {

// A window created before it had any size, which then grows to its playing size: the next
// game's pieces can be drawn anywhere on the board.
TEST(MainWindow, BoardWithoutPixelsAtCreation) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 320, 240);
    ShellGame s(0, 0);
    // The answer is set before activation, so a chooser opened by it is cancelled and no game
    // starts on a board of 0 x 0. The paint that follows must cope with that empty board.
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    s.game.PaintBox1Paint();
    s.window.boardWidth = 800;
    s.window.boardHeight = 600;
    s.game.BoardResized();
    s.NewGame("chat.bmp");
    EXPECT_TRUE(HasPieces(s.game.Phase()));
    // Half of 800: the layout uses the size given by the resize, not the one at creation. The
    // album must have grown from nothing as well.
    EXPECT_EQ(s.game.Layout().BoardCentreX, 400);
    EXPECT_EQ(s.game.Table().Album->Width(), 800);
    EXPECT_EQ(s.game.Table().Album->Height(), 600);
    s.game.PaintBox1Paint();
}

}  // namespace
}  // namespace morcel
