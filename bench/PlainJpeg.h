// The references' yardsticks: pixel buffers whose cost does not depend on what the process did
// before, and plain libjpeg-turbo decoding from memory into such a buffer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace morcel {

// Pixels on pages of their own, mapped from the kernel rather than taken from the heap, so
// that neither the allocator's state nor what lay there before changes them, and touched
// once when made, so that no use pays their first faults. `shift` bytes (a multiple of 64)
// from a page's start: two buffers made with different shifts never alias in the low address
// bits, as buffers the allocator places may or may not.
class PinnedPixels {
  public:
    explicit PinnedPixels(std::size_t count, std::size_t shift = 0) : count_(count) {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        bytes_ = (count * sizeof(std::uint32_t) + shift + page - 1) / page * page;
        void* base =
            ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) {
            std::perror("mmap");
            std::abort();
        }
        base_ = static_cast<unsigned char*>(base);
        std::memset(base_, 0, bytes_);
        data_ = reinterpret_cast<std::uint32_t*>(base_ + shift);
    }
    ~PinnedPixels() { ::munmap(base_, bytes_); }
    PinnedPixels(const PinnedPixels&) = delete;
    PinnedPixels& operator=(const PinnedPixels&) = delete;

    std::uint32_t* Data() { return data_; }
    std::size_t Count() const { return count_; }

  private:
    unsigned char* base_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t count_ = 0;
    std::uint32_t* data_ = nullptr;
};

struct PlainJpegSize {
    int width = 0;
    int height = 0;
};

// Decodes a JPEG from memory at scale/8 into out, rows of 32-bit pixels with the picture
// reader's colour layout and upsampling (smooth at full size only), and nothing else: no
// checks beyond libjpeg's own, no reduction, no allocation of the picture. Returns the size
// decoded, or 0 x 0 when it would not fit out.
inline PlainJpegSize DecodePlainJpeg(const std::uint8_t* data, std::size_t size, unsigned scale,
                                     PinnedPixels& out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    cinfo.scale_num = scale;
    cinfo.scale_denom = 8;
    cinfo.do_fancy_upsampling = scale < 8 ? FALSE : TRUE;
    jpeg_start_decompress(&cinfo);
    const PlainJpegSize decoded{int(cinfo.output_width), int(cinfo.output_height)};
    if (std::size_t(decoded.width) * std::size_t(decoded.height) > out.Count()) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
        for (JDIMENSION k = 0; k < count; ++k) {
            rows[k] = reinterpret_cast<JSAMPROW>(out.Data() + std::size_t(first + k) *
                                                                  std::size_t(decoded.width));
        }
        if (jpeg_read_scanlines(&cinfo, rows, count) == 0) break;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return decoded;
}

}  // namespace morcel
