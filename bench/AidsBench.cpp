// What the aids at the table cost in play: one drag step of a selection of many loose pieces
// among a thousand, against one board's memcpy (BM_BoardMemcpy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/BenchGame.h"
#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {
namespace {

std::unique_ptr<Bitmap> Picture(int w, int h) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Row(y)[x] = ((40u + std::uint32_t(x * 200 / w)) << 16) |
                           ((40u + std::uint32_t(y * 200 / h)) << 8) |
                           (40u + std::uint32_t((x ^ y) & 0x7F));
    return b;
}

// 1000 pieces of 30 pixels on a 1920 x 1080 board (a 1150 x 700 picture at "Difficile" on a
// small screen); the pieces of the picture's first ten columns, rows 0 to n / 10, lie loose in
// the board's left margin, selected, and are dragged to and fro by a few pixels a step.
void BM_SelectionDrag(benchmark::State& state) {
    BenchGame d(20261222u, 1920, 1080, 800);
    d.Deal(Picture(1150, 700), 0);
    Game& g = d.game;
    const int count = int(std::max<std::int64_t>(state.range(0), 2));
    const int columns = 10;
    const int rows = (count + columns - 1) / columns;
    const int shiftX = 24 - g.Layout().PictureLeft;
    const int shiftY = 120 - g.Layout().PictureTop;
    for (int k = 0; k < count; ++k) {
        const int n = PieceNumber(k / columns, k % columns, g.Layout().Columns);
        const Point home = HomeOf(g.Layout(), *g.Table().Pool, n);
        g.Table().Pool->SetPosition(n, home.x + shiftX, home.y + shiftY);
        g.Table().Pool->BringToTop(n, ++Internals(g).Table().TopLayer);
        Internals(g).Select(n);
    }
    g.Table().Pool->Update();

    const int n = PieceNumber(rows / 2, columns / 2, g.Layout().Columns);
    const int x0 = g.Table().Pool->PositionX(n) + 12;
    const int y0 = g.Table().Pool->PositionY(n) + 12;
    g.PaintBox1MouseDown(MouseButton::Left, {}, x0, y0);
    if (!g.CurrentDrag() || !g.CurrentDrag()->selection ||
        int(g.CurrentDrag()->members.size()) != count)
        state.SkipWithError("no selection drag started");
    int step = 0;
    for (auto _ : state) {
        const Point at = ToAndFro(step++, x0, y0);
        g.PaintBox1MouseMove({}, at.x, at.y);
        benchmark::DoNotOptimize(g.Table().Board->Bits());
    }
    g.PaintBox1MouseUp(MouseButton::Left, {}, x0, y0);
    state.counters["pieces"] = g.Layout().PieceCount;
    state.counters["selected"] = double(g.CurrentSelection().Size());
}
BENCHMARK(BM_SelectionDrag)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morcel
