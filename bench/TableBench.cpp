// What a table made for a chosen count costs in play: one drag step among 5,000 pieces as the
// view shows it at half size, the view's partial reduction included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/BenchGame.h"
#include "bench/BenchView.h"
#include "game/Game.h"
#include "game/Pieces.h"

namespace morcel {
namespace {

// A window that keeps the union of the table rectangles damaged since it was last taken.
class DamageWindow final : public FakeWindow {
  public:
    void SetProgress(int) override {}
    void InvalidateBoard(const Rect& r) override { damage = UnionRect(damage, r); }
    Rect Take() {
        const Rect r = damage;
        damage = {};
        return r;
    }
    Rect damage{};
};

// 5,000 pieces chosen for a 48-megapixel photo (held at 3000 x 2250) in a 1920 x 1080 window:
// a loose piece near the table's middle dragged to and fro by a few pixels a step, the damaged
// rectangle reduced into the 1920 x 1080 view that shows the table at half size.
void BM_ViewDragStep(benchmark::State& state) {
    DamageWindow window;
    FakeClock clock;
    Game game{window, clock};
    InitTables(20261224u);
    window.boardWidth = 1920;
    window.boardHeight = 1080;
    window.screenWidth = 1920;
    Internals(game).Table().Board = std::make_unique<Bitmap>(1920, 1080);
    game.Table().Board->GetCanvas().SetDamageListener(
        [&window](const Rect& r) { window.InvalidateBoard(r); });
    {
        Bitmap floor(1920, 1080);
        floor.GetCanvas().BrushColor = window.buttonFace;
        floor.GetCanvas().FillRect(floor.Bounds());
        Internals(game).Table().Album =
            std::make_unique<TAlbum>(game.Table().Board->GetCanvas(), floor);
    }
    Internals(game).SetPhase(Phase::NoGame);
    Internals(game).Pictures().BoardPicture = std::make_unique<Bitmap>(8, 8);
    auto photo = std::make_unique<Bitmap>(3000, 2250);
    for (int y = 0; y < photo->Height(); ++y)
        for (int x = 0; x < photo->Width(); ++x)
            photo->Row(y)[x] = std::uint32_t(((40 + x / 16) << 16) | ((40 + y / 12) << 8) | 90);
    Internals(game).SetSourcePicture(std::move(photo), 8000, 6000);
    game.Options().Form2.PieceSize = kChosenCountItem;
    game.Options().Form2.ChosenCount = int(state.range(0));
    Internals(game).SetPhase(Phase::Preview);
    Internals(game).ComputeLayout();
    Internals(game).NewSideCodes();
    Internals(game).BuildPieces(false);
    game.EtalerClick();

    const Bitmap& table = *game.Table().Board;
    // The view shows the middle of the table at half size, reduced as the board widget does.
    BenchView view(table, 1, 2);
    view.RedrawAll(table);
    window.Take();
    const Point origin{-view.dest.left * 2, -view.dest.top * 2};

    // The loose piece whose hot spot lies nearest the view's centre.
    const TPool& pool = *game.Table().Pool;
    const Point centre{origin.x + 1920, origin.y + 1080};
    int n = 1;
    long best = -1;
    for (int k = 1; k <= pool.Capacity; ++k) {
        const long dx = pool.PositionX(k) + pool.HotSpotX(k) - centre.x;
        const long dy = pool.PositionY(k) + pool.HotSpotY(k) - centre.y;
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            n = k;
        }
    }
    const int x0 = pool.PositionX(n) + pool.HotSpotX(n);
    const int y0 = pool.PositionY(n) + pool.HotSpotY(n);
    game.PaintBox1MouseDown(MouseButton::Left, {}, x0, y0);
    if (!game.CurrentDrag() || game.CurrentDrag()->piece != n)
        state.SkipWithError("no drag started");
    int step = 0;
    for (auto _ : state) {
        const Point at = ToAndFro(step++, x0, y0);
        game.PaintBox1MouseMove({}, at.x, at.y);
        view.Damaged(window.Take());
        view.Paint(table);
        benchmark::DoNotOptimize(view.cache.Bits());
    }
    game.PaintBox1MouseUp(MouseButton::Left, {}, x0, y0);
    state.counters["pieces"] = game.Layout().PieceCount;
}
BENCHMARK(BM_ViewDragStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morcel
