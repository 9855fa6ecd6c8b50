// The photos the benchmarks read from files: baseline JPEGs written to temporary files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace morcel {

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

// The 48-megapixel photo (8000 x 6000), written once.
inline const TestPhoto& Photo48MP() {
    static const TestPhoto photo(8000, 6000);
    return photo;
}

}  // namespace morcel
