// The picture chooser: thumbnail sizes, loading the selected file, files that hold no picture or
// too large a one, and moving through directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

// Sizes outside the 136 x 136 box shrink by one factor, set by the longer side; those inside it
// stay as they are. The other side is cut down, not rounded: 100 x 300 gives 100 * 136 / 300 = 45,
// and 137 x 1 gives a height of 0, so a thumbnail size can have an empty side.
TEST(PictureChooser, ThumbnailSize) {
    struct Case {
        int w, h, tw, th;
    };
    const Case cases[] = {
        {640, 480, 136, 102}, {100, 300, 45, 136}, {120, 90, 120, 90}, {500, 500, 136, 136},
        {136, 136, 136, 136}, {137, 1, 136, 0},    {1, 1, 1, 1},       {300, 7, 136, 3},
    };
    for (const Case& c : cases) {
        // Starting at -1, a value no case expects, shows up an output that ThumbnailSize left
        // unwritten.
        int tw = -1, th = -1;
        PictureChooser::ThumbnailSize(c.w, c.h, tw, th);
        EXPECT_EQ(tw, c.tw) << c.w << " x " << c.h;
        EXPECT_EQ(th, c.th) << c.w << " x " << c.h;
    }
}

// A game started in a folder holding the pictures of the test, the first run over.
struct ChooserGame : ShellGame {
    ChooserGame() { Internals(game).SetSavedGameOffered(true); }
    PictureChooser& chooser() { return game.Form3(); }
    bool Pick(const std::string& name) {
        if (!chooser().SelectFile(name)) return false;
        chooser().FileListBox1Click();
        // As the new game takes it once the player confirms.
        Internals(game).UseChosenPicture();
        return true;
    }
};

TEST(PictureChooser, SelectedPictureBecomesTheSourceWithItsThumbnail) {
    struct Case {
        const char* name;
        int w, h, tw, th, left, top;
    };
    // The last two columns centre the thumbnail on the point (80, 80): 12 + 136 / 2 and 29 + 102 /
    // 2 for the first, 20 + 120 / 2 and 35 + 90 / 2 for the second.
    const Case cases[] = {
        {"chat.bmp", 640, 480, 136, 102, 12, 29},
        {"petit.jpg", 120, 90, 120, 90, 20, 35},
    };
    WorkFolder folder;
    for (const Case& c : cases) WritePicture(folder / c.name, c.w, c.h);
    // One game serves both cases, so the second also shows that the size, place and text of the
    // first are replaced.
    ChooserGame s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.Pick(c.name));
        EXPECT_EQ(s.chooser().FileName(), folder / c.name);
        EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), c.w);
        EXPECT_EQ(s.game.Pictures().SourcePicture->Height(), c.h);
        EXPECT_EQ(s.chooser().SizeText,
                  "Taille " + std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_TRUE(s.chooser().ThumbVisible);
        EXPECT_EQ(s.chooser().ThumbWidth, c.tw);
        EXPECT_EQ(s.chooser().ThumbHeight, c.th);
        EXPECT_EQ(s.chooser().ThumbLeft, c.left);
        EXPECT_EQ(s.chooser().ThumbTop, c.top);
        ASSERT_NE(s.chooser().Thumbnail, nullptr);
        EXPECT_EQ(s.chooser().Thumbnail->Width(), c.tw);
        EXPECT_EQ(s.chooser().Thumbnail->Height(), c.th);
    }
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(PictureChooser, ListsEveryPictureKindInAnyCase) {
    WorkFolder folder;
    for (const char* name :
         {"a.bmp", "b.JPG", "c.jpeg", "d.Jpe", "e.png", "f.WEBP", "g.gif", "h.txt", "i.png.bak"}) {
        // The content is no picture at all, yet the files are listed: the list goes by the last
        // extension alone, which is why "i.png.bak" stays out. What a file holds matters only once
        // it is loaded.
        WriteFile(folder / name, "x");
    }
    ChooserGame s;
    EXPECT_EQ(s.chooser().Files,
              (std::vector<std::string>{"a.bmp", "b.JPG", "c.jpeg", "d.Jpe", "e.png", "f.WEBP"}));
}

// A picture larger than the board is held reduced, yet lays out, reads and saves as its full
// decode would: the own size is what counts.
TEST(PictureChooser, LargePictureIsHeldReducedAndLaidOutAtItsOwnSize) {
    WorkFolder folder;
    WritePicture(folder / "grande.jpg", 3000, 1400);
    ChooserGame s;
    ASSERT_TRUE(s.Pick("grande.jpg"));
    EXPECT_EQ(s.chooser().SizeText, "Taille 3000 x 1400");
    EXPECT_EQ(s.game.Pictures().SourceWidth, 3000);
    EXPECT_EQ(s.game.Pictures().SourceHeight, 1400);
    const Bitmap& held = *s.game.Pictures().SourcePicture;
    EXPECT_GE(held.Width(), 1016);
    EXPECT_GE(held.Height(), 650);
    EXPECT_LT(held.Width(), 3000);

    GameFixture full;
    const std::string jpeg = EncodeJpeg(*MakeTestPicture(3000, 1400), 90);
    Internals(full.game).SetSourcePicture(
        DecodeJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
    Internals(full.game).SetPhase(Phase::Preview);
    Internals(s.game).SetPhase(Phase::Preview);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        s.game.Options().Form2.PieceSize = full.game.Options().Form2.PieceSize = level;
        Internals(s.game).ComputeLayout();
        Internals(full.game).ComputeLayout();
        EXPECT_EQ(s.game.Layout().Columns, full.game.Layout().Columns);
        EXPECT_EQ(s.game.Layout().Rows, full.game.Layout().Rows);
        EXPECT_EQ(s.game.Layout().PictureRect, full.game.Layout().PictureRect);
        EXPECT_EQ(s.game.Layout().PictureLeft, full.game.Layout().PictureLeft);
        EXPECT_EQ(s.game.Layout().PictureTop, full.game.Layout().PictureTop);
    }
}

TEST(PictureChooser, ThumbnailIsThePictureScaledDown) {
    WorkFolder folder;
    // Exactly twice the thumbnail's width, so the edge between the colours at x = 136 falls on x =
    // 68 of the thumbnail. A picture cropped instead of scaled would be red all over.
    auto picture = std::make_unique<Bitmap>(272, 100);
    picture->GetCanvas().BrushColor = clRed;
    picture->GetCanvas().FillRect({0, 0, 136, 100});
    picture->GetCanvas().BrushColor = RGB(0, 0, 255);
    picture->GetCanvas().FillRect({136, 0, 272, 100});
    WriteFile(folder / "deux.bmp", EncodeBmp24(*picture));
    ChooserGame s;
    ASSERT_TRUE(s.Pick("deux.bmp"));
    const Bitmap& thumb = *s.chooser().Thumbnail;
    ASSERT_EQ(thumb.Width(), 136);
    ASSERT_EQ(thumb.Height(), 50);
    // Both samples lie far from the edge at x = 68, where smoothing could mix the two colours.
    EXPECT_EQ(thumb.Pixel(10, 25), clRed);
    EXPECT_EQ(thumb.Pixel(125, 25), RGB(0, 0, 255));
}

// The header of a 24-bit BMP that claims width x height pixels and holds none of them.
std::string BmpHeader(std::uint32_t width, std::uint32_t height) {
    // 54 bytes are the 14 of the file header and the 40 of the info header. The fields not written
    // below stay zero, which for the compression field means plain pixels.
    std::string h(54, '\0');
    // BMP numbers are little-endian, so the low byte goes first: 20000 is 0x4E20 and is written 20
    // 4E 00 00. The caller keeps at + bytes within the 54.
    auto put = [&h](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return h;
}

TEST(PictureChooser, FilesTheReaderRefusesSayWhyAndStartNoGame) {
    struct Case {
        const char* name;
        std::string content;
        const char* refusal;  // the reason shown where the thumbnail would be
    };
    const Case cases[] = {
        {"faux.jpg", "Ceci n'est pas une image JPEG.", "JPEG : signature absente"},
        {"vide.bmp", "", "Fichier vide"},
        {"tronque.bmp", BmpHeader(64, 64), "BMP : fichier tronqué"},
        {"geant.bmp", BmpHeader(20000, 20000), "BMP : fichier tronqué"},
        {"immense.bmp", BmpHeader(2000000, 2), "Image trop grande"},
    };
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    for (const Case& c : cases) WriteFile(folder / c.name, c.content);
    ChooserGame s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.Pick("chat.bmp"));
        EXPECT_FALSE(s.chooser().Refused());
        const Bitmap* source = s.game.Pictures().SourcePicture.get();
        // The picture chosen before is read again, and left for the refused one.
        ASSERT_TRUE(s.chooser().SelectFile("chat.bmp"));
        s.chooser().FileListBox1Click();
        ASSERT_TRUE(s.chooser().HasPicture());
        s.window.messages.clear();
        ASSERT_TRUE(s.Pick(c.name));
        EXPECT_EQ(s.game.Pictures().SourcePicture.get(), source);
        EXPECT_FALSE(s.chooser().HasPicture());
        EXPECT_EQ(s.chooser().Refusal.rfind(c.refusal, 0), 0u) << s.chooser().Refusal;
        EXPECT_EQ(s.chooser().SizeText, "");
        EXPECT_TRUE(s.window.messages.empty());
        EXPECT_FALSE(s.chooser().ThumbVisible);
        EXPECT_EQ(s.chooser().Thumbnail, nullptr);
    }
}

// OK in the chooser on a refused file, before any game and during one: no game is made of it.
TEST(PictureChooser, ARefusedPictureStartsNoGame) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    WriteFile(folder / "faux.jpg", "Ceci n'est pas une image JPEG.");
    ChooserGame s;
    s.ChooserPicks("faux.jpg");
    s.window.onGameOptions = [] { return ModalResult::Ok; };
    s.game.Lecture1Click();
    EXPECT_EQ(s.game.Phase(), Phase::NoGame);
    EXPECT_EQ(s.game.Table().Pool, nullptr);

    s.NewGame("chat.bmp");
    ASSERT_EQ(s.game.Phase(), Phase::Playing);
    const TPool* pool = s.game.Table().Pool;
    s.ChooserPicks("faux.jpg");
    s.game.Lecture1Click();
    EXPECT_EQ(s.game.Phase(), Phase::Playing);
    EXPECT_EQ(s.game.Table().Pool, pool);
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 640);
}

// The game's picture selected again after a cancelled new game: the panel never shows the
// cancelled picture beside it, and the next showing reads the selected one.
TEST(PictureChooser, TheThumbnailAlwaysSpeaksOfTheSelectedFile) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    WritePicture(folder / "lion.bmp", 900, 1200);
    ChooserGame s;
    s.NewGame("chat.bmp");
    ASSERT_EQ(s.game.Phase(), Phase::Playing);
    s.ChooserPicks("lion.bmp");
    s.window.onGameOptions = [] { return ModalResult::Cancel; };
    s.game.Lecture1Click();
    ASSERT_EQ(s.game.Phase(), Phase::Playing);
    EXPECT_EQ(s.chooser().FileName(), folder / "chat.bmp");
    EXPECT_NE(s.chooser().SizeText, "Taille 900 x 1200");
    EXPECT_FALSE(s.chooser().ThumbVisible);
    // Shown again, the chooser reads the game's picture.
    s.chooser().FormActivate();
    EXPECT_EQ(s.chooser().SizeText, "Taille 640 x 480");
    EXPECT_TRUE(s.chooser().ThumbVisible);
    EXPECT_EQ(s.chooser().ThumbHeight, 102);
}

TEST(PictureChooser, UnreadableFileIsReportedToTheCaller) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 64, 48);
    ::mkdir((folder / "dossier.bmp").c_str(), 0755);
    ChooserGame s;
    ASSERT_TRUE(s.Pick("chat.bmp"));
    // Listed, then replaced by something that cannot be read.
    ::unlink((folder / "chat.bmp").c_str());
    // The name is still in the list and selected, so the failure comes only when the file is
    // opened. It reaches the caller as an exception, unlike a readable file that holds no picture.
    EXPECT_THROW(s.chooser().FileListBox1Click(), FileError);
    EXPECT_FALSE(s.chooser().ThumbVisible);
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 64);
    EXPECT_FALSE(s.chooser().SelectFile("dossier.bmp"));  // folders are not listed
}

TEST(PictureChooser, NothingSelectedLoadsNothing) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 64, 48);
    ChooserGame s;
    EXPECT_EQ(s.chooser().FileName(), "");
    s.chooser().FileListBox1Click();
    // 8 is the width of the picture the game has before any choice; chat.bmp would give 64.
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 8);
    EXPECT_FALSE(s.chooser().SelectFile("absent.bmp"));
    EXPECT_EQ(s.chooser().SelectedIndex, -1);
}

TEST(PictureChooser, FirstActivationLoadsTheSelectionOnce) {
    WorkFolder folder;
    WritePicture(folder / "a.bmp", 64, 48);
    WritePicture(folder / "b.bmp", 32, 24);
    ChooserGame s;
    ASSERT_TRUE(s.chooser().SelectFile("a.bmp"));
    s.chooser().FormActivate();
    Internals(s.game).UseChosenPicture();
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 64);
    ASSERT_TRUE(s.chooser().SelectFile("b.bmp"));
    s.chooser().FormActivate();
    // The second activation must not load b.bmp: after the hand-over of a.bmp the chooser holds
    // nothing, and it still holds nothing here.
    EXPECT_FALSE(s.chooser().HasPicture());
}

TEST(PictureChooser, MovingThroughDirectories) {
    WorkFolder folder;
    ::mkdir((folder / "vide").c_str(), 0755);
    ::mkdir((folder / "images").c_str(), 0755);
    // Written in reverse order of name, so that finding a.bmp first in the list below shows that
    // the list is sorted.
    WritePicture(folder / "images/b.jpg", 50, 40);
    WritePicture(folder / "images/a.bmp", 60, 30);
    WritePicture(folder / "chat.bmp", 640, 480);
    ChooserGame s;
    ASSERT_TRUE(s.Pick("chat.bmp"));
    const Bitmap* source = s.game.Pictures().SourcePicture.get();

    // A directory without pictures leaves the thumbnail, its text and the picture alone.
    ASSERT_TRUE(s.chooser().ChangeDirectory(folder / "vide"));
    EXPECT_EQ(s.chooser().Directory, folder / "vide");
    // The current directory follows the chooser, which is what the relative "../images" below
    // starts from.
    EXPECT_EQ(CurrentDirectory(), folder / "vide");
    EXPECT_TRUE(s.chooser().Files.empty());
    EXPECT_EQ(s.chooser().FileName(), "");
    EXPECT_EQ(s.game.Pictures().SourcePicture.get(), source);
    EXPECT_EQ(s.chooser().SizeText, "Taille 640 x 480");
    EXPECT_TRUE(s.chooser().ThumbVisible);

    // One with pictures selects and loads its first file; ".." is understood.
    ASSERT_TRUE(s.chooser().ChangeDirectory("../images"));
    EXPECT_EQ(s.chooser().Directory, folder / "images");
    EXPECT_EQ(s.chooser().Files, (std::vector<std::string>{"a.bmp", "b.jpg"}));
    EXPECT_EQ(s.chooser().FileName(), folder / "images/a.bmp");
    // Loading the first file only fills the chooser; the game's picture changes with this call.
    Internals(s.game).UseChosenPicture();
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 60);
    EXPECT_TRUE(s.window.messages.empty());

    // A directory that cannot be entered changes nothing.
    EXPECT_FALSE(s.chooser().ChangeDirectory(folder / "absent"));
    EXPECT_EQ(s.chooser().Directory, folder / "images");
    EXPECT_EQ(CurrentDirectory(), folder / "images");
    // The selection survives too, so a failed move leaves the player where he was.
    EXPECT_EQ(s.chooser().SelectedIndex, 0);

    // The settings file's start-up moves load nothing.
    ASSERT_TRUE(s.chooser().MoveTo(folder.path()));
    // The folder does hold chat.bmp, but unlike ChangeDirectory this move selects no first file.
    EXPECT_EQ(s.chooser().FileName(), "");
    EXPECT_FALSE(s.chooser().HasPicture());

    // A drive: the directory list goes to its root.
    s.chooser().ChangeDrive("/");
    EXPECT_EQ(s.chooser().Drive, "/");
    EXPECT_EQ(s.chooser().Directory, "/");
    EXPECT_TRUE(s.window.messages.empty());
}

TEST(PictureChooser, ThumbnailAveragesFineDetail) {
    // One-pixel red and blue columns, shrunk 640 -> 136: every thumbnail pixel mixes both,
    // where picking single pixels would show pure stripes.
    WorkFolder folder;
    Bitmap stripes(640, 480);
    for (int y = 0; y < stripes.Height(); ++y) {
        for (int x = 0; x < stripes.Width(); ++x) {
            // In a TColor red is the low byte and blue the third, so 0xFF0000 is pure blue. The
            // checks below take the two apart with the same layout.
            stripes.SetPixel(x, y, x % 2 == 0 ? clRed : TColor(0xFF0000));
        }
    }
    WriteFile(folder / "rayures.bmp", EncodeBmp24(stripes));
    ChooserGame s;
    ASSERT_TRUE(s.Pick("rayures.bmp"));
    const Bitmap& thumb = *s.chooser().Thumbnail;
    for (int y = 0; y < thumb.Height(); ++y) {
        for (int x = 0; x < thumb.Width(); ++x) {
            const TColor c = thumb.Pixel(x, y);
            // Each thumbnail pixel spans 640 / 136 = 4.7 columns, at least two of them of each
            // colour, so an average gives each about 2 / 4.7 * 255 = 108 or more, well over 0x40 =
            // 64. A single picked pixel would have 0 in one of the two.
            ASSERT_GT(c & 0xFF, 0x40u) << x << "," << y;
            ASSERT_GT((c >> 16) & 0xFF, 0x40u) << x << "," << y;
        }
    }
}

TEST(PictureChooser, LinkedFolderKeepsItsNameOnTheWayBackUp) {
    WorkFolder folder;
    ::mkdir((folder / "joueur").c_str(), 0755);
    ::mkdir((folder / "installe").c_str(), 0755);
    WritePicture(folder / "installe/a.bmp", 60, 30);
    ASSERT_EQ(::symlink((folder / "installe").c_str(), (folder / "joueur/Exemples").c_str()), 0);
    ChooserGame s;

    // The path is kept as it was asked for. Were the link resolved, Directory would end in
    // "installe", and the step up below would land in the work folder itself instead of "joueur".
    ASSERT_TRUE(s.chooser().ChangeDirectory(folder / "joueur/Exemples"));
    EXPECT_EQ(s.chooser().Directory, folder / "joueur/Exemples");
    EXPECT_EQ(s.chooser().Files, (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(s.chooser().FileName(), folder / "joueur/Exemples/a.bmp");

    // Up goes back to the folder holding the link, not to the link's target.
    ASSERT_TRUE(s.chooser().ChangeDirectory(".."));
    EXPECT_EQ(s.chooser().Directory, folder / "joueur");
    EXPECT_EQ(CurrentDirectory(), folder / "joueur");
}

// Reading in the background: a new selection abandons the read in progress, and only the last
// selection's picture is shown and kept.
TEST(PictureChooser, OnlyTheLastSelectionsReadIsShown) {
    WorkFolder folder;
    WritePicture(folder / "grande.jpg", 4000, 3000);
    WritePicture(folder / "petite.bmp", 90, 60);
    ChooserGame s;
    // The large file gives a read long enough to be overtaken. StartReading returns at once,
    // unlike FileListBox1Click, so the next selection can come while it runs.
    ASSERT_TRUE(s.chooser().SelectFile("grande.jpg"));
    s.chooser().StartReading();
    EXPECT_FALSE(s.chooser().ThumbVisible);  // nothing shown while the picture is read
    ASSERT_TRUE(s.chooser().SelectFile("petite.bmp"));
    s.chooser().StartReading();
    // Waits for the read in progress and shows its result. Had the abandoned read won, the text
    // would say 4000 x 3000.
    s.chooser().FinishReading();
    EXPECT_FALSE(s.chooser().Reading());
    EXPECT_TRUE(s.chooser().ThumbVisible);
    EXPECT_EQ(s.chooser().SizeText, "Taille 90 x 60");
    ASSERT_TRUE(s.chooser().HasPicture());
    EXPECT_EQ(s.chooser().HeldPicture()->Width(), 90);
    ASSERT_NE(s.chooser().LargeThumbnail, nullptr);
    EXPECT_EQ(s.chooser().LargeThumbnail->Width(), 90);  // never enlarged

    // Polling gives the result once the read has ended, and only once.
    ASSERT_TRUE(s.chooser().SelectFile("grande.jpg"));
    s.chooser().StartReading();
    while (!s.chooser().TakeReadResult()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The result was handed out by the call that ended the loop, so a caller that polls on a timer
    // handles each read a single time.
    EXPECT_FALSE(s.chooser().TakeReadResult());
    EXPECT_EQ(s.chooser().SizeText, "Taille 4000 x 3000");
    ASSERT_NE(s.chooser().LargeThumbnail, nullptr);
    // At 4000 x 3000 the width is the longer side, so it is the width that reaches the limit in
    // both thumbnails.
    EXPECT_EQ(s.chooser().LargeThumbnail->Width(), PictureChooser::kLargeThumbMax);
    EXPECT_EQ(s.chooser().Thumbnail->Width(), PictureChooser::kThumbMax);
    EXPECT_TRUE(s.window.messages.empty());
}

}  // namespace
}  // namespace morcel
