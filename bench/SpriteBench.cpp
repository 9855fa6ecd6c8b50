// What composing, dragging and hit testing cost on a full board of pieces.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "sprites/Album.h"
#include "sprites/Random.h"

namespace morcel {
namespace {

// Builds one fixed board of scattered pieces and times three operations on it: recomposing the
// pool, moving one sprite step by step, and finding the sprite under a point. Each benchmark
// constructs its own Board before its timed loop, so seeding, drawing and dealing stay out of the
// measurement. The sprite count comes from the benchmark's argument.
constexpr int kBoardWidth = 1920;
constexpr int kBoardHeight = 1080;
constexpr int kPieceSide = 73;

// A 1920 x 1080 board and album with n pieces of 73 x 73 pixels, each on its own strip with
// transparent corners, scattered from a fixed seed and layered as the deal layers them.
struct Board {
    // Declared before the album, which is built on this bitmap's canvas, so that it is destroyed
    // after it.
    Bitmap screen{kBoardWidth, kBoardHeight};
    std::unique_ptr<TAlbum> album;
    TPool* pool = nullptr;

    explicit Board(int n) {
        // Must precede the RandomInt calls below, so that runs with the same n deal the same
        // positions.
        InitTables(20240613u);
        Bitmap floor(kBoardWidth, kBoardHeight);
        for (int y = 0; y < kBoardHeight; ++y) {
            for (int x = 0; x < kBoardWidth; ++x) {
                floor.Row(y)[x] = 0x202020u + std::uint32_t(((x / 8) & 0x7F) << 16 | (y & 0x7F));
            }
        }
        album = std::make_unique<TAlbum>(screen.GetCanvas(), floor);
        Bitmap piece(kPieceSide, kPieceSide);
        for (int y = 0; y < kPieceSide; ++y) {
            for (int x = 0; x < kPieceSide; ++x) {
                const int dx = x < 12 ? 12 - x : (x > 60 ? x - 60 : 0);
                const int dy = y < 12 ? 12 - y : (y > 60 ? y - 60 : 0);
                // Rounds the corners to a radius of 12: (3, 3) gives 81 + 81 = 162 and is cut, (4,
                // 4) gives 64 + 64 = 128 and stays. Cut pixels are 0, matching the clBlack passed
                // to AddStrip; the others start from 0x405060 and so are never black.
                const bool corner = dx * dx + dy * dy > 144;
                piece.Row(y)[x] = corner ? 0u : 0x405060u + std::uint32_t(x * 256 + y);
            }
        }
        pool = album->NewPool(n);
        for (int k = 1; k <= n; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "P%d", k);
            const std::string name(text);
            album->AddStrip(name, piece, 1, 1, 1, kPieceSide, kPieceSide, 0, clBlack);
            pool->AddSprite(k, name);
            // The upper bounds keep the whole piece on the board: x goes no further than 1920 - 73
            // = 1847.
            pool->SetPosition(k, RandomInt(0, kBoardWidth - kPieceSide),
                              RandomInt(0, kBoardHeight - kPieceSide));
            // Layers run from -1 down to -n, which leaves 0 free for the piece that
            // BM_MoveSpriteDrag picks up.
            pool->SetLayer(k, -k);
        }
        album->DrawBackground(screen.Bounds());
        pool->Update();
    }
};

void BM_PoolUpdate(benchmark::State& state) {
    Board board(int(state.range(0)));
    for (auto _ : state) {
        // Nothing changes between iterations, so this times repeated updates of an unchanged pool.
        board.pool->Update();
        benchmark::DoNotOptimize(board.screen.Bits());
    }
}
BENCHMARK(BM_PoolUpdate)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The piece picked up goes on top and is dragged to and fro around the board's middle.
void BM_MoveSpriteDrag(benchmark::State& state) {
    Board board(int(state.range(0)));
    TPool& pool = *board.pool;
    const int x0 = kBoardWidth / 2 - kPieceSide / 2 - 50;
    const int y = kBoardHeight / 2 - kPieceSide / 2;
    pool.SetPosition(1, x0, y);
    pool.BringToTop(1, 0);
    // Makes the jump from the dealt place before timing starts, so that the loop sees only small
    // steps.
    pool.MoveSprite(1);
    int step = 0;
    for (auto _ : state) {
        const int phase = step++ % 200;
        // One pixel a step: x climbs from 874 to 974 at phase 100, then returns, reaching 875 at
        // phase 199 before the cycle restarts.
        pool.SetPosition(1, x0 + (phase < 100 ? phase : 200 - phase), y);
        pool.MoveSprite(1);
        benchmark::DoNotOptimize(board.screen.Bits());
    }
}
BENCHMARK(BM_MoveSpriteDrag)->Arg(1000)->Arg(4000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SpriteAt(benchmark::State& state) {
    Board board(int(state.range(0)));
    std::array<Point, 1024> points{};
    // Drawn ahead so that the loop does not time the random generator.
    for (Point& p : points) p = {RandomInt(0, kBoardWidth - 1), RandomInt(0, kBoardHeight - 1)};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index and works because the array's size, 1024, is a power of two.
        benchmark::DoNotOptimize(board.pool->SpriteAt(points[i++ & 1023], -8));
    }
}
BENCHMARK(BM_SpriteAt)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morcel
