// The games in progress: a game left unfinished kept and continued as it was, a finished game
// leaving the list, damaged files, a picture gone, the bound of the list, and the window closed
// through its frame; names never shared, by two windows at once either, a game continued that
// keeps its one entry, an optional thumbnail, and a game that cannot be kept never lost silently.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <set>
#include <string>
#include <vector>

#include "game/tests/ShellHelpers.h"
#include "platform/PictureFile.h"
#include "platform/PngWriter.h"

namespace morcel {
namespace {

// Plays games against a work folder on disk and checks what the list of kept games reports and
// what continuing one brings back. A game is kept when another is started or continued in its
// place, or when its window closes; each has a .morcel file and can have a thumbnail beside it.
// The tests take the positions of all the pieces, numbered from 1, before the switch and compare
// them afterwards. That snapshot has to be a copy, since the pool it is read from belongs to the
// game in play.
std::vector<Point> PositionsOf(const Game& g) {
    std::vector<Point> out;
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        out.push_back({g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)});
    return out;
}

struct GamesShell : ShellGame {
    std::string folder;
    explicit GamesShell(const WorkFolder& work) : folder(work / "parties") {
        // The folder is set in the constructor, before a test can start a game, so that every game
        // the shell keeps goes into the test's own work folder.
        game.SetGamesFolder(folder);
    }
};

TEST(GamesInProgress, AGameLeftForAnotherIsKeptAndContinuedAsItWas) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    WritePicture(work / "lion.bmp", 300, 500);
    GamesShell s(work);
    s.NewGame("chat.bmp");
    Game& g = s.game;
    PoolOf(g).SetPosition(3, 100, 90);
    PoolOf(g).SetPosition(4, HomeOf(g, 4).x, HomeOf(g, 4).y);
    SetPlaced(g, 4, true);
    const std::vector<Point> chat = PositionsOf(g);
    const int chatPieces = g.Layout().PieceCount;
    s.clock.AdvanceSeconds(90);

    s.NewGame("lion.bmp");  // the chat game is kept
    std::vector<GameInProgress> list = g.Games().List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].readable);
    EXPECT_EQ(list[0].pictureName, "chat.bmp");
    EXPECT_TRUE(list[0].pictureFound);
    EXPECT_EQ(list[0].placed, 1);
    EXPECT_EQ(list[0].total, chatPieces);
    EXPECT_EQ(list[0].played, (SavedTime{0, 1, 30}));
    ASSERT_FALSE(list[0].thumbnailPath.empty());
    const auto thumbnail = LoadPictureFile(list[0].thumbnailPath);
    EXPECT_EQ(std::max(thumbnail->Width(), thumbnail->Height()), 160);
    EXPECT_FALSE(FileExists(work / "Morcel.ini"));  // only "Quitter" writes it

    s.clock.AdvanceSeconds(20);
    s.window.onGamesInProgress = [&] { return list[0].id; };
    g.PartiesClick();
    ASSERT_EQ(g.Phase(), Phase::Playing);
    EXPECT_EQ(g.Pictures().SourcePicture->Width(), 640);
    EXPECT_EQ(PositionsOf(g), chat);
    EXPECT_TRUE(IsPlaced(g, 4));
    EXPECT_EQ(Internals(g).ElapsedTimeText(), " 1 mn 30 s.");
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    // The lion game left for it is in the list in its turn, the newest first.
    list = g.Games().List();
    ASSERT_EQ(list.size(), 2u);

    // Finished, it leaves the list.
    g.Options().Rules.SolutionSpeed = 3;
    g.SolutionClick();
    ASSERT_EQ(g.Phase(), Phase::Done);
    list = g.Games().List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pictureName, "lion.bmp");
}

TEST(GamesInProgress, DamagedFilesAndGonePicturesAreListedAndNeverContinued) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    GamesShell s(work);
    s.NewGame("chat.bmp");
    s.game.FormClose();  // through the frame: no settings file, the game kept
    EXPECT_FALSE(FileExists(work / "Morcel.ini"));
    ASSERT_EQ(s.game.Games().List().size(), 1u);
    const std::string kept = s.game.Games().List()[0].id;

    // Three kinds of damage: foreign bytes, a file that breaks off after a few lines, and nothing
    // but zero bytes. The last is built with an explicit length because a plain literal would end
    // at its first zero.
    WriteFile(s.folder + "/partie-90.morcel", "\x89PNG not a game at all");
    WriteFile(s.folder + "/partie-91.morcel", "[MORCEL]\r\n/x/y.bmp\r\n101011120\r\n");
    WriteFile(s.folder + "/partie-92.morcel", std::string(3000, '\0'));
    ::unlink((work / "chat.bmp").c_str());

    std::vector<GameInProgress> list = s.game.Games().List();
    // The kept game and the three damaged files: an unreadable file is listed too, not skipped.
    ASSERT_EQ(list.size(), 4u);
    int unreadable = 0;
    for (const GameInProgress& g : list) {
        if (!g.readable) {
            ++unreadable;
            continue;
        }
        EXPECT_EQ(g.id, kept);
        EXPECT_EQ(g.pictureName, "chat.bmp");
        EXPECT_FALSE(g.pictureFound);
    }
    EXPECT_EQ(unreadable, 3);

    // A fresh shell has no pieces yet, so a pool that is still null afterwards shows that the
    // refused game was not even partly set up.
    ShellGame other;
    other.game.SetGamesFolder(s.folder);
    // One readable game whose picture is gone, two damaged files and an id with no file. Each must
    // give exactly one message, hence the clearing on every round.
    for (const std::string& id :
         {kept, std::string("partie-90"), std::string("partie-91"), std::string("nothing")}) {
        other.window.messages.clear();
        other.game.ContinueGameInProgress(id);
        EXPECT_EQ(other.window.messages.size(), 1u) << id;
        EXPECT_EQ(other.game.Table().Pool, nullptr);
    }
    other.game.RemoveGameInProgress("partie-90");
    EXPECT_EQ(other.game.Games().List().size(), 3u);
}

// A game whose picture changed since it was kept does not fit: the game in play comes back as
// it was.
TEST(GamesInProgress, AGameThatDoesNotFitGivesTheGameInPlayBack) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    WritePicture(work / "lion.bmp", 300, 500);
    std::string other;
    {
        // The block ends the first shell before the second one starts; only the id of the kept
        // game is carried over.
        GamesShell s(work);
        s.window.boardHeight = 600;
        s.game.BoardResized();
        s.NewGame("lion.bmp");
        s.game.FormClose();
        ASSERT_EQ(s.game.Games().List().size(), 1u);
        other = s.game.Games().List()[0].id;
    }
    WritePicture(work / "lion.bmp", 500, 300);  // another picture under the same name
    GamesShell s(work);
    s.NewGame("chat.bmp");
    Game& g = s.game;
    PoolOf(g).SetPosition(3, 100, 90);
    // The piece was moved by writing to the pool, not by a drag. Painting here brings the board
    // into line, so the comparison at the end measures only what the failed attempt left behind.
    g.PaintBox1Paint();
    const std::vector<Point> before = PositionsOf(g);
    // Kept as a pointer on purpose: the very same pool must be back in play, not one rebuilt with
    // equal contents.
    const TPool* pool = g.Table().Pool;
    const BoardLayout layout = g.Layout();
    s.clock.AdvanceSeconds(42);

    g.ContinueGameInProgress(other);
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_EQ(s.window.messages[0],
              "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
              "précédent.");
    EXPECT_EQ(g.Phase(), Phase::Playing);
    EXPECT_EQ(g.Table().Pool, pool);
    EXPECT_EQ(g.Layout(), layout);
    EXPECT_EQ(g.Pictures().SourcePicture->Width(), 640);
    EXPECT_EQ(PositionsOf(g), before);
    EXPECT_EQ(Internals(g).ElapsedTimeText(), " 42 s.");
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
    // The game in play was kept as well: both are listed.
    EXPECT_EQ(g.Games().List().size(), 2u);
}

TEST(GamesInProgress, PastTwoHundredTheOldestGoesWithItsThumbnail) {
    WorkFolder work;
    GamesInProgress games;
    games.SetFolder(work / "parties");
    SavedGame game;
    game.pictureFile = work / "chat.bmp";
    Bitmap board(40, 30);
    for (std::size_t i = 0; i < GamesInProgress::kMaxGames; ++i) {
        const std::string id = games.Keep("", game, &board);
        // Played one after the other, a second apart.
        const std::string path = work / ("parties/" + id + ".morcel");
        // Files written in quick succession could share a modification time and leave the oldest
        // undecided. The first gets 1000000 and the two hundredth 1000199; the one kept after the
        // loop has the current time and so is the newest.
        const utimbuf times{time_t(1000000 + i), time_t(1000000 + i)};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    // Checked while the list is just full, so that the thumbnail's absence later proves a removal
    // and not that it was never written.
    EXPECT_TRUE(FileExists(work / "parties/partie-1.png"));
    const std::string newest = games.Keep("", game, &board);
    EXPECT_EQ(newest, "partie-201");
    const std::vector<GameInProgress> list = games.List();
    EXPECT_EQ(list.size(), GamesInProgress::kMaxGames);
    EXPECT_EQ(list.front().id, newest);
    EXPECT_FALSE(FileExists(work / "parties/partie-1.morcel"));
    EXPECT_FALSE(FileExists(work / "parties/partie-1.png"));
    // The second oldest stays: one game in, one game out.
    EXPECT_TRUE(FileExists(work / "parties/partie-2.morcel"));
}

// A game of the folder as the list would keep it.
SavedGame SampleGame(const std::string& picture) {
    SavedGame game;
    game.pictureFile = picture;
    return game;
}

std::set<std::string> GameFiles(const std::string& folder) {
    const std::vector<std::string> names = ListFiles(folder, {GamesInProgress::kExtension});
    return {names.begin(), names.end()};
}

TEST(GamesInProgress, ANewGameTakesAFreeNameWhateverHoldsTheNextOne) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a dangling link",
         [](const std::string& p) { (void)::symlink("/nonexistent/x", p.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        GamesInProgress games;
        games.SetFolder(work / "parties");
        MakeFolders(games.Folder());
        const std::string taken = work / "parties/partie-1.morcel";
        c.make(taken);
        struct stat before {};
        ASSERT_EQ(::lstat(taken.c_str(), &before), 0);
        // Every later game too: none lands on the name taken.
        EXPECT_EQ(games.Keep("", SampleGame(work / "a.bmp"), nullptr), "partie-2");
        EXPECT_EQ(games.Keep("", SampleGame(work / "b.bmp"), nullptr), "partie-3");
        struct stat after {};
        ASSERT_EQ(::lstat(taken.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ReadFileText(work / "parties/partie-2.morcel"),
                  Format(SampleGame(work / "a.bmp")));
    }
}

TEST(GamesInProgress, NumbersPastTheLongestKeptNeverGiveOneNameTwice) {
    const char* const names[] = {"partie-1000000009", "partie-99999999999999999999999",
                                 "partie-9007199254740991", "partie-", "partie-12x"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WorkFolder work;
        GamesInProgress games;
        games.SetFolder(work / "parties");
        MakeFolders(games.Folder());
        WriteFile(work / ("parties/" + std::string(name) + ".morcel"),
                  Format(SampleGame("/x.bmp")));
        std::set<std::string> ids;
        for (int i = 0; i < 3; ++i) ids.insert(games.Keep("", SampleGame(work / "a.bmp"), nullptr));
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_EQ(GameFiles(games.Folder()).size(), 4u);
        // The stranger stays as it was.
        EXPECT_EQ(ReadFileText(work / ("parties/" + std::string(name) + ".morcel")),
                  Format(SampleGame("/x.bmp")));
    }
}

// Windows of the game closing at the same moment over the same folder: each keeps its own game.
TEST(GamesInProgress, WindowsKeepingAtOnceNeverReplaceEachOthersGame) {
    WorkFolder work;
    const std::string folder = work / "parties";
    MakeFolders(folder);
    constexpr int kWindows = 8;
    for (int round = 0; round < 3; ++round) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int w = 0; w < kWindows; ++w) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char start = 0;
                // All of them wait for the same moment, then keep a game each.
                if (::read(go[0], &start, 1) != 1) ::_exit(2);
                GamesInProgress games;
                games.SetFolder(folder);
                try {
                    games.Keep("", SampleGame("/w" + std::to_string(round * 100 + w) + ".bmp"),
                               nullptr);
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        // One byte each, at once: they all start together.
        const std::string start(kWindows, 'g');
        EXPECT_EQ(::write(go[1], start.data(), start.size()), ssize_t(start.size()));
        ::close(go[1]);
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    GamesInProgress games;
    games.SetFolder(folder);
    std::set<std::string> pictures;
    for (const GameInProgress& g : games.List())
        pictures.insert(
            SavedGame::Parse(ReadFileText(folder + "/" + g.id + ".morcel")).pictureFile);
    EXPECT_EQ(pictures.size(), std::size_t(3 * kWindows));
}

// The thumbnail cannot be written (here its name is a folder's, as a full disk would refuse
// it): the game is kept all the same, and kept again under its one name.
TEST(GamesInProgress, AThumbnailThatCannotBeWrittenLosesNothing) {
    WorkFolder work;
    GamesInProgress games;
    games.SetFolder(work / "parties");
    MakeFolders(games.Folder());
    ::mkdir((work / "parties/partie-1.png").c_str(), 0755);
    Bitmap board(40, 30);
    const std::string id = games.Keep("", SampleGame(work / "a.bmp"), &board);
    EXPECT_EQ(id, "partie-1");
    EXPECT_EQ(games.Keep(id, SampleGame(work / "a.bmp"), &board), id);
    EXPECT_EQ(GameFiles(games.Folder()), std::set<std::string>{"partie-1.morcel"});
}

TEST(GamesInProgress, ThumbnailsAreReadWithinTheirBounds) {
    WorkFolder work;
    const auto small = MakeTestPicture(160, 120);
    WriteFile(work / "small.png", EncodePng(*small));
    // A name that is no UTF-8 is read by its bytes.
    WriteFile(work / "\xE9t\xE9.png", EncodePng(*small));
    WriteFile(work / "large.png", EncodePng(Bitmap(600, 400)));
    WriteFile(work / "text.png", "not a picture");
    for (const char* name : {"small.png", "\xE9t\xE9.png"}) {
        const auto thumbnail = GamesInProgress::ReadThumbnail(work / name);
        ASSERT_NE(thumbnail, nullptr) << name;
        EXPECT_EQ(thumbnail->Width(), 160);
        EXPECT_EQ(thumbnail->Height(), 120);
        // Pixel for pixel the picture written.
        EXPECT_TRUE(std::equal(thumbnail->Bits(), thumbnail->Bits() + 160 * 120, small->Bits()));
    }
    EXPECT_EQ(GamesInProgress::ReadThumbnail(work / "large.png"), nullptr);
    EXPECT_EQ(GamesInProgress::ReadThumbnail(work / "text.png"), nullptr);
    EXPECT_EQ(GamesInProgress::ReadThumbnail(work / "absent.png"), nullptr);
    EXPECT_EQ(GamesInProgress::ReadThumbnail(""), nullptr);
}

// A game continued from the settings file, session after session, keeps its one entry.
TEST(GamesInProgress, AGameContinuedSessionAfterSessionKeepsItsOneEntry) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    for (int session = 0; session < 4; ++session) {
        SCOPED_TRACE(session);
        GamesShell s(work);
        if (session == 0) {
            s.NewGame("chat.bmp");
        } else {
            s.window.answerYes = true;  // "Voulez-vous continuer le jeu..."
            s.game.Lecture1Click();
            ASSERT_EQ(s.game.Phase(), Phase::Playing);
        }
        PoolOf(s.game).SetPosition(2, 50 + 10 * session, 60);
        s.game.QuitterClick();
        ASSERT_TRUE(s.window.closed);
        EXPECT_TRUE(s.game.FormClose());
        const std::vector<GameInProgress> list = s.game.Games().List();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].id, "partie-1");
        EXPECT_EQ(s.game.Games().Read("partie-1")->pieces[1].x, 50 + 10 * session);
    }
}

// The games folder cannot be written (its place is a file's): closing says why and closes only
// when the player says so; a new picture says the game will not be kept before it goes.
TEST(GamesInProgress, AGameThatCannotBeKeptIsNeverLostWithoutAWord) {
    WorkFolder work;
    WritePicture(work / "chat.bmp", 640, 480);
    WritePicture(work / "lion.bmp", 300, 500);
    WriteFile(work / "parties", "a file where the folder would be");
    GamesShell s(work);
    s.NewGame("chat.bmp");
    const TPool* pool = s.game.Table().Pool;

    s.window.answerYes = false;
    EXPECT_FALSE(s.game.FormClose());
    ASSERT_EQ(s.window.questions.size(), 1u);
    EXPECT_NE(s.window.questions[0].find(work / "parties"), std::string::npos)
        << s.window.questions[0];
    EXPECT_NE(s.window.questions[0].find("Fermer quand même ?"), std::string::npos);
    EXPECT_EQ(s.game.Phase(), Phase::Playing);
    EXPECT_EQ(s.game.Table().Pool, pool);

    // Another picture: told before the options dialog, and Cancel gives the game back.
    s.window.messages.clear();
    s.ChooserPicks("lion.bmp");
    s.window.onGameOptions = [&] {
        EXPECT_EQ(s.window.messages.size(), 1u);
        return ModalResult::Cancel;
    };
    s.game.Lecture1Click();
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_NE(s.window.messages[0].find("ne pourra pas être gardée"), std::string::npos);
    EXPECT_NE(s.window.messages[0].find("« Annuler » vous la rend"), std::string::npos);
    EXPECT_EQ(s.game.Phase(), Phase::Playing);
    EXPECT_EQ(s.game.Table().Pool, pool);

    s.window.answerYes = true;
    EXPECT_TRUE(s.game.FormClose());
}

}  // namespace
}  // namespace morcel
