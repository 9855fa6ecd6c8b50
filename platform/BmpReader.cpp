// Reading device-independent bitmaps (BMP) of every common kind, and writing 24-bit ones.
//
// Every size is computed in 64 bits and checked against the data before it is used; the
// pixel loops then run on ranges already known to lie inside the data and the bitmap.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PictureFile.h"
#include "platform/PictureInput.h"
#include "platform/RowReducer.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaxHeaderSize = 4096;
// Run-length data may leave much of a picture untouched, but not this much: past a picture of
// kRleFreePixels, each data byte may stand for at most kRlePixelsPerByte pixels.
constexpr std::uint64_t kRlePixelsPerByte = 1024;
constexpr std::uint64_t kRleFreePixels = std::uint64_t(16) * 1024 * 1024;

[[noreturn]] void Invalid(const char* why) {
    throw InvalidPicture(Fill(Tr("BMP : %1"), {why}));
}

// Little-endian reads from a span whose bounds the caller has checked.
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::int32_t S32(const std::uint8_t* p) {
    return std::bit_cast<std::int32_t>(U32(p));
}

// One colour channel of a bit-field pixel, brought to 8 bits. Fields of up to 8 bits are
// scaled through a table (a 5-bit 31 becomes 255); wider fields keep their top 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<std::uint8_t, 256> table{};

    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = 32 - std::countl_zero(m) - shift;
        if (bits <= 8) {
            const std::uint32_t max = (std::uint32_t(1) << bits) - 1;
            for (std::uint32_t v = 0; v <= max; ++v)
                table[v] = std::uint8_t((v * 255 + max / 2) / max);
        }
    }
    std::uint32_t Extract(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits <= 8) return table[v & 0xFF];
        return (v >> (bits - 8)) & 0xFF;
    }
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive: rows from the bottom
    bool topDown = false;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    bool core = false;
};

using Palette = std::array<std::uint32_t, 256>;

// The bytes of a file's start that hold every header and table a BMP may have.
constexpr std::size_t kHeadBytes = 64 * 1024;

// Reader over the file's data in memory, or over its first bytes with the rest still in the
// file: the rows of an uncompressed picture are then read one at a time, run-length data whole.
class BmpDecoder {
  public:
    BmpDecoder(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
               PictureInput* file = nullptr)
        : data_(data),
          size_(size),
          fileSize_(file ? file->Size() : size),
          file_(file),
          limits_(limits) {}

    Picture Decode(PictureBound bound) {
        if (data_ == nullptr || size_ < kFileHeaderSize + 4) Invalid(Tr("fichier trop court"));
        if (data_[0] != 'B' || data_[1] != 'M') Invalid(Tr("signature absente"));
        const std::uint64_t pixelOffset = U32(data_ + 10);
        ReadHeader();
        const std::uint64_t afterHeader = kFileHeaderSize + headerSize_;
        std::uint64_t tablePos = afterHeader;
        if (headerSize_ == kInfoHeaderSize &&
            (h_.compression == kBiBitfields || h_.compression == kBiAlphaBitfields)) {
            const std::uint64_t count = h_.compression == kBiAlphaBitfields ? 4 : 3;
            Need(tablePos, count * 4);
            for (int i = 0; i < 3; ++i) h_.masks[i] = U32(data_ + tablePos + 4 * std::uint64_t(i));
            tablePos += count * 4;
        }
        ReadPalette(tablePos);

        // Some writers leave the offset at 0; the pixels then follow the tables.
        const std::uint64_t start = pixelOffset == 0 ? paletteEnd_ : pixelOffset;
        if (start > fileSize_) Invalid(Tr("données absentes"));

        CheckPictureSides(h_.width, h_.height);
        const bool rle = h_.compression == kBiRle8 || h_.compression == kBiRle4;
        // Nothing is allocated before the data is known to be able to fill the picture.
        const std::uint64_t pixels = std::uint64_t(h_.width) * std::uint64_t(h_.height);
        if (rle) {
            if (pixels > kRleFreePixels && pixels / kRlePixelsPerByte > fileSize_ - start) {
                Invalid(Tr("données RLE trop courtes pour la taille annoncée"));
            }
        } else {
            NeedRows(start);
        }
        limits_.CheckWork(h_.width, h_.height, pixels);
        const int w = int(h_.width);
        const int h = int(h_.height);
        const int kx = RowReducer::Factor(w, bound.width);
        const int ky = RowReducer::Factor(h, bound.height);
        CheckPictureSize((w + kx - 1) / kx, (h + ky - 1) / ky);
        const std::uint64_t resultBytes = RowReducer::BytesFor(w, h, kx, ky);
        // Run-length data is read whole; uncompressed rows one at a time.
        const std::uint64_t inputBytes = file_ == nullptr ? 0 : rle ? fileSize_ : RowBytes();
        limits_.CheckMemory(w, h, resultBytes + inputBytes, resultBytes);
        HeldPictureBytes held(resultBytes + inputBytes);
        if (rle) ReadWhole();
        RowReducer reducer(w, h, kx, ky);
        if (rle) {
            DecodeRle(reducer, start);
        } else {
            DecodeRows(reducer, start);
        }
        return {reducer.Finish(), w, h};
    }

  private:
    // Run-length data is read whole: it is compressed, and its runs cross rows.
    void ReadWhole() {
        if (file_ == nullptr || size_ == fileSize_) return;
        if (fileSize_ > kMaxWholeFileBytes) Invalid(Tr("fichier trop gros"));
        whole_.resize(std::size_t(fileSize_));
        whole_.resize(file_->ReadAt(0, whole_.data(), whole_.size()));
        data_ = whole_.data();
        size_ = fileSize_ = whole_.size();
    }

    // Throws unless [pos, pos + count) lies in the data.
    void Need(std::uint64_t pos, std::uint64_t count) const {
        if (pos > size_ || count > size_ - pos) Invalid(Tr("fichier tronqué"));
    }

    void ReadHeader() {
        Need(kFileHeaderSize, 4);
        headerSize_ = U32(data_ + kFileHeaderSize);
        if (headerSize_ != kCoreHeaderSize && (headerSize_ < 16 || headerSize_ > kMaxHeaderSize)) {
            Invalid(Tr("en-tête inconnu"));
        }
        Need(kFileHeaderSize, headerSize_);
        const std::uint8_t* p = data_ + kFileHeaderSize;
        if (headerSize_ == kCoreHeaderSize) {
            h_.core = true;
            h_.width = U16(p + 4);
            h_.height = U16(p + 6);
            h_.bitCount = U16(p + 10);
        } else {
            h_.width = S32(p + 4);
            const std::int32_t height = S32(p + 8);
            // The most negative height has no top-down counterpart.
            if (height == INT32_MIN) Invalid(Tr("hauteur hors limites"));
            h_.height = height;
            h_.bitCount = U16(p + 14);
            // Fields past the end of a short header keep their defaults.
            if (headerSize_ >= 20) h_.compression = U32(p + 16);
            if (headerSize_ >= 36) h_.coloursUsed = U32(p + 32);
            if (headerSize_ >= 52) {
                h_.masks[0] = U32(p + 40);
                h_.masks[1] = U32(p + 44);
                h_.masks[2] = U32(p + 48);
            }
        }
        if (h_.height < 0) {
            h_.topDown = true;
            h_.height = -h_.height;
        }
        if (h_.width <= 0 || h_.height <= 0) Invalid(Tr("dimensions nulles ou négatives"));

        switch (h_.bitCount) {
            case 1:
            case 4:
            case 8:
            case 24:
                break;
            case 16:
            case 32:
                break;
            default:
                Invalid(Tr("nombre de bits par pixel non pris en charge"));
        }
        const std::uint32_t c = h_.compression;
        const bool ok = c == kBiRgb || (c == kBiRle8 && h_.bitCount == 8) ||
                        (c == kBiRle4 && h_.bitCount == 4) ||
                        ((c == kBiBitfields || c == kBiAlphaBitfields) &&
                         (h_.bitCount == 16 || h_.bitCount == 32));
        if (!ok) Invalid(Tr("compression non prise en charge"));
        if (c == kBiRgb) {
            if (h_.bitCount == 16) {
                h_.masks[0] = 0x7C00;
                h_.masks[1] = 0x03E0;
                h_.masks[2] = 0x001F;
            } else if (h_.bitCount == 32) {
                h_.masks[0] = 0x00FF0000;
                h_.masks[1] = 0x0000FF00;
                h_.masks[2] = 0x000000FF;
            }
        }
    }

    void ReadPalette(std::uint64_t pos) {
        palette_.fill(0);
        paletteEnd_ = pos;
        if (h_.bitCount > 8) return;
        const std::uint64_t full = std::uint64_t(1) << h_.bitCount;
        std::uint64_t count = h_.coloursUsed == 0 ? full : h_.coloursUsed;
        if (count > full) count = full;
        const std::uint64_t entry = h_.core ? 3 : 4;
        Need(pos, count * entry);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* q = data_ + pos + i * entry;
            palette_[i] = (std::uint32_t(q[2]) << 16) | (std::uint32_t(q[1]) << 8) | q[0];
        }
        // Indices past the palette's end stay black.
        paletteEnd_ = pos + count * entry;
    }

    int BitmapRow(std::int64_t fileRow) const {
        return int(h_.topDown ? fileRow : h_.height - 1 - fileRow);
    }

    std::uint64_t Stride() const { return (std::uint64_t(h_.width) * h_.bitCount + 31) / 32 * 4; }

    std::uint64_t RowBytes() const { return (std::uint64_t(h_.width) * h_.bitCount + 7) / 8; }

    // The last row's padding may be missing; its pixels may not.
    void NeedRows(std::uint64_t start) const {
        const std::uint64_t need = Stride() * std::uint64_t(h_.height - 1) + RowBytes();
        if (start > fileSize_ || need > fileSize_ - start) Invalid(Tr("fichier tronqué"));
    }

    void DecodeRows(RowReducer& reducer, std::uint64_t start) const {
        const std::uint64_t stride = Stride();
        std::vector<std::uint8_t> rowBytes(file_ != nullptr ? std::size_t(RowBytes()) : 0);
        const Channel r(h_.masks[0]), g(h_.masks[1]), b(h_.masks[2]);
        const int w = int(h_.width);
        for (std::int64_t fileRow = 0; fileRow < h_.height; ++fileRow) {
            limits_.CheckCancel();
            const std::uint64_t at = start + stride * std::uint64_t(fileRow);
            const std::uint8_t* in = rowBytes.data();
            if (file_ == nullptr) {
                in = data_ + at;
            } else if (file_->ReadAt(at, rowBytes.data(), rowBytes.size()) != rowBytes.size()) {
                Invalid(Tr("fichier tronqué"));
            }
            const int y = BitmapRow(fileRow);
            std::uint32_t* out = reducer.RowBuffer(y);
            switch (h_.bitCount) {
                case 1:
                    for (int x = 0; x < w; ++x)
                        out[x] = palette_[(in[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    for (int x = 0; x < w; ++x) {
                        out[x] = palette_[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                    }
                    break;
                case 8:
                    for (int x = 0; x < w; ++x) out[x] = palette_[in[x]];
                    break;
                case 24:
                    for (int x = 0; x < w; ++x, in += 3) {
                        out[x] = (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
                    }
                    break;
                case 16:
                    for (int x = 0; x < w; ++x, in += 2) {
                        const std::uint32_t v = U16(in);
                        out[x] = (r.Extract(v) << 16) | (g.Extract(v) << 8) | b.Extract(v);
                    }
                    break;
                case 32:
                    for (int x = 0; x < w; ++x, in += 4) {
                        const std::uint32_t v = U32(in);
                        out[x] = (r.Extract(v) << 16) | (g.Extract(v) << 8) | b.Extract(v);
                    }
                    break;
            }
            reducer.CommitRow(y);
        }
    }

    // Run-length data: pixels the data leaves untouched stay black. A run, an absolute run or
    // a jump that would leave the picture makes the file invalid; data that simply stops
    // between two commands ends the picture as an end-of-bitmap mark would.
    void DecodeRle(RowReducer& reducer, std::uint64_t start) const {
        const bool four = h_.compression == kBiRle4;
        const std::int64_t width = h_.width;
        const std::int64_t height = h_.height;
        std::int64_t x = 0, y = 0;
        std::uint64_t pos = start;
        // The row being filled; rows the data never reaches stay black.
        std::uint32_t* row = nullptr;
        auto endRow = [&] {
            if (row != nullptr) reducer.CommitRow(BitmapRow(y));
            row = nullptr;
            limits_.CheckCancel();
        };
        auto put = [&](std::uint32_t index) {
            if (row == nullptr) {
                row = reducer.RowBuffer(BitmapRow(y));
                std::fill(row, row + width, 0u);
            }
            row[x] = palette_[index];
            ++x;
        };
        while (pos < size_) {
            Need(pos, 2);
            const std::uint32_t count = data_[pos];
            const std::uint32_t value = data_[pos + 1];
            pos += 2;
            if (count > 0) {
                if (y >= height || x + count > width) Invalid(Tr("données RLE hors de l'image"));
                for (std::uint32_t i = 0; i < count; ++i) {
                    put(four ? ((i & 1) ? (value & 0xF) : (value >> 4)) : value);
                }
            } else if (value == 0) {  // end of line
                endRow();
                x = 0;
                ++y;
            } else if (value == 1) {  // end of bitmap
                break;
            } else if (value == 2) {  // jump right and up
                Need(pos, 2);
                if (data_[pos + 1] != 0) endRow();
                x += data_[pos];
                y += data_[pos + 1];
                pos += 2;
                if (x > width || y > height || (y == height && x > 0)) {
                    Invalid(Tr("saut RLE hors de l'image"));
                }
            } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
                const std::uint64_t bytes = four ? (value + 1) / 2 : value;
                Need(pos, bytes + (bytes & 1));
                if (y >= height || x + value > width) Invalid(Tr("données RLE hors de l'image"));
                for (std::uint32_t i = 0; i < value; ++i) {
                    const std::uint8_t byte = data_[pos + (four ? i / 2 : i)];
                    put(four ? ((i & 1) ? (byte & 0xF) : (byte >> 4)) : byte);
                }
                pos += bytes + (bytes & 1);
            }
        }
        endRow();
    }

    const std::uint8_t* data_;
    std::uint64_t size_;
    std::uint64_t fileSize_;
    PictureInput* file_;
    const DecodeLimits& limits_;
    std::vector<std::uint8_t> whole_;
    std::uint32_t headerSize_ = 0;
    Header h_;
    Palette palette_{};
    std::uint64_t paletteEnd_ = 0;
};

void Put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

}  // namespace

Picture ReadBmp(PictureInput& input, PictureBound bound, const DecodeLimits& limits) {
    if (input.Memory() != nullptr) {
        return BmpDecoder(input.Memory(), std::size_t(input.Size()), limits).Decode(bound);
    }
    std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(input.Size(), kHeadBytes)));
    head.resize(input.ReadAt(0, head.data(), head.size()));
    return BmpDecoder(head.data(), head.size(), limits, &input).Decode(bound);
}

std::string EncodeBmp24(const Bitmap& bitmap) {
    const std::uint64_t width = std::uint64_t(bitmap.Width());
    const std::uint64_t height = std::uint64_t(bitmap.Height());
    const std::uint64_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = stride * height;
    const std::uint64_t offset = kFileHeaderSize + kInfoHeaderSize;
    std::string s;
    s.reserve(std::size_t(offset + imageSize));
    s += "BM";
    Put32(s, std::uint32_t(offset + imageSize));
    Put32(s, 0);
    Put32(s, std::uint32_t(offset));
    Put32(s, kInfoHeaderSize);
    Put32(s, std::uint32_t(width));
    Put32(s, std::uint32_t(height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, kBiRgb);
    Put32(s, std::uint32_t(imageSize));
    Put32(s, 2835);  // 72 dots per inch
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (std::uint64_t row = 0; row < height; ++row) {
        const std::uint32_t* in = bitmap.Row(int(height - 1 - row));
        for (std::uint64_t x = 0; x < width; ++x) {
            s.push_back(char(in[x] & 0xFF));
            s.push_back(char((in[x] >> 8) & 0xFF));
            s.push_back(char((in[x] >> 16) & 0xFF));
        }
        for (std::uint64_t pad = width * 3; pad < stride; ++pad) s.push_back('\0');
    }
    return s;
}

}  // namespace morcel
