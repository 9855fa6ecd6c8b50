// PNG decoding with libpng: every colour type and depth, interlaced or not, alpha composited
// over white, reduced while the rows are read.
//
// libpng reports errors through a callback that must not return; ours longjmps back to the
// small C-style functions that call setjmp. Those hold no object with a destructor; the C++
// objects (buffers, the reducer, the guard that frees libpng's state) live in their callers.
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Orientation.h"
#include "platform/PictureFile.h"
#include "platform/PictureInput.h"
#include "platform/RowReducer.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

// Ancillary chunks (text, colour profiles) are not used; none may make libpng take more.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
// Deflate packs at most 1032 bytes into one; a file that would need more is not whole.
constexpr std::uint64_t kMaxDeflateRatio = 1100;
// Past this many pixels, each pixel counts at least a byte against that ratio, whatever its
// bit depth: a picture of that size packed into a few bits a pixel is no photo.
constexpr std::uint64_t kFreePackedPixels = std::uint64_t(16) * 1000 * 1000;

struct ReadState {
    PictureInput* input = nullptr;
    std::string error;  // libpng's message, or the file's read error
    bool fileError = false;
    char message[200] = {};
    bool ownMessage = false;  // the next error is the reader's own, already worded
};

// libpng's error, in the player's words: its own texts are English and technical. The
// reader's own errors come already worded.
const char* ErrorReason(std::string_view message) {
    const auto has = [&](std::string_view part) {
        return message.find(part) != std::string_view::npos;
    };
    if (has("CRC")) return Tr("somme de contrôle incorrecte");
    if (has("signature") || has("Not a PNG")) return Tr("signature absente");
    if (has("memory") || has("Out of")) return Tr("mémoire insuffisante");
    if (has("width") || has("height") || has("dimension") || has("limit") || has("too large"))
        return Tr("dimensions hors limites");
    if (has("Not enough") || has("Read Error") || has("truncated") || has("Too many IDAT") ||
        has("end"))
        return Tr("données tronquées");
    if (has("bit depth") || has("color type") || has("compression") || has("filter") ||
        has("interlace") || has("unsupported") || has("Unknown"))
        return Tr("codage non pris en charge");
    if (has("IHDR")) return Tr("en-tête invalide");
    return Tr("données illisibles");
}

void ErrorFn(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    const char* reason = state->ownMessage || message == nullptr
                             ? (message ? message : Tr("erreur"))
                             : ErrorReason(message);
    std::snprintf(state->message, sizeof state->message, "%s", reason);
    png_longjmp(png, 1);
}

void WarningFn(png_structp, png_const_charp) {}

void ReadFn(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    std::size_t got = 0;
    try {
        got = state->input->Read(out, count);
    } catch (const std::exception& e) {
        state->error = e.what();
        state->fileError = true;
    }
    state->ownMessage = true;
    if (state->fileError) png_error(png, "read error");
    if (got < count) png_error(png, Tr("fichier tronqué"));
    state->ownMessage = false;
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    int channels = 0;
    bool alpha = false;
    int orientation = 1;
    int passes = 1;
};

// Reads up to the pixels. A picture read row by row gets the transformations to 8-bit B, G,
// R, alpha-or-filler; an interlaced one none, so that it is held at its own depth.
bool ReadInfo(png_structp png, png_infop info, Header& h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, png_uint_32(kMaxPictureSide), png_uint_32(kMaxPictureSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    png_get_IHDR(png, info, &h.width, &h.height, &h.bitDepth, &h.colourType, &h.interlace, nullptr,
                 nullptr);
    h.channels = png_get_channels(png, info);
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) != 0 && exif != nullptr) {
        h.orientation = ExifOrientation(exif, exifSize);
    }
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    h.alpha = transparency || (h.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    h.passes = png_set_interlace_handling(png);
    if (h.passes > 1) {
        png_read_update_info(png, info);
        const std::uint64_t bits =
            std::uint64_t(h.width) * std::uint64_t(h.channels) * std::uint64_t(h.bitDepth);
        return png_get_rowbytes(png, info) == (bits + 7) / 8;
    }
    if (h.colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (h.colourType == PNG_COLOR_TYPE_GRAY && h.bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (transparency) png_set_tRNS_to_alpha(png);
    if (h.bitDepth == 16) png_set_scale_16(png);
    if (h.colourType == PNG_COLOR_TYPE_GRAY || h.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_bgr(png);
    if (!h.alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t(h.width) * 4;
}

// Rows at the file's own depth to the B, G, R, alpha-or-filler bytes that libpng's
// transformations give (palette and grey expanded, transparency to alpha, 16 bits scaled).
class OwnDepthRows {
  public:
    OwnDepthRows(png_structp png, png_infop info, const Header& h) : h_(h) {
        // Indices past the palette are opaque black, as libpng reads them.
        for (auto& entry : palette_) entry = {0, 0, 0, 255};
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) != 0 && palette != nullptr) {
            for (int i = 0; i < std::min(count, 256); ++i) {
                palette_[std::size_t(i)] = {palette[i].red, palette[i].green, palette[i].blue, 255};
            }
        }
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p key = nullptr;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, &key) != 0) {
            if (h.colourType == PNG_COLOR_TYPE_PALETTE && alpha != nullptr) {
                for (int i = 0; i < std::min(alphaCount, 256); ++i)
                    palette_[std::size_t(i)][3] = alpha[i];
            } else if (key != nullptr) {
                hasKey_ = true;
                key_ = {key->gray, key->red, key->green, key->blue};
            }
        }
    }

    void Convert(const png_byte* in, std::uint32_t* row) const {
        auto* out = reinterpret_cast<std::uint8_t*>(row);
        const int channels = h_.channels;
        for (png_uint_32 x = 0; x < h_.width; ++x, out += 4) {
            std::uint32_t v[4] = {0, 0, 0, 0};
            for (int c = 0; c < channels; ++c) v[c] = Sample(in, std::size_t(x) * channels + c);
            std::uint8_t r = 0, g = 0, b = 0, a = 255;
            switch (h_.colourType) {
                case PNG_COLOR_TYPE_PALETTE: {
                    const auto& e = palette_[v[0] & 0xFF];
                    r = e[0], g = e[1], b = e[2], a = e[3];
                    break;
                }
                case PNG_COLOR_TYPE_GRAY:
                    r = g = b = Eight(v[0]);
                    if (hasKey_ && v[0] == key_[0]) a = 0;
                    break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    r = g = b = Eight(v[0]);
                    a = Eight(v[1]);
                    break;
                case PNG_COLOR_TYPE_RGB:
                    r = Eight(v[0]), g = Eight(v[1]), b = Eight(v[2]);
                    if (hasKey_ && v[0] == key_[1] && v[1] == key_[2] && v[2] == key_[3]) a = 0;
                    break;
                default:  // RGB with alpha
                    r = Eight(v[0]), g = Eight(v[1]), b = Eight(v[2]), a = Eight(v[3]);
                    break;
            }
            out[0] = b, out[1] = g, out[2] = r, out[3] = a;
        }
    }

  private:
    // Sample i of a row, at the file's depth.
    std::uint32_t Sample(const png_byte* in, std::size_t i) const {
        const int depth = h_.bitDepth;
        if (depth == 16) return std::uint32_t(in[2 * i]) << 8 | in[2 * i + 1];
        if (depth == 8) return in[i];
        const std::size_t bit = i * std::size_t(depth);
        const int shift = 8 - depth - int(bit % 8);
        return (std::uint32_t(in[bit / 8]) >> shift) & ((1u << depth) - 1);
    }
    // A sample brought to 8 bits as libpng does: low depths spread over 0..255, 16 bits
    // scaled with rounding.
    std::uint8_t Eight(std::uint32_t v) const {
        switch (h_.bitDepth) {
            case 1:
                return std::uint8_t(v * 255);
            case 2:
                return std::uint8_t(v * 85);
            case 4:
                return std::uint8_t(v * 17);
            case 16: {
                const int high = int(v >> 8), low = int(v & 0xFF);
                return std::uint8_t(high + (((low - high + 128) * 65535) >> 24));
            }
            default:
                return std::uint8_t(v);
        }
    }

    const Header& h_;
    std::array<std::array<std::uint8_t, 4>, 256> palette_{};
    bool hasKey_ = false;
    std::array<std::uint32_t, 4> key_{};
};

// An interlaced picture comes in seven passes over the whole picture, so it is read whole,
// each row of each pass after a look at the cancel flag.
bool ReadInterlaced(png_structp png, const Header& h, std::vector<png_bytep>& rows,
                    const DecodeLimits& limits, bool& cancelled) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < h.passes; ++pass) {
        for (png_uint_32 y = 0; y < h.height; ++y) {
            if (limits.PollCancel()) {
                cancelled = true;
                return false;
            }
            png_read_row(png, rows[y], nullptr);
        }
    }
    return true;
}

// B, G, R, A bytes in memory to 0x00RRGGBB over white; B, G, R, filler: the filler dropped.
void FinishRow(std::uint32_t* row, int width, bool alpha) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(row);
    for (int x = 0; x < width; ++x, bytes += 4) {
        std::uint32_t b = bytes[0], g = bytes[1], r = bytes[2];
        if (alpha) {
            const std::uint32_t a = bytes[3];
            const std::uint32_t white = 255 * (255 - a) + 127;
            r = (r * a + white) / 255;
            g = (g * a + white) / 255;
            b = (b * a + white) / 255;
        }
        row[x] = (r << 16) | (g << 8) | b;
    }
}

// Rows one by one, each laid over white and passed to the reducer.
bool ReadRows(png_structp png, const Header& h, RowReducer& reducer, const DecodeLimits& limits,
              bool& cancelled) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (png_uint_32 y = 0; y < h.height; ++y) {
        if (limits.PollCancel()) {
            cancelled = true;
            return false;
        }
        std::uint32_t* row = reducer.RowBuffer(int(y));
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        FinishRow(row, int(h.width), h.alpha);
        reducer.CommitRow(int(y));
    }
    return true;
}

struct PngGuard {
    png_structp png;
    png_infop info;
    ~PngGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

Picture ReadPng(PictureInput& input, PictureBound bound, const DecodeLimits& limits) {
    ReadState state;
    state.input = &input;
    png_byte signature[8] = {};
    if (input.Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        throw InvalidPicture(Tr("PNG : signature absente"));
    }
    PngGuard guard{png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, ErrorFn, WarningFn),
                   nullptr};
    if (guard.png == nullptr) throw InvalidPicture(Tr("PNG : lecteur indisponible"));
    guard.info = png_create_info_struct(guard.png);
    if (guard.info == nullptr) throw InvalidPicture(Tr("PNG : lecteur indisponible"));
    png_set_read_fn(guard.png, &state, ReadFn);
    png_set_sig_bytes(guard.png, 8);
    bool cancelled = false;
    const auto fail = [&] {
        if (state.fileError) throw FileError(state.error);
        if (cancelled) throw PictureCancelled(Tr("Lecture de l'image abandonnée"));
        throw InvalidPicture(Fill(Tr("PNG : %1"), {state.message}));
    };

    Header h;
    if (!ReadInfo(guard.png, guard.info, h)) fail();
    CheckPictureSides(h.width, h.height);
    const int storedW = int(h.width);
    const int storedH = int(h.height);
    const std::uint64_t pixelCount = std::uint64_t(storedW) * std::uint64_t(storedH);
    const std::uint64_t bitsPerPixel = std::uint64_t(h.channels) * std::uint64_t(h.bitDepth);
    const std::uint64_t rawBytes =
        std::uint64_t(storedH) * (1 + (std::uint64_t(storedW) * bitsPerPixel + 7) / 8);
    const std::uint64_t countedBytes =
        pixelCount > kFreePackedPixels ? std::max(rawBytes, pixelCount) : rawBytes;
    if (countedBytes / kMaxDeflateRatio > input.Size()) {
        throw InvalidPicture(Tr("PNG : données trop courtes pour la taille annoncée"));
    }
    const bool swapped = SwapsSides(h.orientation);
    const int shownW = swapped ? storedH : storedW;
    const int shownH = swapped ? storedW : storedH;
    // Every pass together covers the picture once.
    limits.CheckWork(shownW, shownH, pixelCount);
    const PictureBound stored = StoredBound(bound, swapped);
    const int kx = RowReducer::Factor(storedW, stored.width);
    const int ky = RowReducer::Factor(storedH, stored.height);
    CheckPictureSize((storedW + kx - 1) / kx, (storedH + ky - 1) / ky);
    // libpng's rows: the one read, the one before it, and its transformations' work row, at
    // up to 8 bytes a pixel.
    const std::uint64_t libraryBytes = std::uint64_t(storedW) * 8 * 3;
    const std::uint64_t resultBytes =
        RowReducer::BytesFor(storedW, storedH, kx, ky) +
        TurnBytes(h.orientation, (storedW + kx - 1) / kx, (storedH + ky - 1) / ky);

    std::unique_ptr<Bitmap> pixels;
    if (h.passes == 1) {
        const std::uint64_t total = resultBytes + libraryBytes;
        limits.CheckMemory(shownW, shownH, total, resultBytes);
        HeldPictureBytes held(total);
        RowReducer reducer(storedW, storedH, kx, ky);
        if (!ReadRows(guard.png, h, reducer, limits, cancelled)) fail();
        pixels = reducer.Finish();
    } else {
        // Held whole at the file's own depth (a bit a pixel for a bilevel picture), then each
        // row brought to 8-bit colour and reduced.
        const std::size_t rowBytes = png_get_rowbytes(guard.png, guard.info);
        const std::uint64_t wholeBytes = std::uint64_t(storedH) * rowBytes;
        const std::uint64_t total =
            wholeBytes + std::uint64_t(storedW) * 4 + resultBytes + libraryBytes;
        limits.CheckMemory(shownW, shownH, total, resultBytes);
        HeldPictureBytes held(total);
        std::vector<png_byte> whole(static_cast<std::size_t>(wholeBytes));
        std::vector<png_bytep> rows(static_cast<std::size_t>(storedH));
        for (int y = 0; y < storedH; ++y)
            rows[std::size_t(y)] = whole.data() + std::size_t(y) * rowBytes;
        if (!ReadInterlaced(guard.png, h, rows, limits, cancelled)) fail();
        const OwnDepthRows convert(guard.png, guard.info, h);
        RowReducer reducer(storedW, storedH, kx, ky);
        for (int y = 0; y < storedH; ++y) {
            limits.CheckCancel();
            std::uint32_t* row = reducer.RowBuffer(y);
            convert.Convert(rows[std::size_t(y)], row);
            FinishRow(row, storedW, h.alpha);
            reducer.CommitRow(y);
        }
        pixels = reducer.Finish();
    }
    Picture picture;
    picture.pixels = Orient(std::move(pixels), h.orientation);
    picture.width = shownW;
    picture.height = shownH;
    return picture;
}

}  // namespace morcel
