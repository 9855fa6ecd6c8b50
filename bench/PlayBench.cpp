// What the table tools cost in play: one drag step of a large group among many pieces, and
// spreading a "Difficile" pile.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchGame.h"
#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {
namespace {

constexpr int kBoardWidth = 1920;
constexpr int kBoardHeight = 1080;

// A picture of smooth colours with some texture, never black.
std::unique_ptr<Bitmap> Picture(int w, int h) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = 40 + std::uint32_t(x * 200 / w);
            const std::uint32_t g = 40 + std::uint32_t(y * 200 / h);
            b->Row(y)[x] = (r << 16) | (g << 8) | (40 + std::uint32_t((x ^ y) & 0x7F));
        }
    }
    return b;
}

// A game dealt on a 1920 x 1080 board from a w x h picture at "Difficile", as the window
// deals it on a screen of the given width, with the cut of that place in the "Découpe" list.
struct DealtGame : BenchGame {
    DealtGame(int w, int h, int screenWidth, int cut = 0)
        : BenchGame(20261222u, kBoardWidth, kBoardHeight, screenWidth) {
        game.Options().Form2.Cut = cut;
        Deal(Picture(w, h), 0);
    }
};

// 1000 pieces of 30 pixels (a 1150 x 700 picture on a small screen); the 10 x 10 pieces of
// the picture's top-left corner lie joined in the board's left margin and are dragged to and
// fro by a few pixels a step, over the pieces dealt there.
void GroupDrag(benchmark::State& state, int pieces, int cut) {
    DealtGame d(1150, 700, 800, cut);
    Game& g = d.game;
    const int side = pieces > 0 ? pieces : 1;
    const int columns = std::min(10, side);
    const int rows = (side + columns - 1) / columns;
    const int shiftX = 24 - g.Layout().PictureLeft;
    const int shiftY = 180 - g.Layout().PictureTop;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns && r * columns + c < side; ++c) {
            const int n = PieceNumber(r, c, g.Layout().Columns);
            const Point home = HomeOf(g.Layout(), *g.Table().Pool, n);
            g.Table().Pool->SetPosition(n, home.x + shiftX, home.y + shiftY);
            g.Table().Pool->BringToTop(n, ++Internals(g).Table().TopLayer);
        }
    }
    g.Table().Pool->Update();
    g.AssemblerClick();

    const int n = PieceNumber(rows / 2, columns / 2, g.Layout().Columns);
    const int x0 = g.Table().Pool->PositionX(n) + 10;
    const int y0 = g.Table().Pool->PositionY(n) + 10;
    g.PaintBox1MouseDown(MouseButton::Left, {}, x0, y0);
    if (!g.CurrentDrag().has_value()) state.SkipWithError("no drag started");
    // Every member follows: the first and the last piece of the group move with the pressed one.
    const int last = PieceNumber(rows - 1, columns - 1, g.Layout().Columns);
    const Point before{g.Table().Pool->PositionX(1), g.Table().Pool->PositionX(last)};
    g.PaintBox1MouseMove({}, x0 + 5, y0);
    if (g.Table().Pool->PositionX(1) != before.x + 5 ||
        g.Table().Pool->PositionX(last) != before.y + 5)
        state.SkipWithError("the group does not follow");
    int step = 0;
    for (auto _ : state) {
        const Point at = ToAndFro(step++, x0, y0);
        g.PaintBox1MouseMove({}, at.x, at.y);
        benchmark::DoNotOptimize(g.Table().Board->Bits());
    }
    g.PaintBox1MouseUp(MouseButton::Left, {}, x0, y0);
    state.counters["pieces"] = g.Layout().PieceCount;
}

void BM_GroupDrag(benchmark::State& state) {
    GroupDrag(state, int(state.range(0)), 0);
}
BENCHMARK(BM_GroupDrag)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same drag for each cut, its place in the "Découpe" list first.
void BM_GroupDragCut(benchmark::State& state) {
    GroupDrag(state, int(state.range(1)), int(state.range(0)));
}
BENCHMARK(BM_GroupDragCut)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {100}})->Unit(benchmark::kMicrosecond);

// One drop of a loose piece among the 540 of a 1150 x 840 picture at "Difficile", for each cut:
// with the second argument 0 it is dropped a few pixels off its home and snaps there, with 1
// it is dropped a few pixels off its place beside a neighbour lying loose in the margin and
// joins it. Each drop starts from a press on the piece lying loose apart.
void BM_DropCut(benchmark::State& state) {
    DealtGame d(1150, 840, 1920, int(state.range(0)));
    Game& g = d.game;
    const bool join = state.range(1) == 1;
    TPool& pool = *g.Table().Pool;
    const int n = g.Layout().PieceCount / 2 + g.Layout().Columns / 2;
    int near[kMaxNeighbours];
    if (join) {
        g.AssemblerClick();
        if (g.Table().Groups.Neighbours(n, near) == 0) state.SkipWithError("no neighbour");
    }
    const int m = join ? near[0] : 0;
    const Point apart{60, 60};
    Point target = HomeOf(g.Layout(), pool, n);
    if (join) {
        const Point homeN = HomeOf(g.Layout(), pool, n), homeM = HomeOf(g.Layout(), pool, m);
        pool.SetPosition(m, 300, 300);
        pool.BringToTop(m, ++Internals(g).Table().TopLayer);
        pool.MoveSprite(m);
        target = {300 + homeN.x - homeM.x, 300 + homeN.y - homeM.y};
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (join) Internals(g).Table().Groups.Break(n);
        SetPlaced(pool, n, false);
        pool.SetPosition(n, apart.x, apart.y);
        pool.BringToTop(n, ++Internals(g).Table().TopLayer);
        pool.MoveSprite(n);
        const int hx = apart.x + pool.HotSpotX(n), hy = apart.y + pool.HotSpotY(n);
        state.ResumeTiming();
        g.PaintBox1MouseDown(MouseButton::Left, {}, hx, hy);
        const int dx = target.x - apart.x + 3, dy = target.y - apart.y - 2;
        g.PaintBox1MouseMove({}, hx + dx / 2, hy + dy / 2);
        g.PaintBox1MouseMove({}, hx + dx, hy + dy);
        g.PaintBox1MouseUp(MouseButton::Left, {}, hx + dx, hy + dy);
        benchmark::DoNotOptimize(g.Table().Board->Bits());
    }
    const bool done = join ? g.Table().Groups.Together(n, m) : IsPlaced(&pool, n);
    if (!done) state.SkipWithError(join ? "the drop did not join" : "the drop did not snap");
    state.counters["pieces"] = g.Layout().PieceCount;
}
BENCHMARK(BM_DropCut)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The 540 pieces of a 1150 x 840 picture at "Difficile" on a 1920-wide screen, spread from
// where they were dealt.
void BM_Spread(benchmark::State& state) {
    DealtGame d(1150, 840, 1920);
    Game& g = d.game;
    if (g.Layout().PieceCount != int(state.range(0))) state.SkipWithError("another piece count");
    for (auto _ : state) {
        state.PauseTiming();
        g.RecommencerClick();
        state.ResumeTiming();
        g.EtalerClick();
        benchmark::DoNotOptimize(g.Table().Board->Bits());
    }
    state.counters["per_piece_us"] = benchmark::Counter(
        double(g.Layout().PieceCount),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Spread)->Arg(540)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
