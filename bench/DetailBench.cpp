// What the view costs on a 10,000-piece table of the 48-megapixel photo, in a 1920 x 1080 view:
// one drag step with the view's drawing, the whole view drawn again after a zoom, and a pan, at
// the zoom that shows the whole table (the second argument 0) and at the pieces' full detail
// (1). The view is drawn as the board widget draws it: area averages of the table below 1, the
// pieces' detail above.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/TestPhoto.h"
#include "game/Game.h"
#include "platform/PictureFile.h"
#include "platform/Resample.h"
#include "sprites/Detail.h"

namespace morcel {
namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// A window that keeps the damaged rectangles of the table, as the board widget gathers them.
class DamageWindow final : public FakeWindow {
  public:
    void SetProgress(int p) override { progress = p; }
    void InvalidateBoard(const Rect& r) override { damage.push_back(r); }
};

// 10,000 pieces of the photo dealt once on a 1920 x 1080 board, the photo held as the chooser
// holds it for that board and its file read again for the pieces' detail.
struct DetailTable {
    BasicBenchGame<DamageWindow> b{20240101u, kViewWidth, kViewHeight, kViewWidth};

    DetailTable() {
        Game& game = b.game;
        // The board tells the window what it draws, as the game's own board does.
        Internals(game).Table().Board->GetCanvas().SetDamageListener(
            [this](const Rect& r) { b.window.InvalidateBoard(r); });
        Picture photo = LoadPicture(Photo48MP().Path(), {kViewWidth, kViewHeight});
        Internals(game).SetSourcePicture(std::move(photo.pixels), photo.width, photo.height);
        Internals(game).Pictures().SourcePath = Photo48MP().Path();
        game.Options().Form2.PieceSize = kChosenCountItem;
        game.Options().Form2.ChosenCount = 10000;
        game.Options().Form4.RotationItem = 1;
        Internals(game).SetPhase(Phase::Preview);
        Internals(game).ComputeLayout();
        Internals(game).NewSideCodes();
        Internals(game).BuildPieces(false);
        Internals(game).SetPhase(Phase::Playing);
        b.window.damage.clear();
    }
};

DetailTable& Table10000() {
    static DetailTable table;
    return table;
}

// The centre of a loose piece in the middle of the deal: the view looks at the pile there.
Point PileCentre(const Game& game) {
    const TSprite& s = *game.Table().Pool->Sprite(game.Layout().PieceCount / 2);
    return {s.Left + s.Strip->FrameWidth / 2, s.Top + s.Strip->FrameHeight / 2};
}

// The view's picture and where the scaled table lies in it, at a zoom, centred on a table
// point as far as the table's edges let it (the table centred where it is narrower).
struct DetailView {
    Bitmap cache{kViewWidth, kViewHeight};
    Rect dest;
    double zoom = 1;
    DetailComposer composer;

    DetailView(const Bitmap& table, double z, Point centre) : zoom(z) {
        const int sw = int(std::lround(table.Width() * z));
        const int sh = int(std::lround(table.Height() * z));
        const auto origin = [](double at, int scaled, int view) {
            if (scaled <= view) return -((view - scaled) / 2);
            return std::clamp(int(std::lround(at - view / 2.0)), 0, scaled - view);
        };
        const int ox = origin((centre.x + 0.5) * z, sw, kViewWidth);
        const int oy = origin((centre.y + 0.5) * z, sh, kViewHeight);
        dest = {-ox, -oy, sw - ox, sh - oy};
    }

    // The view pixels that show table rectangle `part`, drawn again.
    Rect Redraw(const Game& game, const Rect& part) {
        const Bitmap& board = *game.Board();
        const morcel::Table& t = game.Table();
        if (zoom < 1.0 || !t.Detail) return SmoothStretchPart(cache, dest, board, part);
        const Rect clip = StretchedArea(dest, board.Width(), board.Height(), part, cache.Bounds());
        return composer.Compose(cache, dest, clip, board, *t.Album, *t.Pool, *t.Detail);
    }
    Rect RedrawAll(const Game& game) { return Redraw(game, game.Board()->Bounds()); }
    // A pan by (dx, dy) view pixels: the pixels kept move, the strips uncovered are drawn.
    void Pan(const Game& game, int dx, int dy) {
        ShiftPixels(cache, dx, dy);
        dest = {dest.left - dx, dest.top - dy, dest.right - dx, dest.bottom - dy};
        const Bitmap& board = *game.Board();
        const auto tableUnder = [&](const Rect& v) {
            const double sx = double(board.Width()) / dest.Width();
            const double sy = double(board.Height()) / dest.Height();
            return Rect{int(std::floor((v.left - dest.left) * sx)),
                        int(std::floor((v.top - dest.top) * sy)),
                        int(std::ceil((v.right - dest.left) * sx)),
                        int(std::ceil((v.bottom - dest.top) * sy))};
        };
        if (dx != 0)
            Redraw(game, tableUnder(dx > 0 ? Rect{kViewWidth - dx, 0, kViewWidth, kViewHeight}
                                           : Rect{0, 0, -dx, kViewHeight}));
        if (dy != 0)
            Redraw(game, tableUnder(dy > 0 ? Rect{0, kViewHeight - dy, kViewWidth, kViewHeight}
                                           : Rect{0, 0, kViewWidth, -dy}));
    }
};

double Zoom(const Game& game, bool detail) {
    const Bitmap& board = *game.Board();
    if (detail && game.Table().Detail) return game.Table().Detail->Scale;
    return std::min(
        {1.0, double(kViewWidth) / board.Width(), double(kViewHeight) / board.Height()});
}

void Counters(benchmark::State& state, const Game& game, double zoom) {
    state.counters["pieces"] = game.Layout().PieceCount;
    state.counters["zoom"] = zoom;
    state.counters["table_mpx"] = double(game.Board()->Width()) * game.Board()->Height() / 1e6;
}

// A piece near the table's middle, pressed at its centre; the drag goes to and fro over its
// neighbours, each step's damage drawn into the view.
void BM_DetailDragStep(benchmark::State& state) {
    DetailTable& t = Table10000();
    Game& game = t.b.game;
    const Point at = PileCentre(game);
    const double zoom = Zoom(game, state.range(1) != 0);
    DetailView view(*game.Board(), zoom, at);
    view.RedrawAll(game);
    game.PaintBox1MouseDown(MouseButton::Left, {}, at.x, at.y);
    if (!game.CurrentDrag().has_value()) state.SkipWithError("no drag started");
    int step = 0;
    for (auto _ : state) {
        const Point p = ToAndFro(++step, at.x, at.y);
        t.b.window.damage.clear();
        game.PaintBox1MouseMove({}, p.x, p.y);
        for (const Rect& r : t.b.window.damage) view.Redraw(game, r);
        benchmark::ClobberMemory();
    }
    game.PaintBox1MouseUp(MouseButton::Left, {}, at.x, at.y);
    Counters(state, game, zoom);
}
BENCHMARK(BM_DetailDragStep)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The whole view drawn again, as after a zoom step, over the pile.
void BM_DetailZoomRedraw(benchmark::State& state) {
    DetailTable& t = Table10000();
    Game& game = t.b.game;
    const double zoom = Zoom(game, state.range(1) != 0);
    DetailView view(*game.Board(), zoom, PileCentre(game));
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.RedrawAll(game));
        benchmark::ClobberMemory();
    }
    Counters(state, game, zoom);
}
BENCHMARK(BM_DetailZoomRedraw)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A pan by 64 view pixels across, to and fro over the pile, at the pieces' full detail.
void BM_DetailPanStep(benchmark::State& state) {
    DetailTable& t = Table10000();
    Game& game = t.b.game;
    const double zoom = Zoom(game, state.range(1) != 0);
    DetailView view(*game.Board(), zoom, PileCentre(game));
    view.RedrawAll(game);
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ / 8) % 2 == 0 ? 64 : -64;
        view.Pan(game, dx, 0);
        benchmark::ClobberMemory();
    }
    Counters(state, game, zoom);
}
BENCHMARK(BM_DetailPanStep)->Args({10000, 1})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace morcel
