// The new-game sequence: a whole game set up through both dialogs, the cancelled sequences,
// the resume offer of the settings file, and a new game started while pieces are moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/SavedGame.h"
#include "game/tests/ShellHelpers.h"

namespace morcel {
namespace {

const char* const kLayoutChanged =
    "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
    "précédent.";

TEST(NewGame, BothDialogsConfirmedDealAGame) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    ShellGame s;
    s.game.Options().Form4.RotationItem = 1;
    bool rotationBoxTicked = false;
    Phase phaseInForm2 = Phase::Closed;
    s.ChooserPicks("chat.bmp");
    s.window.onGameOptions = [&] {
        rotationBoxTicked = s.game.Options().Form2.RotatePieces;
        phaseInForm2 = s.game.Phase();
        return ModalResult::Ok;
    };
    s.game.FormActivate();

    const Game& g = s.game;
    EXPECT_TRUE(s.window.questions.empty());  // no settings file, no offer
    EXPECT_TRUE(s.window.messages.empty());
    EXPECT_FALSE(!Internals(g).SavedGameOffered());
    EXPECT_TRUE(rotationBoxTicked);
    EXPECT_EQ(phaseInForm2, Phase::Preview);
    ASSERT_NE(g.Pictures().SourcePicture, nullptr);
    EXPECT_EQ(g.Pictures().SourcePicture->Width(), 640);
    EXPECT_EQ(g.Pictures().SourcePicture->Height(), 480);
    EXPECT_TRUE(Internals(g).PictureLaidOut());
    EXPECT_TRUE(HasPieces(g.Phase()));
    ASSERT_NE(g.Table().Pool, nullptr);
    EXPECT_EQ(g.Table().Pool->Capacity, g.Layout().PieceCount);
    EXPECT_TRUE(HasPieces(g.Phase()));
    EXPECT_TRUE(s.window.timerEnabled);
    EXPECT_TRUE(s.window.timerEnabled);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::VoirImage).enabled);
    EXPECT_TRUE(Internals(g).Menu(MenuItem::Solution).enabled);
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Voir l'image");
    EXPECT_FALSE(s.window.previewVisible);
    EXPECT_EQ(g.Options().Form4.RotationItem, 1);
    EXPECT_EQ(Internals(g).StartTime(), s.clock.now);
    // Dealing left nothing of the cut grid behind and missed no piece.
    EXPECT_EQ(DifferenceFromRepaint(s.game), 0);
}

TEST(NewGame, ChronometerOffLeavesTheTimerOff) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 320, 240);
    ShellGame s;
    s.game.Options().Form4.Chronometer = false;
    s.NewGame("chat.bmp");
    EXPECT_TRUE(HasPieces(s.game.Phase()));
    EXPECT_FALSE(s.window.timerEnabled);
    EXPECT_FALSE(s.window.timerEnabled);
}

// What a game shows and would save, to compare before and after a cancelled attempt.
struct GameSnapshot {
    std::vector<int> state;  // by piece: position, turn, placed, then the stacking order
    std::vector<std::vector<int>> groups;
    std::vector<std::uint32_t> board;
    std::string settings;
    std::string piecesText;
    std::string timeText;
    Phase phase = Phase::Closed;
    BoardLayout layout;
    bool menus[kMenuItemCount] = {};

    explicit GameSnapshot(ShellGame& s) {
        Game& g = s.game;
        const TPool& pool = *g.Table().Pool;
        for (int n = 1; n <= pool.Capacity; ++n) {
            state.insert(state.end(), {pool.PositionX(n), pool.PositionY(n), CellOf(g, n).Rotation,
                                       int(IsPlaced(g, n))});
            groups.push_back(g.Table().Groups.Members(n));
        }
        for (const TSprite* sp = pool.First; sp; sp = sp->Next) state.push_back(sp->Index);
        const Bitmap& b = *g.Table().Board;
        board.assign(b.Bits(), b.Bits() + std::size_t(b.Width()) * std::size_t(b.Height()));
        g.WriteSettings();
        settings = ReadFileText(Internals(g).SettingsPath());
        piecesText = s.window.piecesText;
        s.game.Timer1Timer();
        timeText = s.window.timeText;
        phase = g.Phase();
        layout = g.Layout();
        for (int i = 0; i < kMenuItemCount; ++i) menus[i] = s.window.menuEnabled[i];
    }
};

// A game in progress, then "Nouvelle Image" abandoned in one of the two dialogs: the game goes
// on exactly as it was, and only a confirmed picture ends it.
TEST(NewGame, CancelledSequenceKeepsTheGame) {
    for (const bool inChooser : {true, false}) {
        SCOPED_TRACE(inChooser ? "chooser cancelled" : "game options cancelled");
        WorkFolder folder;
        WritePicture(folder / "chat.bmp", 640, 480);
        WritePicture(folder / "lion.bmp", 300, 500);
        ShellGame s;
        s.NewGame("chat.bmp");
        ASSERT_TRUE(HasPieces(s.game.Phase()));
        Game& g = s.game;
        g.RecommencerClick();  // the status bar shows the deal's count
        // Some play: a piece moved and turned, one placed, two joined.
        g.AssemblerClick();
        PoolOf(g).SetPosition(5, 40, 30);
        const Point home2 = HomeOf(g, 2);
        PoolOf(g).SetPosition(2, home2.x, home2.y);
        SetPlaced(g, 2, true);
        PoolOf(g).SetPosition(7, 300, 20);
        PoolOf(g).SetPosition(8, 300 + HomeOf(g, 8).x - HomeOf(g, 7).x,
                              20 + HomeOf(g, 8).y - HomeOf(g, 7).y);
        g.AssemblerClick();
        g.AssemblerClick();
        ASSERT_TRUE(g.Table().Groups.Together(7, 8));
        PoolOf(g).BringToTop(5, ++Internals(g).Table().TopLayer);
        g.PaintBox1Paint();
        g.Options().Form4.RotationItem = 1;
        const Rect r5 = FrameRectOf(g, 5);
        g.PaintBox1MouseDown(MouseButton::Right, {}, r5.left + r5.Width() / 2,
                             r5.top + r5.Height() / 2);
        ASSERT_EQ(CellOf(g, 5).Rotation, 1);
        s.clock.AdvanceSeconds(75);
        const std::uint64_t generation = g.Table().PoolGeneration;
        const TPool* pool = g.Table().Pool;
        const GameSnapshot before(s);

        if (inChooser) {
            s.ChooserPicks("lion.bmp", ModalResult::Cancel);
        } else {
            s.ChooserPicks("lion.bmp");
            s.window.onGameOptions = [&] {
                EXPECT_EQ(g.Phase(), Phase::Preview);
                Internals(g).SelectPieceSize(0);  // "Difficile", then Cancel
                g.Options().Form2.RotatePieces = true;
                return ModalResult::Cancel;
            };
        }
        g.Lecture1Click();

        EXPECT_EQ(g.Table().Pool, pool);
        EXPECT_EQ(g.Table().PoolGeneration, generation);
        EXPECT_TRUE(s.window.timerEnabled);
        EXPECT_FALSE(s.window.congratulationShown);
        const GameSnapshot after(s);
        EXPECT_EQ(after.phase, before.phase);
        EXPECT_EQ(after.layout, before.layout);
        EXPECT_EQ(after.state, before.state);
        EXPECT_EQ(after.groups, before.groups);
        EXPECT_TRUE(after.board == before.board);
        EXPECT_EQ(after.settings, before.settings);
        EXPECT_EQ(after.piecesText, before.piecesText);
        EXPECT_EQ(after.timeText, before.timeText);
        s.clock.AdvanceSeconds(10);
        g.Timer1Timer();
        EXPECT_EQ(s.window.timeText, " 1 mn 25 s.");  // the chronometer runs on
        for (int i = 0; i < kMenuItemCount; ++i) EXPECT_EQ(after.menus[i], before.menus[i]) << i;
        EXPECT_EQ(DifferenceFromRepaint(g), 0);

        // The same attempt confirmed ends the game and deals the new picture.
        s.NewGame("lion.bmp");
        EXPECT_GT(g.Table().PoolGeneration, generation);
        EXPECT_EQ(g.Pictures().SourcePicture->Width(), 300);
        EXPECT_EQ(g.Phase(), Phase::Playing);
        EXPECT_EQ(DifferenceFromRepaint(g), 0);
    }
}

// The window shrinks while the game options dialog shows another picture: the game given back
// keeps its table and every piece where it was, as at any resize.
TEST(NewGame, CancelAfterTheWindowShrankUnderTheDialogMovesNoPiece) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    WritePicture(folder / "lion.bmp", 300, 500);
    ShellGame s;
    s.NewGame("chat.bmp");
    Game& g = s.game;
    const BoardLayout layout = g.Layout();
    std::vector<Point> before;
    for (int n = 1; n <= PoolOf(g).Capacity; ++n)
        before.push_back({PoolOf(g).PositionX(n), PoolOf(g).PositionY(n)});
    const int tableWidth = g.Board()->Width(), tableHeight = g.Board()->Height();
    s.ChooserPicks("lion.bmp");
    s.window.onGameOptions = [&] {
        s.window.boardWidth = 700;
        s.window.boardHeight = 500;
        g.BoardResized();
        return ModalResult::Cancel;
    };
    g.Lecture1Click();
    EXPECT_EQ(g.Phase(), Phase::Playing);
    EXPECT_EQ(g.Layout(), layout);
    EXPECT_EQ(g.Board()->Width(), tableWidth);
    EXPECT_EQ(g.Board()->Height(), tableHeight);
    const TPool& pool = PoolOf(g);
    for (int n = 1; n <= pool.Capacity; ++n) {
        EXPECT_EQ(pool.PositionX(n), before[std::size_t(n - 1)].x) << n;
        EXPECT_EQ(pool.PositionY(n), before[std::size_t(n - 1)].y) << n;
    }
    EXPECT_EQ(DifferenceFromRepaint(g), 0);
}

// Without a game, an abandoned sequence leaves the board without pieces, as at start-up.
TEST(NewGame, CancelledSequenceWithoutGameLeavesNoGame) {
    for (const bool inChooser : {true, false}) {
        SCOPED_TRACE(inChooser ? "chooser cancelled" : "game options cancelled");
        WorkFolder folder;
        WritePicture(folder / "lion.bmp", 300, 500);
        ShellGame s;
        s.window.onChooser = [] { return ModalResult::Cancel; };
        s.game.FormActivate();
        if (inChooser) {
            s.ChooserPicks("lion.bmp", ModalResult::Cancel);
        } else {
            s.ChooserPicks("lion.bmp");
            s.window.onGameOptions = [&] {
                Internals(s.game).SelectPieceSize(0);
                s.game.Options().Form2.RotatePieces = true;
                return ModalResult::Cancel;
            };
        }
        s.game.Lecture1Click();

        const Game& g = s.game;
        EXPECT_EQ(g.Table().Pool, nullptr);
        EXPECT_EQ(g.Phase(), Phase::NoGame);
        EXPECT_FALSE(s.window.timerEnabled);
        EXPECT_EQ(g.Pictures().SourcePicture->Width(), inChooser ? 8 : 300);
        EXPECT_EQ(s.game.Form3().HasPicture(), inChooser);
        if (!inChooser) {
            EXPECT_EQ(g.Options().Form2.PieceSize, 0);
            EXPECT_EQ(g.Options().Form4.RotationItem,
                      1);  // the box's choice is copied back on Cancel too
        }
        s.game.RecommencerClick();
        s.game.SolutionClick();
        s.game.PaintBox1MouseDown(MouseButton::Left, {}, 500, 300);
        s.game.PaintBox1MouseUp(MouseButton::Left, {}, 500, 300);
        EXPECT_EQ(s.game.Table().Pool, nullptr);
        EXPECT_FALSE(s.game.Solving());
    }
}

TEST(NewGame, FirstSequenceCancelledKeepsTheStartPicture) {
    WorkFolder folder;
    ShellGame s;
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    EXPECT_FALSE(!Internals(s.game).SavedGameOffered());
    EXPECT_EQ(s.game.Phase(), Phase::NoGame);
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 8);
    EXPECT_FALSE(s.window.timerEnabled);
    EXPECT_FALSE(Internals(s.game).Menu(MenuItem::Solution).enabled);
}

// A first run that moves a piece and quits in the middle of a game of "chat.bmp"; the pieces'
// positions at the quit.
std::vector<Point> PlayAndQuit(const WorkFolder& folder, int boardWidth, int boardHeight) {
    WritePicture(folder / "chat.bmp", 640, 480);
    ShellGame s(boardWidth, boardHeight);
    s.NewGame("chat.bmp");
    std::vector<Point> at;
    if (s.game.Table().Pool == nullptr) {
        ADD_FAILURE() << "no game dealt";
        return at;
    }
    s.game.Table().Pool->SetPosition(1, 100, 90);
    // Two pieces placed: the resumed game counts them at once.
    for (int n = 2; n <= 3; ++n) {
        s.game.Table().Pool->SetPosition(n, HomeOf(s.game, n).x, HomeOf(s.game, n).y);
        SetPlaced(s.game, n, true);
    }
    for (int n = 1; n <= s.game.Table().Pool->Capacity; ++n)
        at.push_back({s.game.Table().Pool->PositionX(n), s.game.Table().Pool->PositionY(n)});
    s.clock.AdvanceSeconds(12 * 60 + 5);
    s.game.QuitterClick();
    EXPECT_TRUE(s.window.closed);
    return at;
}

TEST(NewGame, ResumeAnsweredYesContinuesTheSavedGame) {
    WorkFolder folder;
    const std::vector<Point> saved = PlayAndQuit(folder, 1016, 650);

    ShellGame s(1016, 650);
    int choosers = 0;
    s.window.onChooser = [&] {
        ++choosers;
        return ModalResult::Cancel;
    };
    s.window.answerYes = true;
    s.game.FormActivate();

    ASSERT_EQ(s.window.questions.size(), 1u);
    EXPECT_EQ(s.window.questions[0],
              "Voulez-vous continuer le jeu \"chat.bmp\" non terminé la dernière fois ?");
    EXPECT_TRUE(s.window.messages.empty());
    EXPECT_EQ(choosers, 0);
    EXPECT_FALSE(!Internals(s.game).SavedGameOffered());
    EXPECT_FALSE(Internals(s.game).Saved().has_value());
    EXPECT_TRUE(HasPieces(s.game.Phase()));
    ASSERT_NE(s.game.Table().Pool, nullptr);
    ASSERT_EQ(s.game.Table().Pool->Capacity, int(saved.size()));
    EXPECT_EQ(s.game.Pictures().SourcePicture->Width(), 640);
    EXPECT_TRUE(s.window.timerEnabled);
    EXPECT_EQ(Internals(s.game).ElapsedTimeText(), " 12 mn 5 s.");
    EXPECT_EQ(s.window.piecesText, "2 / " + std::to_string(saved.size()) + " pièces");
    for (int n = 1; n <= s.game.Table().Pool->Capacity; ++n) {
        EXPECT_EQ(IsPlaced(s.game, n), n == 2 || n == 3) << n;
        ASSERT_EQ(s.game.Table().Pool->PositionX(n), saved[std::size_t(n - 1)].x) << n;
        ASSERT_EQ(s.game.Table().Pool->PositionY(n), saved[std::size_t(n - 1)].y) << n;
    }
    EXPECT_EQ(DifferenceFromRepaint(s.game), 0);
}

TEST(NewGame, ResumeAnsweredNoShowsTheChooserAndIsNotOfferedAgain) {
    WorkFolder folder;
    PlayAndQuit(folder, 1016, 650);

    ShellGame s(1016, 650);
    int choosers = 0;
    s.window.onChooser = [&] {
        ++choosers;
        return ModalResult::Cancel;
    };
    s.window.answerYes = false;
    s.game.FormActivate();
    s.game.Lecture1Click();

    EXPECT_EQ(s.window.questions.size(), 1u);
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(s.game.Table().Pool, nullptr);
    EXPECT_FALSE(!Internals(s.game).SavedGameOffered());
}

SavedGame SavedFile(const WorkFolder& folder) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(folder / "Morcel.ini", 1 << 20);
    return SavedGame::Parse(std::string(bytes.begin(), bytes.end()));
}

// The game is saved on its table, not on the window: it continues under any window size and
// pixel ratio, every piece where it was, on a table at least as large as the saved one.
TEST(NewGame, ResumeUnderAnyWindowKeepsTheSavedTable) {
    struct Case {
        int width, height;
        double ratio;
        int screenWidth;
    };
    const Case cases[] = {{1016, 600, 1.0, 1280},  {700, 450, 1.0, 1280}, {1600, 1000, 1.0, 1280},
                          {2032, 1300, 2.0, 1280}, {1016, 650, 1.5, 700}, {500, 300, 1.25, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.ratio);
        WorkFolder folder;
        const std::vector<Point> saved = PlayAndQuit(folder, 1016, 650);
        const SavedGame file = SavedFile(folder);

        ShellGame s(c.width, c.height);
        s.window.devicePixelRatio = c.ratio;
        s.window.screenWidth = c.screenWidth;
        s.window.onChooser = [] { return ModalResult::Cancel; };
        s.window.answerYes = true;
        s.game.FormActivate();

        EXPECT_TRUE(s.window.messages.empty());
        ASSERT_NE(s.game.Table().Pool, nullptr);
        // The table as it was saved, whatever the window: a larger view shows it centred.
        EXPECT_EQ(s.game.Table().Board->Width(), 1016);
        EXPECT_EQ(s.game.Table().Board->Height(), 650);
        ASSERT_EQ(s.game.Table().Pool->Capacity, int(saved.size()));
        for (int n = 1; n <= s.game.Table().Pool->Capacity; ++n) {
            ASSERT_EQ(s.game.Table().Pool->PositionX(n), saved[std::size_t(n - 1)].x) << n;
            ASSERT_EQ(s.game.Table().Pool->PositionY(n), saved[std::size_t(n - 1)].y) << n;
        }
        EXPECT_EQ(DifferenceFromRepaint(s.game), 0);
        // Saved again at once, the file holds the same game.
        s.game.QuitterClick();
        SavedGame again = SavedFile(folder);
        again.elapsed = file.elapsed;
        EXPECT_EQ(again, file);
    }
}

// A picture that no longer gives the saved layout (another shape under the same name) cannot
// be continued.
TEST(NewGame, ResumeOfAChangedPictureIsRefused) {
    WorkFolder folder;
    PlayAndQuit(folder, 1016, 650);
    WritePicture(folder / "chat.bmp", 300, 600);

    ShellGame s(1016, 650);
    int choosers = 0;
    s.window.onChooser = [&] {
        ++choosers;
        return ModalResult::Cancel;
    };
    s.window.answerYes = true;
    s.game.FormActivate();

    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_EQ(s.window.messages[0], kLayoutChanged);
    EXPECT_EQ(choosers, 1);
    EXPECT_FALSE(Internals(s.game).Saved().has_value());
    EXPECT_FALSE(!Internals(s.game).SavedGameOffered());
    EXPECT_FALSE(Internals(s.game).PictureLaidOut());
    EXPECT_EQ(s.game.Table().Pool, nullptr);
}

// A new game chosen from the menu while the game moves pieces (the menu runs inside the loop's
// event processing) releases them; the loop stops without touching them.
TEST(NewGame, NewGameDuringSolutionOrGlideStopsIt) {
    for (const bool solution : {true, false}) {
        SCOPED_TRACE(solution ? "solution" : "glide");
        WorkFolder folder;
        WritePicture(folder / "chat.bmp", 640, 480);
        ShellGame s;
        s.NewGame("chat.bmp");
        ASSERT_NE(s.game.Table().Pool, nullptr);
        s.game.Options().Rules.SolutionSpeed = 0;
        int calls = 0;
        const std::uint64_t generation = s.game.Table().PoolGeneration;
        s.ChooserPicks("chat.bmp");
        s.window.onProcessMessages = [&] {
            if (++calls == 3) s.game.Lecture1Click();
        };
        if (solution) {
            s.game.SolutionClick();
        } else {
            Internals(s.game).AutoPlacePiece(1);
        }
        EXPECT_FALSE(s.game.Solving());
        EXPECT_FALSE((Internals(s.game).GlidingPiece() != 0));
        // The new game's pieces lie as dealt.
        ASSERT_NE(s.game.Table().Pool, nullptr);
        EXPECT_GT(s.game.Table().PoolGeneration, generation);
        for (int n = 1; n <= s.game.Table().Pool->Capacity; ++n) EXPECT_FALSE(IsPlaced(s.game, n));
        EXPECT_EQ(Internals(s.game).Menu(MenuItem::Solution).caption, "&Solution");
        EXPECT_TRUE(Internals(s.game).Menu(MenuItem::Quitter).enabled);
        EXPECT_EQ(Internals(s.game).AutoPlacedCount(), 0);
    }
}

}  // namespace
}  // namespace morcel

namespace morcel {
namespace {

// The pieces' detail of a game continued is the detail it had: the same scale, picture and
// shapes, read again from the picture file; the resumed game shows the whole table.
TEST(NewGame, AContinuedGameKeepsItsPiecesDetail) {
    WorkFolder folder;
    WritePicture(folder / "grand.bmp", 2400, 1800);
    const auto digest = [](const DetailSet& d) {
        std::uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        const Bitmap& picture = *d.Levels.front();
        mix(std::uint64_t(picture.Width()) << 32 | std::uint64_t(picture.Height()));
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) mix(picture.Row(y)[x]);
        for (const DetailShape& shape : d.Shapes)
            for (const std::uint8_t c : shape.cells) mix(c);
        return h;
    };
    double scale = 0;
    std::uint64_t kept = 0;
    {
        ShellGame s(1016, 650);
        s.window.onChooser = [] { return ModalResult::Cancel; };
        s.game.FormActivate();
        s.game.Options().Form2.PieceSize = kChosenCountItem;
        s.game.Options().Form2.ChosenCount = 2000;
        s.NewGame("grand.bmp");
        ASSERT_NE(s.game.Table().Detail, nullptr);
        scale = s.game.Table().Detail->Scale;
        EXPECT_GT(scale, 1.5);
        kept = digest(*s.game.Table().Detail);
        s.game.QuitterClick();
    }
    ShellGame s(700, 500);
    s.window.answerYes = true;
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    ASSERT_NE(s.game.Table().Pool, nullptr);
    ASSERT_NE(s.game.Table().Detail, nullptr);
    EXPECT_EQ(s.game.Table().Detail->Scale, scale);
    EXPECT_EQ(digest(*s.game.Table().Detail), kept);
    EXPECT_GT(s.window.wholeTableShown, 0);
}

// A game of a chosen count: the options line holds the fifth item and a line of its own the
// count, which a reader without it leaves out; the game continues under another window.
TEST(NewGame, AChosenCountGameIsSavedAndContinued) {
    WorkFolder folder;
    WritePicture(folder / "chat.bmp", 640, 480);
    std::vector<Point> at;
    BoardLayout layout;
    {
        ShellGame s(1016, 650);
        s.window.onChooser = [] { return ModalResult::Cancel; };
        s.game.FormActivate();
        s.game.Options().Form2.PieceSize = kChosenCountItem;
        s.game.Options().Form2.ChosenCount = 150;
        s.NewGame("chat.bmp");
        ASSERT_NE(s.game.Table().Pool, nullptr);
        layout = s.game.Layout();
        EXPECT_NEAR(layout.PieceCount, 150, 8);
        for (int n = 1; n <= layout.PieceCount; ++n)
            at.push_back({s.game.Table().Pool->PositionX(n), s.game.Table().Pool->PositionY(n)});
        s.game.QuitterClick();
    }
    const std::vector<std::uint8_t> bytes = ReadWholeFile(folder / "Morcel.ini", 1 << 20);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\r\n101011140\r\nNOMBRE;150;\r\nSCREEN;"), std::string::npos) << text;
    // Read as by a version that knows no chosen count: its line is a piece numbered 0.
    const SavedGame parsed = SavedGame::Parse(text);
    EXPECT_EQ(parsed.options->ChosenCount, 150);
    EXPECT_EQ(parsed.pieces.size(), std::size_t(layout.PieceCount));

    ShellGame s(700, 500);
    s.window.answerYes = true;
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    EXPECT_TRUE(s.window.messages.empty());
    ASSERT_NE(s.game.Table().Pool, nullptr);
    EXPECT_EQ(s.game.Layout(), layout);
    EXPECT_EQ(s.game.Options().Form2.ChosenCount, 150);
    for (int n = 1; n <= layout.PieceCount; ++n) {
        ASSERT_EQ(s.game.Table().Pool->PositionX(n), at[std::size_t(n - 1)].x) << n;
        ASSERT_EQ(s.game.Table().Pool->PositionY(n), at[std::size_t(n - 1)].y) << n;
    }
}

// The chooser reads a picture for the window's board; a chosen count whose picture is larger
// has it read again at that size rather than stretched up from the reduced copy.
TEST(NewGame, ALargerLayoutReadsThePictureAgain) {
    WorkFolder folder;
    WritePicture(folder / "grand.bmp", 2400, 1600);
    ShellGame s(1016, 650);
    s.window.onChooser = [] { return ModalResult::Cancel; };
    s.game.FormActivate();
    int reducedWidth = 0;
    s.window.onGameOptions = [&] {
        reducedWidth = s.game.Pictures().SourcePicture->Width();
        // The fifth item chosen in the dialog.
        s.game.Options().Form2.ChosenCount = 5000;
        s.game.Options().Form2.PieceSize = kChosenCountItem;
        s.game.RadioGroup1Click();
        return ModalResult::Ok;
    };
    s.ChooserPicks("grand.bmp");
    s.game.Lecture1Click();
    EXPECT_LT(reducedWidth, 2400);
    const Rect& rect = s.game.Layout().PictureRect;
    EXPECT_GT(rect.Width(), reducedWidth);
    EXPECT_GE(s.game.Pictures().SourcePicture->Width(), rect.Width());
    EXPECT_GE(s.game.Pictures().SourcePicture->Height(), rect.Height());
    EXPECT_EQ(s.game.Pictures().SourceWidth, 2400);
    EXPECT_TRUE(HasPieces(s.game.Phase()));
}

}  // namespace
}  // namespace morcel
