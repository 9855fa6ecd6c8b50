// What following the window costs: the board resized during a game, as dragging the window's
// edge does it, at a pixel ratio of 1 (1920 x 1080) and 2 (3840 x 2160).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Game.h"
#include "game/tests/FakeWindow.h"
#include "game/tests/GameFixture.h"
#include "sprites/Random.h"

namespace morcel {
namespace {

class QuietWindow final : public FakeWindow {
  public:
    void SetProgress(int p) override { progress = p; }
    void InvalidateBoard(const Rect&) override {}
};

// Deals a 2400 x 1800 picture at the smallest pieces, then resizes the board by 20 logical
// pixels each way and back, one resize per iteration.
void BM_BoardResize(benchmark::State& state) {
    const int ratio = int(state.range(0));
    InitTables(20240101u);
    QuietWindow window;
    window.devicePixelRatio = ratio;
    window.boardWidth = 1920 * ratio;
    window.boardHeight = 1080 * ratio;
    window.screenWidth = 1920;
    FakeClock clock;
    Game game(window, clock);
    game.Board = std::make_unique<Bitmap>(window.boardWidth, window.boardHeight);
    {
        Bitmap floor(window.boardWidth, window.boardHeight);
        floor.GetCanvas().BrushColor = window.buttonFace;
        floor.GetCanvas().FillRect(floor.Bounds());
        game.Album = std::make_unique<TAlbum>(game.Board->GetCanvas(), floor);
    }
    game.SetSourcePicture(MakeTestPicture(2400, 1800));
    game.BoardPicture = std::make_unique<Bitmap>(8, 8);
    game.Form2.PieceSize = 0;
    game.PictureChosen = true;
    game.BoardMode = 1;
    game.ComputeLayout();
    game.NewSideCodes();
    game.BuildPieces(false);
    game.BoardMode = 2;

    bool smaller = false;
    for (auto _ : state) {
        smaller = !smaller;
        window.boardWidth = (smaller ? 1900 : 1920) * ratio;
        window.boardHeight = (smaller ? 1060 : 1080) * ratio;
        game.BoardResized();
        benchmark::DoNotOptimize(game.Board->Bits());
    }
    state.counters["pieces"] = game.PieceCount;
}
BENCHMARK(BM_BoardResize)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
