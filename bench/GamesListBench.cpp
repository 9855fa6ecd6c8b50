// What the list of the games in progress costs to open: 200 games, their thumbnails read as the
// dialog reads them, 30 of them hostile (5000 x 5000 pixels in a few kilobytes of PNG).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GamesInProgress.h"
#include "platform/PngWriter.h"
#include "platform/tests/PngChunks.h"

namespace morcel {
namespace {

// A grey PNG of side x side pixels, all black, compressed as far as zlib goes.
std::string HugeBlackPng(int side) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    PutBigEndian(header, std::uint32_t(side));
    PutBigEndian(header, std::uint32_t(side));
    header += std::string("\x08\x00\x00\x00\x00", 5);
    PngChunk(png, "IHDR", header);
    const std::string raw(std::size_t(side + 1) * std::size_t(side), '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    packed.resize(size);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", {});
    return png;
}

void BM_GamesInProgressList200(benchmark::State& state) {
    char name[] = "/tmp/morcel-bench-XXXXXX";
    const char* made = ::mkdtemp(name);
    if (made == nullptr) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string folder = made;
    GamesInProgress games;
    games.SetFolder(folder);
    SavedGame game;
    game.pictureFile = folder + "/photo.jpg";
    Bitmap board(1920, 1080);
    for (int i = 0; i < int(GamesInProgress::kMaxGames); ++i) games.Keep("", game, &board);
    const std::string hostile = HugeBlackPng(5000);
    for (int i = 1; i <= 30; ++i)
        std::ofstream(folder + "/partie-" + std::to_string(i) + ".png", std::ios::binary)
            << hostile;
    for (auto _ : state) {
        int shown = 0;
        for (const GameInProgress& g : games.List())
            if (GamesInProgress::ReadThumbnail(g.thumbnailPath)) ++shown;
        benchmark::DoNotOptimize(shown);
        if (shown != int(GamesInProgress::kMaxGames) - 30) state.SkipWithError("thumbnails");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_GamesInProgressList200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morcel
