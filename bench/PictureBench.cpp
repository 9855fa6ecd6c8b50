// What opening a large photo for the board costs, against decoding a 12-megapixel one whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "bench/PlainJpeg.h"
#include "bench/TestPhoto.h"
#include "platform/PictureFile.h"

namespace morcel {
namespace {

// Loads the photo as the chooser does for a 1920 x 1080 board.
void LoadForBoard(benchmark::State& state, const TestPhoto& photo) {
    for (auto _ : state) {
        Picture picture = LoadPicture(photo.Path(), {1920, 1080});
        benchmark::DoNotOptimize(picture.pixels->Bits());
        state.counters["held_width"] = picture.pixels->Width();
        state.counters["held_height"] = picture.pixels->Height();
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(photo.Path())) / 1e6;
}

void BM_LoadJpeg48MPForBoard(benchmark::State& state) {
    LoadForBoard(state, Photo48MP());
}
BENCHMARK(BM_LoadJpeg48MPForBoard)->Unit(benchmark::kMillisecond);

// The same photo read again for the pieces' detail of a 2,000-piece table (a 5606 x 4270
// picture, within the detail's 24 MP): decoded at the DCT scale 6/8 that still covers it.
void BM_LoadJpeg48MPForDetail(benchmark::State& state) {
    for (auto _ : state) {
        Picture picture = LoadPicture(Photo48MP().Path(), {5606, 4270, true});
        benchmark::DoNotOptimize(picture.pixels->Bits());
        state.counters["held_width"] = picture.pixels->Width();
        state.counters["held_height"] = picture.pixels->Height();
    }
}
BENCHMARK(BM_LoadJpeg48MPForDetail)->Unit(benchmark::kMillisecond);

// The floor under BM_LoadJpeg48MPForBoard: the same photo decoded from memory at 2/8 by plain
// libjpeg-turbo, into a buffer made once, as BM_DecodeJpeg12MP decodes.
void BM_DecodeJpeg48MPAtQuarter(benchmark::State& state) {
    static const std::string jpeg = [] {
        std::ifstream in(Photo48MP().Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    static PinnedPixels out(std::size_t(2000) * 1500);
    DecodePlainJpeg(data, jpeg.size(), 2, out);
    PlainJpegSize size;
    for (auto _ : state) {
        size = DecodePlainJpeg(data, jpeg.size(), 2, out);
        benchmark::DoNotOptimize(out.Data());
        benchmark::ClobberMemory();
    }
    state.counters["held_width"] = size.width;
    state.counters["held_height"] = size.height;
    state.counters["file_MB"] = double(jpeg.size()) / 1e6;
}
BENCHMARK(BM_DecodeJpeg48MPAtQuarter)->Unit(benchmark::kMillisecond);

void BM_LoadJpeg201MPForBoard(benchmark::State& state) {
    static const TestPhoto photo(16384, 12288);
    LoadForBoard(state, photo);
}
BENCHMARK(BM_LoadJpeg201MPForBoard)->Unit(benchmark::kMillisecond);

// The 48-megapixel photo with noise of 0..7 on every sample: three times the data to decode.
void BM_LoadNoisyJpeg48MPForBoard(benchmark::State& state) {
    static const TestPhoto photo(8000, 6000, 7);
    LoadForBoard(state, photo);
}
BENCHMARK(BM_LoadNoisyJpeg48MPForBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morcel
