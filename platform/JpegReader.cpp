// JPEG decoding and encoding with libjpeg.
//
// libjpeg reports fatal errors through a callback that must not return; ours longjmps back to
// the small C-style function that called setjmp. Those functions hold no object with a
// destructor, and every C++ object (the bitmap, the row buffer, the guard that destroys the
// libjpeg state) lives in their callers, which the jump never crosses.
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/PictureFile.h"

namespace morcel {
namespace {

// Scans beyond this many in one file only serve to make a hostile file take forever.
constexpr int kMaxScans = 200;
// Memory libjpeg may take for whole-image buffers (progressive coefficients).
constexpr long kMaxLibjpegMemory = 512L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool tooManyScans;
};

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (errors->tooManyScans) {
        std::snprintf(errors->message, sizeof errors->message, "too many scans");
    } else {
        (*cinfo->err->format_message)(cinfo, errors->message);
    }
    std::longjmp(errors->jump, 1);
}

// Warnings and trace messages are not shown: a damaged but readable file still decodes.
void OutputMessage(j_common_ptr) {}

void ProgressMonitor(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->tooManyScans = true;
        (*cinfo->err->error_exit)(cinfo);
    }
}

void InstallErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    errors.message[0] = '\0';
    errors.tooManyScans = false;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// How the decoded rows reach the bitmap.
enum class RowKind { Direct, Grey, Cmyk, Rgb };

struct DecodePlan {
    RowKind kind = RowKind::Rgb;
    bool invertedCmyk = false;
};

// Reads the header and chooses the output colour space. Returns false when libjpeg fails.
bool ReadHeader(jpeg_decompress_struct& cinfo, ErrorManager& errors, jpeg_progress_mgr& progress,
                const std::uint8_t* data, std::size_t size, DecodePlan& plan) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    progress.progress_monitor = ProgressMonitor;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.quantize_colors = FALSE;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            plan.kind = RowKind::Grey;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo.out_color_space = JCS_CMYK;
            plan.kind = RowKind::Cmyk;
            // Adobe's applications write CMYK with 255 meaning no ink.
            plan.invertedCmyk = cinfo.saw_Adobe_marker != 0;
            break;
        default:
#ifdef JCS_EXTENSIONS
            cinfo.out_color_space = kLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
            plan.kind = RowKind::Direct;
#else
            cinfo.out_color_space = JCS_RGB;
            plan.kind = RowKind::Rgb;
#endif
            break;
    }
    jpeg_calc_output_dimensions(&cinfo);
    return true;
}

inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    return (a * b + 127) / 255;
}

void ConvertRow(const JSAMPLE* in, std::uint32_t* out, int width, const DecodePlan& plan) {
    switch (plan.kind) {
        case RowKind::Direct:
            // The filler byte comes out as 0xFF; pixels keep their top byte clear.
            for (int x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;
            break;
        case RowKind::Grey:
            for (int x = 0; x < width; ++x) out[x] = std::uint32_t(in[x]) * 0x010101u;
            break;
        case RowKind::Rgb:
            for (int x = 0; x < width; ++x, in += 3) {
                out[x] = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
            }
            break;
        case RowKind::Cmyk:
            for (int x = 0; x < width; ++x, in += 4) {
                std::uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
                if (!plan.invertedCmyk) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[x] = (Mul255(c, k) << 16) | (Mul255(m, k) << 8) | Mul255(y, k);
            }
            break;
    }
}

// Decodes every row into pixels (width x height words). Returns false when libjpeg fails.
bool DecodeRows(jpeg_decompress_struct& cinfo, ErrorManager& errors, std::uint32_t* pixels,
                JSAMPLE* rowBuffer, const DecodePlan& plan) {
    if (setjmp(errors.jump)) return false;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint32_t* out = pixels + std::size_t(cinfo.output_scanline) * std::size_t(width);
        JSAMPROW row = plan.kind == RowKind::Direct ? reinterpret_cast<JSAMPROW>(out) : rowBuffer;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        ConvertRow(row, out, width, plan);
    }
    // The rest of the stream (trailing markers, garbage after the picture) is not read.
    return true;
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

struct CompressGuard {
    jpeg_compress_struct* cinfo;
    unsigned char** buffer;
    ~CompressGuard() {
        jpeg_destroy_compress(cinfo);
        std::free(*buffer);
    }
};

bool CompressRows(jpeg_compress_struct& cinfo, ErrorManager& errors, const Bitmap& bitmap,
                  int quality, unsigned char** out, unsigned long* outSize, JSAMPLE* rowBuffer) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(bitmap.Width());
    cinfo.image_height = JDIMENSION(bitmap.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* in = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            rowBuffer[3 * x] = JSAMPLE((in[x] >> 16) & 0xFF);
            rowBuffer[3 * x + 1] = JSAMPLE((in[x] >> 8) & 0xFF);
            rowBuffer[3 * x + 2] = JSAMPLE(in[x] & 0xFF);
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

std::unique_ptr<Bitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) throw InvalidPicture("JPEG : fichier vide");
    ErrorManager errors;
    InstallErrors(errors);
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &errors.pub;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    DecompressGuard guard{&cinfo};
    DecodePlan plan;

    if (!ReadHeader(cinfo, errors, progress, data, size, plan)) {
        throw InvalidPicture(std::string("JPEG : ") + errors.message);
    }
    CheckPictureSize(cinfo.output_width, cinfo.output_height);
    const int components = cinfo.output_components;
    if ((plan.kind == RowKind::Grey && components != 1) ||
        (plan.kind == RowKind::Cmyk && components != 4) ||
        (plan.kind == RowKind::Rgb && components != 3) ||
        (plan.kind == RowKind::Direct && components != 4)) {
        throw InvalidPicture("JPEG : composantes inattendues");
    }

    auto bitmap = std::make_unique<Bitmap>(int(cinfo.output_width), int(cinfo.output_height));
    std::vector<JSAMPLE> rowBuffer;
    if (plan.kind != RowKind::Direct) {
        rowBuffer.resize(std::size_t(cinfo.output_width) * std::size_t(components));
    }
    if (!DecodeRows(cinfo, errors, bitmap->Bits(), rowBuffer.data(), plan)) {
        throw InvalidPicture(std::string("JPEG : ") + errors.message);
    }
    return bitmap;
}

std::string EncodeJpeg(const Bitmap& bitmap, int quality) {
    if (bitmap.Empty()) throw std::invalid_argument("EncodeJpeg: empty bitmap");
    ErrorManager errors;
    InstallErrors(errors);
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &errors.pub;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    CompressGuard guard{&cinfo, &buffer};
    std::vector<JSAMPLE> rowBuffer(std::size_t(bitmap.Width()) * 3);
    if (!CompressRows(cinfo, errors, bitmap, std::clamp(quality, 1, 100), &buffer, &bufferSize,
                      rowBuffer.data())) {
        throw std::runtime_error(std::string("EncodeJpeg: ") + errors.message);
    }
    return std::string(reinterpret_cast<const char*>(buffer), bufferSize);
}

}  // namespace morcel
