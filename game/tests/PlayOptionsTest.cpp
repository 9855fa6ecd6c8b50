// The options command: Cancel gives every control back, OK applies the choices, and a changed
// rotation choice turns or straightens the loose pieces.
#include <gtest/gtest.h>

#include <memory>

#include "game/tests/GameFixture.h"
#include "sprites/Sprite.h"

namespace morcel {
namespace {

// Reads the turn stored in the sprite. The piece table keeps its own Rotation, so the tests below
// compare the two: what is drawn must agree with what the game records.
int TurnOf(const Game& g, int n) {
    return g.Table().Pool->Sprite(n)->QuarterTurns;
}

TEST(Options, CancelGivesEveryControlAndVariableBack) {
    GameFixture f;
    f.Deal(800, 600);
    Game& g = f.game;
    // The preview starts out shown with its "hide" caption, so a Cancel that merely reset things
    // to the hidden state would fail the checks below.
    Internals(g).SetMenuCaption(MenuItem::VoirImage, "&Cacher l'image");
    Internals(g).SetPreviewVisible(true);
    // Copies, not references: the callback writes straight into the live options, so the old
    // values have to be held apart to compare with.
    const PlayOptions before = g.Options().Form4;
    const auto pieces = std::make_unique<PieceTable>(Internals(g).Table().Pieces);
    const auto menus = Internals(g).Menus();
    const Rect preview = Internals(g).PreviewBounds();

    // Plays the part of the dialog: OptionsClick runs it, and by the time it returns Cancel the
    // live options are already overwritten.
    f.window.onOptions = [&] {
        PlayOptions& o = g.Options().Form4;
        o.PictureDisplay = 2;
        o.MagneticGrid = 1;
        o.Speed = 3;
        o.RotationItem = 1;
        o.AutoPlace = false;
        o.AutoSolution = false;
        o.Chronometer = false;
        o.EdgesFirst = false;
        return ModalResult::Cancel;
    };
    // The clock runs before the dialog opens while the callback switches Chronometer off, so a
    // timer still enabled afterwards shows that the cancelled choice never reached it.
    Internals(g).SetTimerEnabled(true);
    g.OptionsClick();

    EXPECT_EQ(g.Options().Form4, before);
    // Rules holds values derived from the choices. A magnetic grid of 1 gives 4, as the cases of
    // the next test show, so 12 means it was not applied.
    EXPECT_EQ(g.Options().Rules.SnapDistance, 12);
    EXPECT_EQ(g.Options().Rules.SolutionSpeed, 1);
    EXPECT_TRUE(g.Options().Rules.AutoPlaceAllowed);
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_TRUE(f.window.previewVisible);
    EXPECT_EQ(Internals(g).PreviewBounds(), preview);
    for (int i = 0; i < kMenuItemCount; ++i) {
        EXPECT_EQ(Internals(g).Menus()[i].enabled, menus[i].enabled) << i;
        EXPECT_EQ(Internals(g).Menus()[i].caption, menus[i].caption) << i;
    }
    // Covers the whole table, because the cancelled choices included switching rotation on, which
    // would otherwise turn loose pieces.
    EXPECT_TRUE(Internals(g).Table().Pieces == *pieces);
}

TEST(Options, OkSetsTheGameVariablesAndMenus) {
    // Only the snap distance and the picture command need an expected value of their own; the
    // other results are compared directly with the chosen options.
    struct Case {
        PlayOptions chosen;
        int snap;
        bool picture;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, true, true, true, true}, 12, true},
        {{1, 1, 2, 0, false, true, false, true}, 4, true},
        {{2, 1, 3, 0, true, false, true, false}, 4, false},
    };
    for (const Case& c : cases) {
        // A new game for each case, so no choice carries over. No pieces are dealt: the rules and
        // menus must follow the options even then.
        GameFixture f;
        Game& g = f.game;
        Internals(g).DisableGameMenus(true);
        f.window.onOptions = [&] {
            g.Options().Form4 = c.chosen;
            return ModalResult::Ok;
        };
        g.OptionsClick();
        EXPECT_EQ(g.Options().Form4, c.chosen);
        EXPECT_EQ(g.Options().Rules.SnapDistance, c.snap);
        EXPECT_EQ(g.Options().Rules.SolutionSpeed, c.chosen.Speed);
        EXPECT_EQ(g.Options().Rules.AutoPlaceAllowed, c.chosen.AutoPlace);
        EXPECT_EQ(Internals(g).Menu(MenuItem::Solution).enabled, c.chosen.AutoSolution);
        EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).enabled, c.picture);
        EXPECT_EQ(f.window.menuEnabled[int(MenuItem::VoirImage)], c.picture);
        EXPECT_EQ(f.window.timerEnabled, c.chosen.Chronometer);
        EXPECT_EQ(f.window.timerEnabled, c.chosen.Chronometer);
    }
}

TEST(Options, ShownPreviewFollowsTheDisplayChoice) {
    GameFixture f;
    f.Deal(800, 600);
    Game& g = f.game;
    g.Form3().ThumbWidth = 136;
    g.Form3().ThumbHeight = 102;
    g.Options().Form4.PictureDisplay = 0;
    g.VoirImageClick();
    ASSERT_TRUE(f.window.previewVisible);
    ASSERT_FALSE(g.PreviewStretched());

    // The callback captures this by reference, so one callback serves all the clicks; set it
    // before each OptionsClick.
    int display = 1;
    f.window.onOptions = [&] {
        g.Options().Form4.PictureDisplay = display;
        return ModalResult::Ok;
    };
    g.OptionsClick();
    EXPECT_TRUE(f.window.previewVisible);
    EXPECT_EQ(f.window.previewLeft, 2);
    // The thumbnail width of 136 set above plus 4.
    EXPECT_EQ(f.window.previewWidth, 140);

    display = 0;
    g.OptionsClick();
    // Choice 0 moves the preview that is already open over the picture's place, one pixel to the
    // left of it, without another VoirImage command.
    EXPECT_EQ(f.window.previewLeft, g.Layout().PictureLeft - 1);

    display = 2;
    g.OptionsClick();
    EXPECT_FALSE(f.window.previewVisible);
    EXPECT_FALSE(f.window.previewVisible);
    EXPECT_FALSE(Internals(g).Menu(MenuItem::VoirImage).enabled);
    // The caption has to go back to "show" along with the hiding; otherwise the menu would offer
    // to hide a preview that is gone.
    EXPECT_EQ(Internals(g).Menu(MenuItem::VoirImage).caption, "&Voir l'image");

    // Allowed again: the first command shows the preview.
    display = 1;
    g.OptionsClick();
    // Allowing the preview again does not reopen it; that takes the command itself.
    EXPECT_FALSE(f.window.previewVisible);
    g.VoirImageClick();
    EXPECT_TRUE(f.window.previewVisible);
}

TEST(Options, RotationSwitchedOnTurnsEveryLoosePiece) {
    GameFixture f;
    f.Deal(800, 600);
    Game& g = f.game;
    const int count = g.Table().Pool->Capacity;
    // Marks pieces 1, 4, 7 and so on as placed without moving them, so only the flag can keep them
    // from being turned.
    for (int n = 1; n <= count; n += 3) SetPlaced(g, n, true);  // placed
    f.window.onOptions = [&] {
        g.Options().Form4.RotationItem = 1;
        return ModalResult::Ok;
    };
    // Drops what dealing may have logged, leaving the progress of the turning pass alone.
    f.window.progressLog.clear();
    g.OptionsClick();

    int turned = 0;
    for (int n = 1; n <= count; ++n) {
        const PieceCell& cell = CellOf(g, n);
        if (IsPlaced(g, n)) {
            EXPECT_EQ(cell.Rotation, 0) << n;
            EXPECT_EQ(cell.StartRotation, 0) << n;
            EXPECT_EQ(TurnOf(g, n), 0) << n;
        } else {
            // Switching rotation on counts as a new deal of turns: the starting turn is recorded
            // together with the current one.
            EXPECT_EQ(cell.StartRotation, cell.Rotation) << n;
            EXPECT_EQ(TurnOf(g, n), cell.Rotation) << n;
            // A loose piece may also come out with turn 0, so the test asks only that some piece
            // was turned.
            if (cell.Rotation != 0) ++turned;
        }
    }
    EXPECT_GT(turned, 0);
    // The range covers the placed pieces too, although they are not turned, and the bar ends back
    // at 0.
    EXPECT_EQ(f.window.progressMax, count);
    ASSERT_FALSE(f.window.progressLog.empty());
    EXPECT_EQ(f.window.progressLog.back(), 0);
    EXPECT_EQ(DraggedPiece(g), 0);
}

TEST(Options, RotationSwitchedOffStraightensButKeepsTheDealtTurns) {
    GameFixture f;
    // Must be set before Deal, so that the pieces are turned by the deal itself.
    f.game.Options().Form4.RotationItem = 1;
    f.Deal(800, 600);
    Game& g = f.game;
    const int count = g.Table().Pool->Capacity;
    std::vector<int> dealt;
    for (int n = 1; n <= count; ++n) dealt.push_back(CellOf(g, n).StartRotation);
    f.window.onOptions = [&] {
        g.Options().Form4.RotationItem = 0;
        return ModalResult::Ok;
    };
    g.OptionsClick();
    int turnedAtDeal = 0;
    for (int n = 1; n <= count; ++n) {
        EXPECT_EQ(CellOf(g, n).Rotation, 0) << n;
        EXPECT_EQ(TurnOf(g, n), 0) << n;
        // Pieces are numbered from 1 and the vector from 0. Only the current turn is cleared;
        // StartRotation keeps what was dealt.
        EXPECT_EQ(CellOf(g, n).StartRotation, dealt[std::size_t(n - 1)]) << n;
        if (dealt[std::size_t(n - 1)] != 0) ++turnedAtDeal;
    }
    // Without at least one turned piece the loop above would pass without having straightened
    // anything.
    EXPECT_GT(turnedAtDeal, 0);
}

TEST(Options, RotationChangedWithoutPiecesTouchesNothing) {
    // Two states without a pool: no picture at all, and a picture that is laid out but not cut
    // into dealt pieces.
    for (const bool laidOut : {false, true}) {
        GameFixture f;
        Game& g = f.game;
        if (laidOut) f.LayOut(MakeTestPicture(800, 600));  // a picture, but no pieces dealt
        const auto pieces = std::make_unique<PieceTable>(Internals(g).Table().Pieces);
        f.window.onOptions = [&] {
            g.Options().Form4.RotationItem = 1;
            return ModalResult::Ok;
        };
        g.OptionsClick();
        // The choice itself is still kept, although there is nothing to turn yet.
        EXPECT_EQ(g.Options().Form4.RotationItem, 1);
        EXPECT_EQ(g.Table().Pool, nullptr);
        EXPECT_TRUE(Internals(g).Table().Pieces == *pieces);
    }
}

}  // namespace
}  // namespace morcel
