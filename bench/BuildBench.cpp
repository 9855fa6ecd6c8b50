// What cutting a puzzle costs, against reading a large picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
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

void BM_DecodeJpeg12MP(benchmark::State& state) {
    const std::string& jpeg = TestJpeg();
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    for (auto _ : state) {
        auto picture = DecodeJpeg(data, jpeg.size());
        benchmark::DoNotOptimize(picture->Bits());
    }
}
BENCHMARK(BM_DecodeJpeg12MP)->Unit(benchmark::kMillisecond);

// Lays out, codes and cuts the 12-megapixel picture on a 1920 x 1080 board at the level given
// as argument (0 the smallest pieces), with rotation on; a fresh album for each cut.
void BM_BuildPieces(benchmark::State& state) {
    BenchGame b(20240101u, 1920, 1080, 1920);
    QuietWindow& window = b.window;
    Game& game = b.game;
    {
        const std::string& jpeg = TestJpeg();
        Internals(game).SetSourcePicture(
            DecodeJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
    }
    game.Form2.PieceSize = int(state.range(0));
    game.Form4.RotationItem = 1;
    Internals(game).SetPhase(Phase::Preview);

    for (auto _ : state) {
        state.PauseTiming();
        Internals(game).Table().Pool = nullptr;
        Internals(game).SetPhase(Phase::Preview);
        game.Table().Album->Clear();
        Canvas& floor = game.Table().Album->Background().GetCanvas();
        floor.BrushColor = window.buttonFace;
        floor.FillRect({0, 0, window.boardWidth, window.boardHeight});
        state.ResumeTiming();

        Internals(game).ComputeLayout();
        Internals(game).NewSideCodes();
        Internals(game).BuildPieces(false);
    }
    state.counters["pieces"] = game.Layout().PieceCount;
}
BENCHMARK(BM_BuildPieces)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
