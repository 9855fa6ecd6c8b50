// What the raster operations under composition and cutting cost, against a plain memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/PlainJpeg.h"
#include "platform/Bitmap.h"
#include "platform/Resample.h"

namespace morcel {
namespace {

constexpr int kBoardWidth = 1920;
constexpr int kBoardHeight = 1080;

void Pattern(Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = std::uint32_t(x * 2654435761u ^ y);
    }
}

// The reference: one board's worth of pixels moved by memcpy, between two buffers made and
// touched once per process at fixed places relative to their pages, so that neither page
// faults nor where the allocator happens to put them change what a copy costs.
void BM_BoardMemcpy(benchmark::State& state) {
    const std::size_t n = std::size_t(kBoardWidth) * kBoardHeight;
    static PinnedPixels from(n, 0);
    static PinnedPixels to(n, 2048 + 64);
    std::fill(from.Data(), from.Data() + n, 0x123456u);
    for (auto _ : state) {
        std::memcpy(to.Data(), from.Data(), n * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n * 4));
}
BENCHMARK(BM_BoardMemcpy)->Unit(benchmark::kMicrosecond);

void BM_CopyRectBoard(benchmark::State& state) {
    Bitmap from(kBoardWidth, kBoardHeight), to(kBoardWidth, kBoardHeight);
    Pattern(from);
    for (auto _ : state) {
        to.GetCanvas().CopyRect(to.Bounds(), from.GetCanvas(), from.Bounds());
        benchmark::DoNotOptimize(to.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kBoardWidth * kBoardHeight * 4);
}
BENCHMARK(BM_CopyRectBoard)->Unit(benchmark::kMicrosecond);

// One 90 x 90 sprite with transparent corners, drawn by its mask (AND) and frame (OR).
void BM_MaskedDraw(benchmark::State& state) {
    constexpr int kSide = 90;
    Bitmap work(kBoardWidth, kBoardHeight);
    Pattern(work);
    Bitmap frame(kSide, kSide);
    Pattern(frame);
    Bitmap mask(kSide, kSide, PixelFormat::pf1bit);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool transparent = (x < 15 || x >= 75) && (y < 15 || y >= 75);
            mask.Row(y)[x] = transparent ? 0xFFFFFFu : 0u;
            if (transparent) frame.Row(y)[x] = 0;
        }
    }
    Canvas& canvas = work.GetCanvas();
    const Rect source{0, 0, kSide, kSide};
    int step = 0;
    for (auto _ : state) {
        const int x = 100 + (step * 37) % 1700, y = 50 + (step * 23) % 900;
        ++step;
        const Rect dest{x, y, x + kSide, y + kSide};
        canvas.Mode = SRCAND;
        canvas.CopyRect(dest, mask.GetCanvas(), source);
        canvas.Mode = SRCPAINT;
        canvas.CopyRect(dest, frame.GetCanvas(), source);
        benchmark::DoNotOptimize(work.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskedDraw)->Unit(benchmark::kMicrosecond);

// A border-mode fill of a 1000 x 1000 black region inside a white frame, as a piece's mask
// is filled; the region is blackened again outside the timing.
void BM_FloodFill1MP(benchmark::State& state) {
    constexpr int kSide = 1002;
    Bitmap b(kSide, kSide);
    Canvas& canvas = b.GetCanvas();
    for (auto _ : state) {
        state.PauseTiming();
        canvas.PenColor = clWhite;
        canvas.BrushColor = clBlack;
        canvas.Rectangle(0, 0, kSide, kSide);
        canvas.BrushColor = clWhite;
        state.ResumeTiming();
        canvas.FloodFill(kSide / 2, kSide / 2, clWhite, FillStyle::fsBorder);
        benchmark::DoNotOptimize(b.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFill1MP)->Unit(benchmark::kMicrosecond);

// The smooth shrink of a 12-megapixel picture onto the board picture of a 1920 x 1080 board,
// as a new layout and the cut make it (against BM_DecodeJpeg12MP).
void BM_SmoothStretch12MPToBoard(benchmark::State& state) {
    Bitmap picture(4000, 3000);
    Pattern(picture);
    Bitmap board(1440, 1080);
    for (auto _ : state) {
        SmoothStretch(board, board.Bounds(), picture);
        benchmark::DoNotOptimize(board.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SmoothStretch12MPToBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
