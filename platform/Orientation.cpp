// A bounded reader of the EXIF orientation tag, and the eight ways to stand a picture upright.
#include "platform/Orientation.h"

#include <cstring>

namespace morcel {

namespace {

// Finds a number from 1 to 8 in a block of TIFF data, and copies a bitmap's pixels into a new
// bitmap in the order such a number calls for. ExifOrientation does the bounds checks and
// TiffReader only assembles integers, so a new read needs its own check first. Doubtful data
// yields 1, which Orient hands back untouched, so the result of one can go straight into the
// other. Nothing is shared between calls.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;

// Values are built byte by byte, so neither alignment nor the machine's own byte order matters: 01
// 12 reads as 0x0112 big-endian and 0x1201 little-endian.
struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool little;

    // Callers check that [at, at + 2) or [at, at + 4) lies in the data.
    std::uint32_t U16(std::size_t at) const {
        const std::uint8_t* p = data + at;
        return little ? std::uint32_t(p[0] | (p[1] << 8)) : std::uint32_t((p[0] << 8) | p[1]);
    }
    std::uint32_t U32(std::size_t at) const {
        const std::uint8_t* p = data + at;
        return little ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24
                      : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                            std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    }
};

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return 1;
    // TIFF offsets count from the TIFF header, so the start moves past the prefix and the size
    // shrinks with it.
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
        data += 6;
        size -= 6;
    }
    if (size < 8) return 1;
    TiffReader tiff{data, size, false};
    if (data[0] == 'I' && data[1] == 'I') {
        tiff.little = true;
    } else if (!(data[0] == 'M' && data[1] == 'M')) {
        return 1;
    }
    if (tiff.U16(2) != 42) return 1;
    const std::uint64_t directory = tiff.U32(4);
    // The first test keeps the subtraction from wrapping below zero; the second leaves room for
    // the two-byte entry count.
    if (directory > size || size - directory < 2) return 1;
    const std::uint64_t declared = tiff.U16(std::size_t(directory));
    // A count past the data's end reads only the entries that are there.
    const std::uint64_t room = (size - directory - 2) / 12;
    // With size 26 and the directory at 8, room is (26 - 8 - 2) / 12 = 1, so a declared count of
    // 20 reads one entry.
    const std::uint64_t count = declared < room ? declared : room;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t entry = std::size_t(directory + 2 + 12 * i);
        if (tiff.U16(entry) != kOrientationTag) continue;
        const std::uint32_t type = tiff.U16(entry + 2);
        if (tiff.U32(entry + 4) != 1) return 1;
        std::uint32_t value = 0;
        // A short fills the first two bytes of the four-byte value field: big-endian 00 06 00 00
        // is 6 here, but 0x60000 if read by U32.
        if (type == kTypeShort) {
            value = tiff.U16(entry + 8);
        } else if (type == kTypeLong) {
            value = tiff.U32(entry + 8);
        } else {
            return 1;
        }
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

std::unique_ptr<Bitmap> Orient(std::unique_ptr<Bitmap> bitmap, int orientation) {
    // Ownership passes through: these cases return the same bitmap. Otherwise the source lives
    // until the copy is complete, so both are in memory at once.
    if (!bitmap || orientation < 2 || orientation > 8 || bitmap->Empty()) return bitmap;
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    const Bitmap& in = *bitmap;
    if (!SwapsSides(orientation)) {
        auto out = std::make_unique<Bitmap>(w, h);
        for (int y = 0; y < h; ++y) {
            // Orientation 2 mirrors columns, 4 flips rows, and 3 does both, which is a half turn.
            const int sy = orientation == 2 ? y : h - 1 - y;
            const std::uint32_t* src = in.Row(sy);
            std::uint32_t* dst = out->Row(y);
            if (orientation == 4) {
                std::memcpy(dst, src, std::size_t(w) * sizeof(std::uint32_t));
            } else {
                for (int x = 0; x < w; ++x) dst[x] = src[w - 1 - x];
            }
        }
        return out;
    }
    // The result is h wide and w high; its pixel (x, y) comes from the source's (sx, sy).
    auto out = std::make_unique<Bitmap>(h, w);
    // For a source 3 wide and 2 high, the result's (0, 0) comes from (0, 1) under orientation 6
    // and from (2, 0) under 8.
    for (int y = 0; y < w; ++y) {
        std::uint32_t* dst = out->Row(y);
        for (int x = 0; x < h; ++x) {
            int sx = 0, sy = 0;
            switch (orientation) {
                case 5:  // transpose
                    sx = y;
                    sy = x;
                    break;
                case 6:  // a quarter turn clockwise
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:  // transverse
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                default:  // 8: a quarter turn anticlockwise
                    sx = w - 1 - y;
                    sy = x;
                    break;
            }
            dst[x] = in.Row(sy)[sx];
        }
    }
    return out;
}

}  // namespace morcel
