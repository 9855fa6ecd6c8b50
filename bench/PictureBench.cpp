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
#include "platform/PictureFile.h"

namespace morcel {
namespace {

// A baseline JPEG of width x height written to a temporary file row by row (the 201-megapixel
// picture would take 800 MB as a bitmap), removed at exit. Its content is that of the
// 12-megapixel picture of BM_DecodeJpeg12MP, gradients with some texture, so that the two
// compare the same kind of data; `noise` adds a random 0..noise to every sample, which makes
// the file larger and its entropy decoding, which no scale can skip, longer.
class TestPhoto {
  public:
    TestPhoto(int width, int height, int noise = 0) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("morcel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(width) + "-" +
                  std::to_string(noise) + ".jpg"))
                    .string();
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr) return;
        jpeg_compress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = JDIMENSION(width);
        cinfo.image_height = JDIMENSION(height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<JSAMPLE> row(std::size_t(width) * 3);
        std::uint32_t random = 12345;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                random = random * 1664525u + 1013904223u;
                const int n = noise > 0 ? int((random >> 16) % std::uint32_t(noise + 1)) : 0;
                row[std::size_t(3 * x)] = JSAMPLE(30 + (std::int64_t(x) * 200) / width + n);
                row[std::size_t(3 * x + 1)] = JSAMPLE(30 + (std::int64_t(y) * 200) / height + n);
                row[std::size_t(3 * x + 2)] = JSAMPLE(30 + ((x ^ y) & 0x7F) + n);
            }
            JSAMPROW p = row.data();
            jpeg_write_scanlines(&cinfo, &p, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
    }
    ~TestPhoto() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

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

const TestPhoto& Photo48MP() {
    static const TestPhoto photo(8000, 6000);
    return photo;
}

void BM_LoadJpeg48MPForBoard(benchmark::State& state) {
    LoadForBoard(state, Photo48MP());
}
BENCHMARK(BM_LoadJpeg48MPForBoard)->Unit(benchmark::kMillisecond);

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
