// Play without a pointer: the key bindings, the cursor's moves from piece to piece, lifting,
// moving, turning, dropping and putting back with keys, the click mode, the descriptions and
// announcements a screen reader is given, and the option's place in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/PieceCursor.h"
#include "game/PieceDescription.h"
#include "game/SavedGame.h"
#include "game/tests/GameInternals.h"
#include "game/tests/KeyPlayer.h"
#include "game/tests/PlayHelpers.h"

namespace morcel {
namespace {

Point At(const Game& g, int n) {
    return {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)};
}

void Press(Game& g, BoardKey key, KeyModifiers m = {}) {
    g.BoardKeyPressed(key, m);
}

KeyModifiers Shift() {
    return {true, false, false};
}
KeyModifiers Ctrl() {
    return {false, true, false};
}
KeyModifiers Alt() {
    return {false, false, true};
}

TEST(CursorBindings, EachKeyHasItsCommandAndTheArrowsPanWithNothingLifted) {
    struct Case {
        BoardKey key;
        KeyModifiers modifiers;
        bool lifted;
        CursorCommand command;
    };
    const Case cases[] = {
        {BoardKey::Tab, {}, false, CursorCommand::Next},
        {BoardKey::Tab, Shift(), false, CursorCommand::Previous},
        {BoardKey::Backtab, Shift(), false, CursorCommand::Previous},
        {BoardKey::Tab, Ctrl(), false, CursorCommand::NextEdge},
        {BoardKey::Home, {}, false, CursorCommand::Nearest},
        {BoardKey::Left, Alt(), false, CursorCommand::TowardLeft},
        {BoardKey::Right, Alt(), false, CursorCommand::TowardRight},
        {BoardKey::Up, Alt(), false, CursorCommand::TowardUp},
        {BoardKey::Down, Alt(), false, CursorCommand::TowardDown},
        // With nothing lifted a plain arrow is the view's.
        {BoardKey::Left, {}, false, CursorCommand::None},
        {BoardKey::Down, Shift(), false, CursorCommand::None},
        {BoardKey::Left, {}, true, CursorCommand::StepLeft},
        {BoardKey::Right, {}, true, CursorCommand::StepRight},
        {BoardKey::Up, {}, true, CursorCommand::StepUp},
        {BoardKey::Down, {}, true, CursorCommand::StepDown},
        {BoardKey::Left, Shift(), true, CursorCommand::CellLeft},
        {BoardKey::Down, Shift(), true, CursorCommand::CellDown},
        {BoardKey::Space, {}, false, CursorCommand::LiftOrDrop},
        {BoardKey::Enter, {}, true, CursorCommand::LiftOrDrop},
        {BoardKey::Space, Ctrl(), false, CursorCommand::ToggleSelect},
        {BoardKey::Turn, {}, false, CursorCommand::Turn},
        {BoardKey::Turn, {}, true, CursorCommand::Turn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorCommandFor(c.key, c.modifiers, c.lifted), c.command)
            << int(c.key) << " shift " << c.modifiers.shift << " ctrl " << c.modifiers.ctrl
            << " alt " << c.modifiers.alt << " lifted " << c.lifted;
}

// A dealt game of 48 pieces with every piece at home but loose, and pieces 1, 2 and 3 apart at
// known places left of the picture: 1 and 2 in a row, 3 below them.
class PieceCursorTest : public DealtGameTest {
  protected:
    void SetUp() override {
        DealtGameTest::SetUp();
        if (HasFatalFailure()) return;
        AllHome(f);
        // Every piece at home but placed, so that only the three below are loose.
        for (int n = 1; n <= g.Layout().PieceCount; ++n) SetPlaced(g, n, n > 3);
        PutPiece(g, 1, 20, 40);
        PutPiece(g, 2, 20 + 2 * FrameW(g, 1), 40);
        PutPiece(g, 3, 20, 40 + 3 * FrameH(g, 1));
    }

    int Focused() { return Internals(g).Cursor().Focused(); }
};

TEST_F(PieceCursorTest, TheCursorGoesFromLoosePieceToLoosePiece) {
    struct Case {
        BoardKey key;
        KeyModifiers modifiers;
        int focused;
    };
    // Reading order: 1 and 2 on the first row, 3 on a later one.
    const Case cases[] = {
        {BoardKey::Tab, {}, 1},      {BoardKey::Tab, {}, 2},      {BoardKey::Tab, {}, 3},
        {BoardKey::Tab, {}, 1},      {BoardKey::Backtab, {}, 3},  {BoardKey::Tab, Shift(), 2},
        {BoardKey::Left, Alt(), 1},  {BoardKey::Down, Alt(), 3},  {BoardKey::Up, Alt(), 1},
        {BoardKey::Right, Alt(), 2}, {BoardKey::Right, Alt(), 2},  // nothing further right
        {BoardKey::Tab, Ctrl(), 3},  {BoardKey::Tab, Ctrl(), 1},
    };
    for (const Case& c : cases) {
        Press(g, c.key, c.modifiers);
        EXPECT_EQ(Focused(), c.focused) << int(c.key);
        EXPECT_EQ(f.window.cursorArea, FrameRectOf(g, c.focused));
    }
    // Home: the loose piece nearest the view's centre.
    f.window.visibleTable = {0, 200, 400, 600};
    Press(g, BoardKey::Home);
    EXPECT_EQ(Focused(), 3);
    // A placed piece is no stop; a piece that becomes placed stays focused until the next key.
    SetPlaced(g, 1, true);
    Press(g, BoardKey::Tab);
    EXPECT_EQ(Focused(), 2);
    // A piece placed under the cursor is passed where it lies: Tab goes on from its place,
    // Shift+Tab back from it.
    SetPlaced(g, 1, false);
    SetPlaced(g, 2, true);
    Press(g, BoardKey::Tab);
    EXPECT_EQ(Focused(), 3);
    Press(g, BoardKey::Backtab);
    EXPECT_EQ(Focused(), 1);
    Press(g, BoardKey::Tab);
    SetPlaced(g, 3, true);
    Press(g, BoardKey::Backtab);
    EXPECT_EQ(Focused(), 1);
    // Moving the cursor changes nothing on the table and records nothing.
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 0u);
    EXPECT_FALSE(g.CurrentDrag().has_value());
}

TEST_F(PieceCursorTest, ALiftedPieceStepsByKeysAndEachMoveIsOneUndoStep) {
    g.Options().Form4.RotationItem = 1;
    const Point start = At(g, 1);
    const int cell = g.Layout().CellSize;
    struct Case {
        BoardKey key;
        KeyModifiers modifiers;
        Point moved;  // from the start
        bool lifted;
        std::size_t steps;
    };
    const Case cases[] = {
        {BoardKey::Tab, {}, {0, 0}, false, 0},
        {BoardKey::Space, {}, {0, 0}, true, 0},
        {BoardKey::Right, {}, {16, 0}, true, 0},
        {BoardKey::Down, {}, {16, 16}, true, 0},
        {BoardKey::Right, Shift(), {16 + cell, 16}, true, 0},
        {BoardKey::Up, {}, {16 + cell, 0}, true, 0},
        {BoardKey::Enter, {}, {16 + cell, 0}, false, 1},
        // Lifted and put back: nothing moved, nothing recorded.
        {BoardKey::Space, {}, {16 + cell, 0}, true, 1},
        {BoardKey::Left, Shift(), {16, 0}, true, 1},
    };
    for (const Case& c : cases) {
        Press(g, c.key, c.modifiers);
        EXPECT_EQ(At(g, 1), (Point{start.x + c.moved.x, start.y + c.moved.y})) << int(c.key);
        EXPECT_EQ(g.CurrentDrag().has_value(), c.lifted);
        EXPECT_EQ(Internals(g).UndoHistory().Steps(), c.steps);
    }
    g.EscapePressed();
    EXPECT_EQ(At(g, 1), (Point{start.x + 16 + cell, start.y}));
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 1u);
    EXPECT_FALSE(Internals(g).UndoHistory().CanRedo());

    // R turns the focused piece as a right click does: one step.
    Press(g, BoardKey::Turn);
    EXPECT_EQ(CellOf(g, 1).Rotation, 1);
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 2u);
    // Turned while lifted and put back: as it was, nothing recorded.
    Press(g, BoardKey::Space);
    Press(g, BoardKey::Turn);
    Press(g, BoardKey::Right);
    EXPECT_EQ(CellOf(g, 1).Rotation, 2);
    g.EscapePressed();
    EXPECT_EQ(CellOf(g, 1).Rotation, 1);
    EXPECT_EQ(At(g, 1), (Point{start.x + 16 + cell, start.y}));
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 2u);
    // Each move is one undo step.
    g.AnnulerClick();
    EXPECT_EQ(CellOf(g, 1).Rotation, 0);
    g.AnnulerClick();
    EXPECT_EQ(At(g, 1), start);
    // The outline follows the focused piece that the undo moved.
    EXPECT_EQ(f.window.cursorArea, FrameRectOf(g, 1));
    g.RetablirClick();
    EXPECT_EQ(f.window.cursorArea, FrameRectOf(g, 1));
    // Without rotation R does nothing.
    g.Options().Form4.RotationItem = 0;
    Press(g, BoardKey::Turn);
    EXPECT_EQ(CellOf(g, 1).Rotation, 0);
}

TEST_F(PieceCursorTest, CtrlSpaceSelectsAndTheSelectionIsLiftedWhole) {
    Press(g, BoardKey::Tab);
    Press(g, BoardKey::Space, Ctrl());
    Press(g, BoardKey::Tab);
    Press(g, BoardKey::Space, Ctrl());
    std::vector<int> selected = g.CurrentSelection().Pieces();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
    const Point one = At(g, 1), two = At(g, 2);
    Press(g, BoardKey::Space);
    Press(g, BoardKey::Down);
    Press(g, BoardKey::Space);
    EXPECT_EQ(At(g, 1), (Point{one.x, one.y + 16}));
    EXPECT_EQ(At(g, 2), (Point{two.x, two.y + 16}));
    // Again: out of the selection.
    Press(g, BoardKey::Space, Ctrl());
    EXPECT_EQ(g.CurrentSelection().Pieces(), (std::vector<int>{1}));
}

// The same displacement by the mouse on one game and by keys on another: the same snap, the
// same join, the same places, groups and history.
TEST(KeyboardDrop, SnapsAndJoinsAsAMouseDropDoes) {
    struct Case {
        const char* name;
        bool join;
        Point target;  // from the moved piece's home, or with joining from its place by piece 1
        bool placed;
    };
    const Case cases[] = {
        {"snaps home", false, {3, -2}, true},
        {"stays loose", false, {40, 30}, false},
        {"joins its neighbour", true, {3, -2}, false},
    };
    // The moved piece starts this many 16-pixel steps away from the target.
    constexpr Point kSteps{3, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One after the other: each deals from the same seed.
        std::unique_ptr<GameFixture> fixtures[2];
        for (auto& fx : fixtures) {
            fx = std::make_unique<GameFixture>();
            fx->Deal();
            AllHome(*fx);
            // Piece 1 alone at the left, the moved piece (below it) loose, every other placed.
            for (int n = 1; n <= fx->game.Layout().PieceCount; ++n)
                SetPlaced(fx->game, n, n != 1 && n != 1 + fx->game.Layout().Columns);
            PutPiece(fx->game, 1, 30, 60);
            PutPiece(fx->game, 1 + fx->game.Layout().Columns, 30, 400);
            if (c.join) fx->game.AssemblerClick();
            // The count as the status bar shows it at the start of a game.
            Internals(fx->game).CheckCompletion();
        }
        GameFixture& mouse = *fixtures[0];
        GameFixture& keys = *fixtures[1];
        const int moved = 1 + mouse.game.Layout().Columns;
        const Point home = HomeOf(mouse.game, moved), home1 = HomeOf(mouse.game, 1);
        const Point base = c.join ? Point{30 + home.x - home1.x, 60 + home.y - home1.y} : home;
        const Point target{base.x + c.target.x, base.y + c.target.y};
        const Point start{target.x + kSteps.x * 16, target.y + kSteps.y * 16};
        for (auto& fx : fixtures) PutPiece(fx->game, moved, start.x, start.y);

        ASSERT_TRUE(DragPieceTo(mouse.game, moved, target.x, target.y));

        Game& k = keys.game;
        for (int i = 0; i < 3 && Internals(k).Cursor().Focused() != moved; ++i)
            k.BoardKeyPressed(BoardKey::Tab, {});
        ASSERT_EQ(Internals(k).Cursor().Focused(), moved);
        k.BoardKeyPressed(BoardKey::Space, {});
        for (int i = 0; i < kSteps.x; ++i) k.BoardKeyPressed(BoardKey::Left, {});
        for (int i = 0; i < kSteps.y; ++i) k.BoardKeyPressed(BoardKey::Up, {});
        k.BoardKeyPressed(BoardKey::Space, {});

        EXPECT_EQ(IsPlaced(k, moved), c.placed);
        EXPECT_EQ(IsPlaced(mouse.game, moved), c.placed);
        EXPECT_EQ(Internals(k).Groups().Together(1, moved), c.join);
        EXPECT_EQ(Internals(mouse.game).Groups().Together(1, moved), c.join);
        for (int n : {1, moved}) EXPECT_EQ(At(k, n), At(mouse.game, n)) << n;
        EXPECT_EQ(Internals(k).UndoHistory().Steps(), 1u);
        EXPECT_EQ(Internals(mouse.game).UndoHistory().Steps(), 1u);
        EXPECT_EQ(keys.window.sounds, mouse.window.sounds);
        // What changed is told.
        const std::vector<std::string>& said = keys.window.announcements;
        ASSERT_FALSE(said.empty());
        if (c.placed) {
            EXPECT_EQ(said.back(), "Pièce posée : 47 / 48");
        }
        if (c.join) {
            EXPECT_EQ(said.back(), "Groupe de 2 pièces");
        }
        k.AnnulerClick();
        EXPECT_EQ(At(k, moved), start);
    }
}

TEST_F(PieceCursorTest, TheLiftedPlaceIsToldAsSharesOfTheTable) {
    PutPiece(g, 1, g.BoardWidth() * 4 / 10 - FrameW(g, 1) / 2,
             g.BoardHeight() * 7 / 10 - FrameH(g, 1) / 2);
    Press(g, BoardKey::Tab);
    while (Focused() != 1) Press(g, BoardKey::Tab);
    Press(g, BoardKey::Space);
    ASSERT_FALSE(f.window.announcements.empty());
    EXPECT_EQ(f.window.announcements.back(), "à 40 % de largeur, 70 % de hauteur");
}

TEST_F(PieceCursorTest, InClickModeAClickLiftsThePieceAndTheNextDropsIt) {
    g.Options().Form4.ClickToMove = true;
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p);
    const Point start = At(g, 1);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    g.PaintBox1MouseUp(MouseButton::Left, {}, p->x, p->y);
    ASSERT_TRUE(g.CurrentDrag().has_value());
    // The pointer moves without a button held; the piece follows, and its outline with it.
    g.PaintBox1MouseMove({}, p->x + 50, p->y + 30);
    EXPECT_EQ(At(g, 1), (Point{start.x + 50, start.y + 30}));
    EXPECT_EQ(f.window.cursorPiece, 1);
    EXPECT_EQ(f.window.cursorArea, FrameRectOf(g, 1));
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x + 60, p->y + 30);
    g.PaintBox1MouseUp(MouseButton::Left, {}, p->x + 60, p->y + 30);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(At(g, 1), (Point{start.x + 60, start.y + 30}));
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 1u);

    // A right click puts a lifted piece back; so does Escape.
    for (bool escape : {false, true}) {
        const auto q = GrabPoint(g, 1);
        const Point from = At(g, 1);
        g.PaintBox1MouseDown(MouseButton::Left, {}, q->x, q->y);
        g.PaintBox1MouseUp(MouseButton::Left, {}, q->x, q->y);
        g.PaintBox1MouseMove({}, q->x + 40, q->y);
        if (escape) {
            g.EscapePressed();
        } else {
            g.PaintBox1MouseDown(MouseButton::Right, {}, q->x + 40, q->y);
            g.PaintBox1MouseUp(MouseButton::Right, {}, q->x + 40, q->y);
        }
        EXPECT_FALSE(g.CurrentDrag().has_value());
        EXPECT_EQ(At(g, 1), from) << escape;
        EXPECT_EQ(Internals(g).UndoHistory().Steps(), 1u);
    }

    // A press and drag still drops where it is released.
    ASSERT_TRUE(DragPieceTo(g, 1, 30, 300));
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_EQ(At(g, 1), (Point{30, 300}));
}

TEST_F(PieceCursorTest, WithClickModeOffAClickInPlaceLiftsNothing) {
    // The keyboard's cursor goes away at a press of the mouse.
    Press(g, BoardKey::Tab);
    ASSERT_FALSE(f.window.cursorArea.IsEmpty());
    const auto p = GrabPoint(g, 1);
    ASSERT_TRUE(p);
    g.PaintBox1MouseDown(MouseButton::Left, {}, p->x, p->y);
    g.PaintBox1MouseUp(MouseButton::Left, {}, p->x, p->y);
    EXPECT_FALSE(g.CurrentDrag().has_value());
    EXPECT_TRUE(f.window.cursorArea.IsEmpty());
    EXPECT_EQ(Internals(g).Cursor().Focused(), 0);
}

TEST(PieceColours, PlainColoursHaveTheirNames) {
    struct Case {
        TColor colour;
        const char* name;
    };
    const Case cases[] = {
        {0x000000, "noir"},      {0xFFFFFF, "blanc"},      {0x808080, "gris"},
        {0x303030, "noir"},      {0x505050, "gris foncé"}, {0xC8C8C8, "gris clair"},
        {0xE02020, "rouge"},     {0xFF8000, "orange"},     {0xF0E000, "jaune"},
        {0x20B020, "vert"},      {0x005000, "vert foncé"}, {0x90EE90, "vert clair"},
        {0x2050E0, "bleu"},      {0x80C0FF, "bleu clair"}, {0x000080, "bleu foncé"},
        {0x8020C0, "violet"},    {0xFF60C0, "rose"},       {0x804020, "brun"},
        {0x20C0C0, "turquoise"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColourNameOf(c.colour), c.name) << std::hex << c.colour;
}

TEST(PieceColours, TheTwoColoursThatCoverMostOfTheShapeAreNamed) {
    // A 20 x 10 frame: light blue left, dark green right, black where the mask is white.
    Bitmap frame(20, 10), mask(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            frame.Row(y)[x] = x < 12 ? 0x80C0FF : 0x005000;
            mask.Row(y)[x] = 0x000000;
        }
    EXPECT_EQ(DominantColourNames(frame, mask, 20, 10),
              (std::vector<std::string>{"bleu clair", "vert foncé"}));
    // Outside the shape nothing counts: the green half transparent.
    for (int y = 0; y < 10; ++y)
        for (int x = 12; x < 20; ++x) mask.Row(y)[x] = 0xFFFFFF;
    EXPECT_EQ(DominantColourNames(frame, mask, 20, 10), (std::vector<std::string>{"bleu clair"}));
    // A small share is left out.
    for (int x = 0; x < 2; ++x) frame.Row(0)[x] = 0xE02020;
    EXPECT_EQ(DominantColourNames(frame, mask, 20, 10), (std::vector<std::string>{"bleu clair"}));
    Bitmap none(4, 4);
    Bitmap clear(4, 4);
    clear.GetCanvas().BrushColor = clWhite;
    clear.GetCanvas().FillRect(clear.Bounds());
    EXPECT_TRUE(DominantColourNames(none, clear, 4, 4).empty());
}

TEST(PieceColours, APieceCutFromAPictureOfKnownColoursIsDescribedByThem) {
    GameFixture f;
    auto picture = std::make_unique<Bitmap>(1600, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) picture->Row(y)[x] = x < 800 ? 0x80C0FF : 0x005000;
    f.LayOut(std::move(picture));
    Internals(f.game).DrawCutGrid(false);
    Internals(f.game).BuildPieces(false);
    Game& g = f.game;
    const int corner = 1, columns = g.Layout().Columns;
    const std::string first = Internals(g).Cursor().Describe(corner);
    EXPECT_EQ(first, "Pièce de coin, bleu clair");
    EXPECT_EQ(Internals(g).Cursor().Describe(columns + 2), "Pièce intérieure, bleu clair");
    EXPECT_EQ(Internals(g).Cursor().Describe(columns * 2), "Pièce de bord, vert foncé");
    // The home is never told: two pieces of the same kind and colours read the same.
    EXPECT_EQ(Internals(g).Cursor().Describe(columns + 3), "Pièce intérieure, bleu clair");
}

TEST(PieceDescriptions, KindTurnAndGroupAreTold) {
    struct Case {
        PieceTraits traits;
        const char* text;
    };
    const Case cases[] = {
        {{PieceKind::Edge, 0, false, false, 1, {"rouge"}, 4}, "Pièce de bord, rouge"},
        {{PieceKind::Inner, 0, true, false, 1, {}, 4}, "Pièce intérieure, à l'endroit"},
        {{PieceKind::Corner, 1, true, false, 1, {}, 4}, "Pièce de coin, un quart de tour"},
        {{PieceKind::Inner, 2, true, false, 1, {}, 4}, "Pièce intérieure, un demi-tour"},
        {{PieceKind::Inner, 3, true, false, 5, {"bleu clair", "vert foncé"}, 4},
         "Pièce intérieure, trois quarts de tour, bleu clair, vert foncé, dans un groupe de 5 "
         "pièces"},
        {{PieceKind::Edge, 0, false, true, 1, {}, 4}, "Pièce de bord, posée"},
        // Hexagons turn by sixths.
        {{PieceKind::Inner, 0, true, false, 1, {}, 6}, "Pièce intérieure, à l'endroit"},
        {{PieceKind::Inner, 1, true, false, 1, {}, 6}, "Pièce intérieure, un sixième de tour"},
        {{PieceKind::Inner, 2, true, false, 1, {}, 6}, "Pièce intérieure, un tiers de tour"},
        {{PieceKind::Inner, 3, true, false, 1, {}, 6}, "Pièce intérieure, un demi-tour"},
        {{PieceKind::Inner, 4, true, false, 1, {}, 6}, "Pièce intérieure, deux tiers de tour"},
        {{PieceKind::Edge, 5, true, false, 1, {}, 6}, "Pièce de bord, cinq sixièmes de tour"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribePiece(c.traits), c.text);
    struct Kind {
        int n;
        PieceKind kind;
    };
    // A grid of 4 columns and 3 rows.
    const Kind kinds[] = {{1, PieceKind::Corner},  {4, PieceKind::Corner}, {9, PieceKind::Corner},
                          {12, PieceKind::Corner}, {2, PieceKind::Edge},   {5, PieceKind::Edge},
                          {8, PieceKind::Edge},    {6, PieceKind::Inner},  {7, PieceKind::Inner}};
    for (const Kind& k : kinds) EXPECT_EQ(KindOfPiece(k.n, 4, 3), k.kind) << k.n;
}

// A whole game of 12 pieces played with key events alone, as a player who sees the table
// plays it: Tab to a piece, Space, arrows towards where it belongs, Space.
TEST(KeyboardGame, TwelvePiecesAreFinishedWithKeysAlone) {
    GameFixture f;
    f.game.Options().Form2.ChosenCount = 12;
    f.Deal(1600, 1200, kChosenCountItem);
    Game& g = f.game;
    ASSERT_EQ(g.Layout().PieceCount, 12);
    Internals(g).SetPhase(Phase::Playing);
    const int cell = g.Layout().CellSize;
    int keys = 0;
    auto key = [&](BoardKey k, KeyModifiers m = {}) {
        g.BoardKeyPressed(k, m);
        ++keys;
    };
    for (int round = 0; round < 12 && g.Phase() != Phase::Done; ++round) {
        key(BoardKey::Tab);
        const int n = Internals(g).Cursor().Focused();
        ASSERT_GT(n, 0);
        key(BoardKey::Space);
        ASSERT_TRUE(g.CurrentDrag().has_value());
        const Point home = HomeOf(g, n);
        for (int guard = 0; guard < 400; ++guard) {
            const auto steer = SteerTowards(At(g, n), home, cell);
            if (!steer) break;
            key(steer->key, steer->cell ? Shift() : KeyModifiers{});
        }
        key(BoardKey::Space);
        EXPECT_TRUE(IsPlaced(g, n)) << n;
    }
    EXPECT_EQ(g.Phase(), Phase::Done);
    // Nothing is left for the cursor: its outline goes.
    EXPECT_TRUE(f.window.cursorArea.IsEmpty());
    EXPECT_TRUE(f.window.congratulationShown);
    EXPECT_EQ(f.window.piecesText, "12 / 12 pièces");
    EXPECT_EQ(Internals(g).UndoHistory().Steps(), 12u);
    EXPECT_EQ(f.window.announcements.back(), "Pièce posée : 12 / 12");
    // Every placement is told, the first too.
    EXPECT_EQ(std::count_if(f.window.announcements.begin(), f.window.announcements.end(),
                            [](const std::string& a) { return a.rfind("Pièce posée", 0) == 0; }),
              12);
    EXPECT_GT(keys, 36);
}

TEST(ClickModeOption, IsStoredAfterTheTableColourAndOnlyWhenOn) {
    struct Case {
        const char* line;
        bool click;
        std::optional<std::uint32_t> colour;
    };
    const Case cases[] = {
        {"110111120", false, std::nullopt},          {"110111120000000------1", true, std::nullopt},
        {"110111120000000A0B0C01", true, 0xA0B0C0},  {"110111120000000A0B0C0", false, 0xA0B0C0},
        {"110111120000000A0B0C00", false, 0xA0B0C0},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string(kSavedGameHeader) + "\r\npicture.jpg\r\n" + c.line + "\r\n";
        const SavedGame game = SavedGame::Parse(text);
        ASSERT_TRUE(game.options) << c.line;
        EXPECT_EQ(game.options->ClickToMove, c.click) << c.line;
        EXPECT_EQ(game.options->TableColour, c.colour) << c.line;
        EXPECT_EQ(SavedGame::Parse(Format(game)), game) << c.line;
    }
    // Off, the line is written as a version without the option writes it.
    SavedGame plain =
        SavedGame::Parse(std::string(kSavedGameHeader) + "\r\np.jpg\r\n110111120\r\n");
    EXPECT_EQ(Format(plain).find("110111120\r\n") != std::string::npos, true);
    plain.options->ClickToMove = true;
    EXPECT_NE(Format(plain).find("110111120000000------1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace morcel
