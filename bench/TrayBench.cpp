// What the trays cost: the colour sort of every piece of a large puzzle, against one decode of
// the 12-megapixel picture (BM_DecodeJpeg12MP), and a selection sent into a full tray, against
// one board's memcpy (BM_BoardMemcpy).
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "bench/BenchGame.h"
#include "game/ColourSort.h"
#include "game/Game.h"
#include "game/Pieces.h"
#include "sprites/Toon.h"

namespace morcel {
namespace {

// The pieces' colours clustered into four groups and each piece given to its group, for the
// 48-megapixel photo cut into the count given, on the table that count needs.
void BM_SortByColour(benchmark::State& state) {
    BenchGame b(20240101u, 1920, 1080, 1920);
    Game& game = b.game;
    DealChosenCount(game, CopyOfPhoto(), 8000, 6000, int(state.range(0)));
    std::vector<ColourItem> items;
    for (int n = 1; n <= game.Table().Pool->Capacity; ++n)
        if (const TToon* strip = game.Table().Album->FindStrip(StripName(n)))
            items.push_back({strip->Frames.front().get()});
    const std::uint32_t outline = ColourToPixel(game.Pictures().CutColour);
    for (auto _ : state) benchmark::DoNotOptimize(SortByColour(items, 4, outline).group.data());
    state.counters["pieces"] = double(items.size());
}
BENCHMARK(BM_SortByColour)->Arg(5000)->Unit(benchmark::kMillisecond);

// A selection of 100 loose pieces sent into a tray that holds the argument's count, the tray's
// view scrolled to its end: the step recorded, the pieces taken off the board and the board
// composed where they were, the tray laid out and its view drawn. Between the steps an undo
// (not timed) takes the hundred back out.
void BM_TrayDrop(benchmark::State& state) {
    const int held = int(state.range(0));
    BenchGame b(20261222u, 1920, 1080, 1920);
    Game& game = b.game;
    DealChosenCount(game, CopyOfPhoto(), 8000, 6000, held + 200);
    const int count = game.Table().Pool->Capacity;
    if (count < held + 100) state.SkipWithError("too few pieces");

    const int tray = game.Trays().Make("Plateau");
    for (int n = 1; n <= held; ++n) Internals(game).Select(n);
    game.SendToTray(tray, std::nullopt);
    game.Trays().SetView(tray, 320, 900);
    game.Trays().ScrollTo(tray, 1 << 30);
    if (int(game.Trays().At(tray).pieces.size()) != held) state.SkipWithError("tray not filled");

    for (auto _ : state) {
        state.PauseTiming();
        for (int n = held + 1; n <= held + 100; ++n) Internals(game).Select(n);
        state.ResumeTiming();
        game.SendToTray(tray, std::nullopt);
        benchmark::DoNotOptimize(game.Trays().Image(tray)->Bits());
        state.PauseTiming();
        game.AnnulerClick();
        state.ResumeTiming();
    }
    state.counters["pieces"] = count;
    state.counters["in_tray"] = double(game.Trays().At(tray).pieces.size());
}
BENCHMARK(BM_TrayDrop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morcel
