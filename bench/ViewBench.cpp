// What the board's view costs on a 5,000-piece table: the whole view redrawn after a zoom or a
// pan, and the redraw of one drag step's damaged rectangle. The reduction may share its rows
// among a few threads, so these are timed by the clock on the wall.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchView.h"
#include "platform/Bitmap.h"

namespace morcel {
namespace {

// The table is made once: filling 45 million pixels is not what is measured.
const Bitmap& Table5000() {
    static const std::unique_ptr<Bitmap> table = PictureTable(kTableWidth5000, kTableHeight5000);
    return *table;
}

// The whole 1920 x 1080 view at zoom 1/3, area-averaged from the table.
void BM_ViewRedraw(benchmark::State& state) {
    const Bitmap& table = Table5000();
    BenchView view(table, 1, 3);
    view.RedrawAll(table);
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.RedrawAll(table));
        benchmark::ClobberMemory();
    }
    state.counters["table_mpx"] = double(table.Width()) * table.Height() / 1e6;
}
BENCHMARK(BM_ViewRedraw)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One drag step's damage at zoom 1/2: the union of a large piece's old and new rectangles
// (180 x 180 table pixels moved by 6 and 4), reduced into the view, at places across it.
void BM_ViewDamageRedraw(benchmark::State& state) {
    const Bitmap& table = Table5000();
    BenchView view(table, 1, 2);
    view.RedrawAll(table);
    const int left = -view.dest.left * 2 + 200;
    const int top = -view.dest.top * 2 + 200;
    int step = 0;
    for (auto _ : state) {
        const int x = left + (step * 6) % 3000;
        const int y = top + (step * 4) % 1600;
        ++step;
        benchmark::DoNotOptimize(view.Redraw(table, {x, y, x + 186, y + 184}));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ViewDamageRedraw)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace morcel
