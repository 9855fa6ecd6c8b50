// A game with a fake window, its board, album and pictures made as the main window makes them,
// and helpers to lay out a picture and deal its pieces.
#pragma once

#include <memory>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/tests/FakeWindow.h"
#include "game/tests/GameInternals.h"
#include "sprites/Random.h"

namespace morcel {

// A w x h picture of smooth colours, never pure black.
inline std::unique_ptr<Bitmap> MakeTestPicture(int w, int h) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = b->Row(y);
        for (int x = 0; x < w; ++x) {
            const int r = 40 + (x * 200) / (w > 1 ? w : 1);
            const int g = 40 + (y * 200) / (h > 1 ? h : 1);
            const int bl = 40 + ((x + y) * 7) % 200;
            row[x] = std::uint32_t((r << 16) | (g << 8) | bl);
        }
    }
    return b;
}

// How many board pixels differ from what a full board paint shows: 0 when the board holds
// exactly what a repaint would draw.
inline int DifferenceFromRepaint(Game& g) {
    Bitmap shown(g.Table().Board->Width(), g.Table().Board->Height());
    shown.GetCanvas().Draw(0, 0, *g.Table().Board);
    g.PaintBox1Paint();
    int differing = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            differing += shown.Row(y)[x] != g.Table().Board->Row(y)[x];
    return differing;
}

// The pieces' vocabulary over a whole game, for the tests' brevity.
inline Point HomeOf(const Game& g, int n) {
    return HomeOf(g.Layout(), *g.Table().Pool, n);
}
inline bool IsPlaced(const Game& g, int n) {
    return IsPlaced(g.Table().Pool, n);
}
inline void SetPlaced(Game& g, int n, bool placed) {
    SetPlaced(*g.Table().Pool, n, placed);
}
inline PieceCell& CellOf(Game& g, int n) {
    return CellOf(Internals(g).Table().Pieces, g.Layout(), n);
}
inline const PieceCell& CellOf(const Game& g, int n) {
    return CellOf(g.Table().Pieces, g.Layout(), n);
}
inline PieceCell* FindCell(Game& g, int n) {
    return FindCell(Internals(g).Table().Pieces, g.Layout().Columns, n);
}
inline Rect FrameRectOf(const Game& g, int n) {
    return FrameRectOf(g.Table().Pool, n);
}
inline TPool& PoolOf(const Game& g) {
    return *g.Table().Pool;
}
// The piece a press took up, 0 when none is being dragged.
inline int DraggedPiece(const Game& g) {
    return g.CurrentDrag() ? g.CurrentDrag()->piece : 0;
}

struct GameFixture {
    FakeWindow window;
    FakeClock clock;
    Game game{window, clock};

    // The board, album and pictures as at window creation, without touching any file.
    explicit GameFixture(int boardWidth = 1016, int boardHeight = 650, int screenWidth = 1280) {
        InitTables(20261222u);
        window.boardWidth = boardWidth;
        window.boardHeight = boardHeight;
        window.screenWidth = screenWidth;
        Internals(game).Table().Board = std::make_unique<Bitmap>(boardWidth, boardHeight);
        game.Table().Board->GetCanvas().SetDamageListener(
            [this](const Rect& r) { window.InvalidateBoard(r); });
        Bitmap floor(boardWidth, boardHeight);
        floor.GetCanvas().BrushColor = window.buttonFace;
        floor.GetCanvas().FillRect(floor.Bounds());
        Internals(game).Table().Album =
            std::make_unique<TAlbum>(game.Table().Board->GetCanvas(), floor);
        Internals(game).SetPhase(Phase::NoGame);
        Internals(game).SetSourcePicture(std::make_unique<Bitmap>(8, 8));
        Internals(game).Pictures().BoardPicture = std::make_unique<Bitmap>(8, 8);
    }

    // Chooses a picture and lays it out with new side codes, as the new-game sequence does.
    void LayOut(std::unique_ptr<Bitmap> picture, int pieceSize = 2) {
        Internals(game).SetSourcePicture(std::move(picture));
        game.Options().Form2.PieceSize = pieceSize;
        Internals(game).SetPhase(Phase::Preview);
        Internals(game).ComputeLayout();
        Internals(game).NewSideCodes();
    }

    // Lays out a w x h test picture and deals its pieces; play can begin.
    void Deal(int w = 1600, int h = 1200, int pieceSize = 2) {
        LayOut(MakeTestPicture(w, h), pieceSize);
        Internals(game).DrawCutGrid(false);
        Internals(game).BuildPieces(false);
    }

    // The board position where piece n snaps.
    int HomeX(int n) const { return HomeOf(game, n).x; }
    int HomeY(int n) const { return HomeOf(game, n).y; }
};

}  // namespace morcel
