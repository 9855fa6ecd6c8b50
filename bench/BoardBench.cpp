// What following the window costs: the board resized during a game, as dragging the window's
// edge does it, at a pixel ratio of 1 (1920 x 1080) and 2 (3840 x 2160).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchGame.h"
#include "game/Game.h"
#include "game/tests/GameFixture.h"

namespace morcel {
namespace {

// Deals a 2400 x 1800 picture at the smallest pieces, then resizes the board by 20 logical
// pixels each way and back, one resize per iteration.
void BM_BoardResize(benchmark::State& state) {
    const int ratio = int(state.range(0));
    BenchGame b(20240101u, 1920 * ratio, 1080 * ratio, 1920, ratio);
    QuietWindow& window = b.window;
    Game& game = b.game;
    b.Deal(MakeTestPicture(2400, 1800), 0);

    bool smaller = false;
    for (auto _ : state) {
        smaller = !smaller;
        window.boardWidth = (smaller ? 1900 : 1920) * ratio;
        window.boardHeight = (smaller ? 1060 : 1080) * ratio;
        game.BoardResized();
        benchmark::DoNotOptimize(game.Table().Board->Bits());
    }
    state.counters["pieces"] = game.Layout().PieceCount;
}
BENCHMARK(BM_BoardResize)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
