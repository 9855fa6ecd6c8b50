// What an undo costs: a finished solution of 540 pieces taken back in one step (against
// BM_BoardMemcpy: at most two board copies a piece).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchGame.h"
#include "game/Game.h"

namespace morcel {
namespace {

// A picture of smooth colours with some texture, never black.
std::unique_ptr<Bitmap> UndoPicture(int w, int h) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = 40 + std::uint32_t(x * 200 / w);
            const std::uint32_t g = 40 + std::uint32_t(y * 200 / h);
            b->Row(y)[x] = (r << 16) | (g << 8) | (40 + std::uint32_t((x ^ y) & 0x7F));
        }
    return b;
}

// The 540 pieces of a 1150 x 840 picture at "Difficile" on a 1920 x 1080 board, solved at
// once; each iteration undoes the solution (timed) and makes it again (not timed).
void BM_UndoSolution(benchmark::State& state) {
    BenchGame d(20261222u, 1920, 1080, 1920);
    d.Deal(UndoPicture(1150, 840), 0);
    Game& g = d.game;
    if (g.Layout().PieceCount != int(state.range(0))) state.SkipWithError("another piece count");
    g.Options().Rules.SolutionSpeed = 3;
    g.SolutionClick();
    if (g.Phase() != Phase::Done) state.SkipWithError("the solution did not finish");
    for (auto _ : state) {
        g.AnnulerClick();
        benchmark::DoNotOptimize(g.Table().Board->Bits());
        state.PauseTiming();
        if (g.Phase() != Phase::Playing) state.SkipWithError("the undo did not take it back");
        g.RetablirClick();
        state.ResumeTiming();
    }
    state.counters["pieces"] = g.Layout().PieceCount;
}
BENCHMARK(BM_UndoSolution)->Arg(540)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
