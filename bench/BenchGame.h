// What the game benchmarks share: a window that keeps no log, and a game on an empty board.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/Game.h"
#include "game/tests/FakeWindow.h"
#include "game/tests/GameInternals.h"
#include "sprites/Random.h"

namespace morcel {

// Where the pointer lies at step `step` of a drag from (x0, y0): to and fro along a slant, twenty
// steps each way, so that a drag step moves a piece a few pixels over its neighbours.
inline Point ToAndFro(int step, int x0, int y0) {
    const int phase = step % 40;
    const int d = phase < 20 ? phase : 40 - phase;
    return {x0 + 3 * d, y0 + d};
}

// A 48-megapixel photo (8000 x 6000) as the reader holds it for a large table: decoded at the
// DCT scale 3/8, 3000 x 2250, the own size kept. Made once.
inline const Bitmap& PhotoAtThreeEighths() {
    static const std::unique_ptr<Bitmap> picture = [] {
        auto p = std::make_unique<Bitmap>(3000, 2250);
        Bitmap& b = *p;
        for (int y = 0; y < b.Height(); ++y) {
            std::uint32_t* row = b.Row(y);
            for (int x = 0; x < b.Width(); ++x) {
                const std::uint32_t r = 30 + (x * 200) / b.Width();
                const std::uint32_t g = 30 + (y * 200) / b.Height();
                const std::uint32_t bl = 30 + ((x ^ y) & 0x7F);
                row[x] = (r << 16) | (g << 8) | bl;
            }
        }
        return p;
    }();
    return *picture;
}

// A copy of the photo, for a game to take.
inline std::unique_ptr<Bitmap> CopyOfPhoto() {
    const Bitmap& photo = PhotoAtThreeEighths();
    auto copy = std::make_unique<Bitmap>(photo.Width(), photo.Height());
    std::copy_n(photo.Bits(), std::size_t(photo.Width()) * std::size_t(photo.Height()),
                copy->Bits());
    return copy;
}

// Lays out a picture of the given own size for a chosen count of pieces, on the table that
// count needs, codes and cuts it; play can begin.
inline void DealChosenCount(Game& game, std::unique_ptr<Bitmap> picture, int width, int height,
                            int count) {
    Internals(game).SetSourcePicture(std::move(picture), width, height);
    game.Options().Form2.PieceSize = kChosenCountItem;
    game.Options().Form2.ChosenCount = count;
    Internals(game).SetPhase(Phase::Preview);
    Internals(game).ComputeLayout();
    Internals(game).NewSideCodes();
    Internals(game).BuildPieces(false);
    Internals(game).SetPhase(Phase::Playing);
}

// A window that keeps no log, so that the game is measured and not the fake.
class QuietWindow final : public FakeWindow {
  public:
    void SetProgress(int p) override { progress = p; }
    void InvalidateBoard(const Rect&) override {}
};

// A game on a board of the given size in device pixels, its random table seeded, its album on
// an empty floor of the button face colour, as the window makes it before the first picture.
template <typename Window>
struct BasicBenchGame {
    Window window;
    FakeClock clock;
    Game game{window, clock};

    BasicBenchGame(std::uint32_t seed, int boardWidth, int boardHeight, int screenWidth,
                   double pixelRatio = 1.0) {
        InitTables(seed);
        window.devicePixelRatio = pixelRatio;
        window.boardWidth = boardWidth;
        window.boardHeight = boardHeight;
        window.screenWidth = screenWidth;
        Internals(game).Table().Board = std::make_unique<Bitmap>(boardWidth, boardHeight);
        Bitmap floor(boardWidth, boardHeight);
        floor.GetCanvas().BrushColor = window.buttonFace;
        floor.GetCanvas().FillRect(floor.Bounds());
        Internals(game).Table().Album =
            std::make_unique<TAlbum>(game.Table().Board->GetCanvas(), floor);
        Internals(game).SetPhase(Phase::NoGame);
        Internals(game).Pictures().BoardPicture = std::make_unique<Bitmap>(8, 8);
    }

    // Lays out the picture at the piece size given, codes and cuts it; play can begin.
    void Deal(std::unique_ptr<Bitmap> picture, int pieceSize) {
        Internals(game).SetSourcePicture(std::move(picture));
        game.Options().Form2.PieceSize = pieceSize;
        Internals(game).SetPhase(Phase::Preview);
        Internals(game).ComputeLayout();
        Internals(game).NewSideCodes();
        Internals(game).BuildPieces(false);
        Internals(game).SetPhase(Phase::Playing);
    }
};
using BenchGame = BasicBenchGame<QuietWindow>;

}  // namespace morcel
