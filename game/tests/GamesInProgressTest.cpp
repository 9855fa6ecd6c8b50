// The games in progress: a game left unfinished kept and continued as it was, a finished game
// leaving the list, damaged files, a picture gone, the bound of the list, and the window closed
// through its frame.
#include <gtest/gtest.h>
#include <utime.h>

#include <string>
#include <vector>

#include "game/tests/ShellHelpers.h"
#include "platform/PictureFile.h"

namespace morcel {
namespace {

std::vector<Point> PositionsOf(const Game& g) {
    std::vector<Point> out;
    for (int n = 1; n <= g.Table().Pool->Capacity; ++n)
        out.push_back({g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)});
    return out;
}

struct GamesShell : ShellGame {
    std::string folder;
    explicit GamesShell(const WorkFolder& work) : folder(work / "parties") {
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
    g.Rules().SolutionSpeed = 3;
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

    WriteFile(s.folder + "/partie-90.morcel", "\x89PNG not a game at all");
    WriteFile(s.folder + "/partie-91.morcel", "[MORCEL]\r\n/x/y.bmp\r\n101011120\r\n");
    WriteFile(s.folder + "/partie-92.morcel", std::string(3000, '\0'));
    ::unlink((work / "chat.bmp").c_str());

    std::vector<GameInProgress> list = s.game.Games().List();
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

    ShellGame other;
    other.game.SetGamesFolder(s.folder);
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
    g.PaintBox1Paint();
    const std::vector<Point> before = PositionsOf(g);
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
        const utimbuf times{time_t(1000000 + i), time_t(1000000 + i)};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    EXPECT_TRUE(FileExists(work / "parties/partie-1.png"));
    const std::string newest = games.Keep("", game, &board);
    EXPECT_EQ(newest, "partie-201");
    const std::vector<GameInProgress> list = games.List();
    EXPECT_EQ(list.size(), GamesInProgress::kMaxGames);
    EXPECT_EQ(list.front().id, newest);
    EXPECT_FALSE(FileExists(work / "parties/partie-1.morcel"));
    EXPECT_FALSE(FileExists(work / "parties/partie-1.png"));
    EXPECT_TRUE(FileExists(work / "parties/partie-2.morcel"));
}

}  // namespace
}  // namespace morcel
