// What cutting a puzzle costs, against reading a large picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "bench/PlainJpeg.h"
#include "bench/TestPhoto.h"
#include "game/Game.h"
#include "platform/PictureFile.h"

namespace morcel {
namespace {

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;

// A 12-megapixel JPEG of smooth gradients with some texture, made once; the synthetic
// picture is freed as soon as it is encoded.
const std::string& TestJpeg() {
    static const std::string jpeg = [] {
        Bitmap picture(kPictureWidth, kPictureHeight);
        for (int y = 0; y < kPictureHeight; ++y) {
            std::uint32_t* row = picture.Row(y);
            for (int x = 0; x < kPictureWidth; ++x) {
                const std::uint32_t r = 30 + (x * 200) / kPictureWidth;
                const std::uint32_t g = 30 + (y * 200) / kPictureHeight;
                const std::uint32_t b = 30 + ((x ^ y) & 0x7F);
                row[x] = (r << 16) | (g << 8) | b;
            }
        }
        return EncodeJpeg(picture, 90);
    }();
    return jpeg;
}

// The reference: the 12-megapixel picture decoded whole by plain libjpeg-turbo, into a buffer
// made and touched once per process. One decode before the timing also leaves libjpeg's
// working memory where every timed decode finds it again: on the heap once the allocator has
// seen a block of that size given back, whichever benchmarks ran before.
void BM_DecodeJpeg12MP(benchmark::State& state) {
    const std::string& jpeg = TestJpeg();
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    static PinnedPixels out(std::size_t(kPictureWidth) * kPictureHeight);
    DecodePlainJpeg(data, jpeg.size(), 8, out);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodePlainJpeg(data, jpeg.size(), 8, out));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeJpeg12MP)->Unit(benchmark::kMillisecond);

// Lays out, codes, cuts and deals on a 1920 x 1080 board, with rotation on; a fresh album for
// each cut. An argument of 0 to 3 is the piece size (0 the smallest pieces) for the
// 12-megapixel picture; a larger one is a chosen count for the 48-megapixel photo, on the
// table the count needs, its pieces' detail read again from the photo's file. `cut` is the
// "Découpe" item. The cut shares its work among threads: timed by the clock on the wall.
void BuildPieces(benchmark::State& state, int arg, int cut) {
    BenchGame b(20240101u, 1920, 1080, 1920);
    QuietWindow& window = b.window;
    Game& game = b.game;
    game.Options().Form2.Cut = cut;
    if (arg <= 3) {
        const std::string& jpeg = TestJpeg();
        Internals(game).SetSourcePicture(
            DecodeJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
        game.Options().Form2.PieceSize = arg;
    } else {
        Internals(game).SetSourcePicture(CopyOfPhoto(), 8000, 6000);
        // The pieces' detail is read again from the photo's file.
        Internals(game).Pictures().SourcePath = Photo48MP().Path();
        game.Options().Form2.PieceSize = kChosenCountItem;
        game.Options().Form2.ChosenCount = arg;
    }
    game.Options().Form4.RotationItem = 1;
    // The table is made at its size once, outside the timed steps: its first touch is the
    // system's page faults, not the cut.
    Internals(game).SetPhase(Phase::Preview);
    Internals(game).ComputeLayout();

    for (auto _ : state) {
        state.PauseTiming();
        Internals(game).Table().Pool = nullptr;
        Internals(game).Table().Detail.reset();
        Internals(game).Table().DetailCut = false;
        Internals(game).SetPhase(Phase::Preview);
        game.Table().Album->Clear();
        Canvas& floor = game.Table().Album->Background().GetCanvas();
        floor.BrushColor = window.buttonFace;
        floor.FillRect(game.Table().Album->Background().Bounds());
        state.ResumeTiming();

        Internals(game).ComputeLayout();
        Internals(game).NewSideCodes();
        Internals(game).BuildPieces(false);
    }
    state.counters["pieces"] = game.Layout().PieceCount;
    state.counters["table_mpx"] =
        double(game.Layout().TableWidth) * game.Layout().TableHeight / 1e6;
    const DetailSet* detail = game.Table().Detail.get();
    state.counters["detail_cell"] = detail ? detail->Scale * game.Layout().CellSize : 0;
}

void BM_BuildPieces(benchmark::State& state) {
    BuildPieces(state, int(state.range(0)), 0);
}
BENCHMARK(BM_BuildPieces)
    ->DenseRange(0, 3)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same for each cut (its place in the "Découpe" list), at a chosen count for the
// 48-megapixel photo.
void BM_BuildPiecesCut(benchmark::State& state) {
    BuildPieces(state, int(state.range(1)), int(state.range(0)));
}
BENCHMARK(BM_BuildPiecesCut)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {540}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morcel
