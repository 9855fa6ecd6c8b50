// Tests of reading pictures for the board: reduction, orientation, PNG and WebP, hostile files.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Orientation.h"
#include "platform/PictureFile.h"
#include "platform/RowReducer.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

// Gives a view, not a copy: the pointer is good only while the string lives and is not changed.
const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The default bound is 0 x 0, which asks for the picture at its full size.
Picture Decode(PictureKind kind, const std::string& s, PictureBound bound = {}) {
    return DecodePicture(kind, Bytes(s), s.size(), bound);
}

// A picture with detail in every channel: gradients and a fine checker.
std::unique_ptr<Bitmap> Pattern(int w, int h) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = std::uint32_t(x * 255 / std::max(1, w - 1));
            const std::uint32_t g = std::uint32_t(y * 255 / std::max(1, h - 1));
            // Blue alternates between 200 and 40 in squares of three pixels: at (4, 1) the sum is
            // 1 + 0, which is odd, so 200. Averaging over blocks that do not line up with the
            // squares gives values in between, which shows a misplaced block.
            const std::uint32_t bl = ((x / 3 + y / 3) & 1) ? 200 : 40;
            b->Row(y)[x] = (r << 16) | (g << 8) | bl;
        }
    }
    return b;
}

double MeanError(const Bitmap& a, const Bitmap& b) {
    // A mismatch returns a huge error instead of failing here, so the EXPECT_LT of the caller
    // fails and no row is read past its end.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 1e9;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t p = a.Row(y)[x], q = b.Row(y)[x];
            for (int s : {0, 8, 16}) sum += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
            // A stray top byte in the second picture, the decoded one, also gives the huge error,
            // since the channel sums cannot see it.
            if ((q >> 24) != 0) return 1e9;
        }
    }
    return sum / (3.0 * a.Width() * a.Height());
}

// The plain average of each kx x ky block, the oracle of the reducer.
std::unique_ptr<Bitmap> BoxAverage(const Bitmap& in, int kx, int ky) {
    // Rounds up, so a partial block at the edge still gets a pixel: 37 columns by threes give 13,
    // the last one covering a single column.
    const int ow = (in.Width() + kx - 1) / kx, oh = (in.Height() + ky - 1) / ky;
    auto out = std::make_unique<Bitmap>(ow, oh);
    for (int oy = 0; oy < oh; ++oy) {
        for (int ox = 0; ox < ow; ++ox) {
            std::uint64_t sum[3] = {0, 0, 0};
            int n = 0;
            // The limits are clipped to the picture, and n counts the pixels really visited, so
            // edge blocks are averaged over their own size and not over kx * ky.
            for (int y = oy * ky; y < std::min(in.Height(), (oy + 1) * ky); ++y) {
                for (int x = ox * kx; x < std::min(in.Width(), (ox + 1) * kx); ++x, ++n) {
                    const std::uint32_t p = in.Row(y)[x];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            // Adding n / 2 rounds to nearest: two white and two black pixels sum to 510 per
            // channel, and (510 + 2) / 4 gives 128, where plain division would give 127.
            out->Row(oy)[ox] = std::uint32_t((sum[0] + n / 2) / n) << 16 |
                               std::uint32_t((sum[1] + n / 2) / n) << 8 |
                               std::uint32_t((sum[2] + n / 2) / n);
        }
    }
    return out;
}

// Takes the rows as one contiguous array. The list carries no width, so pictures of different
// shapes but the same words in the same order would compare equal.
std::vector<std::uint32_t> PixelsOf(const Bitmap& b) {
    return {b.Bits(), b.Bits() + std::size_t(b.Width()) * std::size_t(b.Height())};
}

TEST(RowReducerTest, AveragesEachBlockInEitherRowOrder) {
    const auto picture = Pattern(37, 23);
    struct Case {
        int kx, ky;
    };
    // 37 x 23 divides evenly by few of these factors, so partial blocks occur on both edges. The
    // first case changes nothing and the last one reduces the picture to a single pixel.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 5}, Case{7, 1}, Case{37, 23}}) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.kx << " x " << c.ky << (bottomUp ? " up" : ""));
            RowReducer reducer(37, 23, c.kx, c.ky);
            // Each row is written into the buffer for its own y and then committed. Bottom-up
            // order starts at y = 22, as a BMP reader would, and must give the same picture.
            for (int i = 0; i < 23; ++i) {
                const int y = bottomUp ? 22 - i : i;
                std::memcpy(reducer.RowBuffer(y), picture->Row(y), 37 * 4);
                reducer.CommitRow(y);
            }
            EXPECT_EQ(PixelsOf(*reducer.Finish()), PixelsOf(*BoxAverage(*picture, c.kx, c.ky)));
        }
    }
    // Rows never given count as black.
    RowReducer reducer(4, 4, 2, 2);
    // One white row out of the two in the upper blocks gives (510 + 2) / 4 = 128, or 0x80. The
    // lower blocks receive nothing and stay black.
    std::fill(reducer.RowBuffer(0), reducer.RowBuffer(0) + 4, 0xFFFFFFu);
    reducer.CommitRow(0);
    const auto half = reducer.Finish();
    EXPECT_EQ(half->Row(0)[0], 0x808080u);
    EXPECT_EQ(half->Row(1)[0], 0u);
    // The factor is the largest that still covers the bound: 8000 / 4 = 2000 is at least 1920,
    // while 8000 / 5 = 1600 is not. A bound of 0 means no reduction.
    EXPECT_EQ(RowReducer::Factor(8000, 1920), 4);
    EXPECT_EQ(RowReducer::Factor(1920, 1920), 1);
    EXPECT_EQ(RowReducer::Factor(500, 0), 1);
}

TEST(ReducedReadTest, JpegCoversTheBoundAndKeepsItsOwnSize) {
    Bitmap picture(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture.Row(y)[x] =
                std::uint32_t(x * 255 / 799) << 16 | std::uint32_t(y * 255 / 599) << 8 | 90;
    const std::string jpeg = EncodeJpeg(picture, 95);
    // The full-size decode is the reference, because the JPEG loss is then the same on both sides
    // of the comparisons.
    const Picture full = Decode(PictureKind::Jpeg, jpeg);
    struct Case {
        PictureBound bound;
        int w, h;  // the bitmap held
    };
    // The held bitmap covers the bound on both sides, and a picture smaller than the bound is not
    // enlarged. For 300 x 520, the height needs 7/8, giving 700 x 525, and halving the columns
    // gives 350. For 40 x 20, 1/8 gives 100 x 75, then 50 x 25.
    const Case cases[] = {
        {{0, 0}, 800, 600},        // full size
        {{800, 600}, 800, 600},    // fits: 1/1
        {{1920, 1080}, 800, 600},  // fits: 1/1
        {{400, 300}, 400, 300},    // 4/8
        {{390, 100}, 400, 100},    // the width needs 4/8, then rows three by three
        {{300, 520}, 350, 525},    // the height needs 7/8, then columns two by two
        {{90, 60}, 100, 75},       // 1/8
        {{40, 20}, 50, 25},        // 1/8, then blocks of 2 x 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bound.width << " x " << c.bound.height);
        const Picture p = Decode(PictureKind::Jpeg, jpeg, c.bound);
        // These two fields keep the size of the picture itself, whatever size the bitmap is held
        // at.
        EXPECT_EQ(p.width, 800);
        EXPECT_EQ(p.height, 600);
        // The null pointer and the size are checked with ASSERT because the comparisons below read
        // the pixels.
        ASSERT_NE(p.pixels, nullptr);
        ASSERT_EQ(p.pixels->Width(), c.w);
        ASSERT_EQ(p.pixels->Height(), c.h);
        // At the full width the pixels must be identical to the unbounded decode. A reduced
        // picture is compared with a box average only if both sides divide evenly; 350 x 525 does
        // not, so there only the size is checked.
        if (c.w == 800) {
            EXPECT_EQ(PixelsOf(*p.pixels), PixelsOf(*full.pixels));
        } else if (800 % c.w == 0 && 600 % c.h == 0) {
            // The reduced picture looks like the full one averaged.
            EXPECT_LT(MeanError(*BoxAverage(*full.pixels, 800 / c.w, 600 / c.h), *p.pixels), 2.0);
        }
    }
}

TEST(ReducedReadTest, BmpIsReducedWhileItsRowsAreRead) {
    const auto picture = Pattern(301, 203);
    const std::string bmp = EncodeBmp24(*picture);
    TakePeakPictureBytes();
    // 301 / 100 and 203 / 60 both give a factor of 3, so the bitmap held is 101 x 68, or 27472
    // bytes.
    const Picture p = Decode(PictureKind::Bmp, bmp, {100, 60});
    EXPECT_EQ(p.width, 301);
    EXPECT_EQ(p.height, 203);
    // The BMP loses nothing and the reducer rounds as BoxAverage does, so the result must match
    // exactly.
    EXPECT_EQ(PixelsOf(*p.pixels), PixelsOf(*BoxAverage(*picture, 3, 3)));
    // The reduced bitmap, a row and the sums: far less than the 244 kB of the full picture.
    EXPECT_LT(TakePeakPictureBytes(), 40000u);
}

// ---- Orientation.

// A TIFF block holding `entries` (tag, type, count, value) in IFD0, little or big endian.
struct Entry {
    // One 12-byte directory entry. In TIFF, type 3 is a 16-bit number and type 4 a 32-bit one;
    // Tiff writes the value differently for the two.
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
// By default the directory follows the 8-byte header and declares its true number of entries. A
// far offset or another declared count makes a block that promises more than it holds.
std::string Tiff(bool little, const std::vector<Entry>& entries, std::uint32_t ifd = 8,
                 int declared = -1) {
    std::string s;
    // Everything after the two order letters goes through this and put32, so one flag switches the
    // whole block.
    auto put16 = [&](std::uint32_t v) {
        if (little) {
            s += char(v & 0xFF), s += char(v >> 8 & 0xFF);
        } else {
            s += char(v >> 8 & 0xFF), s += char(v & 0xFF);
        }
    };
    auto put32 = [&](std::uint32_t v) {
        if (little) {
            put16(v & 0xFFFF), put16(v >> 16);
        } else {
            put16(v >> 16), put16(v & 0xFFFF);
        }
    };
    // The two letters tell the reader the byte order of what follows, and 42 is the number that
    // marks a TIFF block.
    s += little ? "II" : "MM";
    put16(42);
    put32(ifd);
    // A directory said to lie far away is simply not there.
    if (ifd > 64) return s;
    while (s.size() < ifd) s += '\0';
    put16(declared >= 0 ? std::uint32_t(declared) : std::uint32_t(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        // A 16-bit value sits in the first two bytes of the four-byte field in both byte orders: 6
        // is 06 00 00 00 in little endian and 00 06 00 00 in big endian. Writing it with put32
        // would misplace it in the second.
        if (e.type == 3) {
            put16(e.value);
            put16(0);
        } else {
            put32(e.value);
        }
    }
    // The offset of the next directory: zero ends the chain.
    put32(0);
    return s;
}

TEST(OrientationTest, ReadsTheTagAndNothingPastTheData) {
    // A harmless entry placed before or after the orientation, so the reader has to step over
    // entries of another tag.
    const Entry width{0x0100, 3, 1, 640};
    struct Case {
        const char* name;
        std::string data;
        int expected;
    };
    // Whatever cannot be used gives 1, the upright orientation. In the case of the short entry,
    // the second one starts at byte 22 and only four of its bytes remain. A count of 65535 does
    // not hide the valid entry read before the data ends. The offset 0xFFFFFFF0 is so close to the
    // limit that adding 16 in 32 bits would wrap to zero.
    const Case cases[] = {
        {"little endian", Tiff(true, {width, {0x0112, 3, 1, 6}}), 6},
        {"big endian", Tiff(false, {{0x0112, 3, 1, 8}, width}), 8},
        {"JPEG prefix", std::string("Exif\0\0", 6) + Tiff(true, {{0x0112, 3, 1, 3}}), 3},
        {"as a long", Tiff(false, {{0x0112, 4, 1, 5}}), 5},
        {"out of range", Tiff(true, {{0x0112, 3, 1, 9}}), 1},
        {"zero", Tiff(true, {{0x0112, 3, 1, 0}}), 1},
        {"wrong type", Tiff(true, {{0x0112, 2, 1, 6}}), 1},
        {"two values", Tiff(true, {{0x0112, 3, 2, 6}}), 1},
        {"absent", Tiff(true, {width}), 1},
        {"directory past the end", Tiff(true, {{0x0112, 3, 1, 6}}, 0xFFFFFFF0u), 1},
        {"count past the end", Tiff(true, {{0x0112, 3, 1, 6}}, 8, 0xFFFF), 6},
        {"entry cut short", Tiff(true, {width, {0x0112, 3, 1, 6}}).substr(0, 26), 1},
        {"bad magic", "II\x2B\0\x08\0\0\0", 1},
        {"not TIFF", "hello, world", 1},
        {"empty", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExifOrientation(Bytes(c.data), c.data.size()), c.expected) << c.name;
    }
    // A null pointer with a length of 10 must not be read, whatever the length says.
    EXPECT_EQ(ExifOrientation(nullptr, 10), 1);
}

TEST(OrientationTest, TurnsEachOfTheEightWays) {
    // A 3 x 2 picture whose pixel at (x, y) is x + 10 y, and each orientation's result as rows.
    auto source = std::make_unique<Bitmap>(3, 2);
    // Each value names its source position, so 12 is the pixel at x = 2, y = 1, and a misplaced
    // pixel shows where it came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) source->Row(y)[x] = std::uint32_t(x + 10 * y);
    // Entry 0 is a filler so that the orientation serves as the index. For 6 the first row is 10,
    // 0: the left column read from the bottom up, which is a quarter turn clockwise. Entries 5 to
    // 8 swap width and height.
    const std::vector<std::vector<std::uint32_t>> expected[9] = {
        {},
        {{0, 1, 2}, {10, 11, 12}},
        {{2, 1, 0}, {12, 11, 10}},
        {{12, 11, 10}, {2, 1, 0}},
        {{10, 11, 12}, {0, 1, 2}},
        {{0, 10}, {1, 11}, {2, 12}},
        {{10, 0}, {11, 1}, {12, 2}},
        {{12, 2}, {11, 1}, {10, 0}},
        {{2, 12}, {1, 11}, {0, 10}},
    };
    for (int o = 1; o <= 8; ++o) {
        // Orient takes ownership of the bitmap, so each turn needs a fresh copy of the source.
        auto copy = std::make_unique<Bitmap>(3, 2);
        std::memcpy(copy->Bits(), source->Bits(), 6 * 4);
        const auto turned = Orient(std::move(copy), o);
        // The height is asserted because the loop uses it to index the expected rows.
        ASSERT_EQ(turned->Height(), int(expected[o].size())) << o;
        for (int y = 0; y < turned->Height(); ++y) {
            const std::vector<std::uint32_t> row(turned->Row(y), turned->Row(y) + turned->Width());
            EXPECT_EQ(row, expected[o][std::size_t(y)]) << "orientation " << o << " row " << y;
        }
    }
}

// A JPEG with an APP1 "Exif" segment giving the orientation, right after SOI.
std::string JpegWithOrientation(const Bitmap& picture, int orientation) {
    const std::string jpeg = EncodeJpeg(picture, 95);
    const std::string exif =
        std::string("Exif\0\0", 6) + Tiff(false, {{0x0112, 3, 1, std::uint32_t(orientation)}});
    // The length field of a JPEG segment counts its own two bytes but not the marker: 6 for the
    // prefix, 26 for the TIFF block and 2 make 34, written 00 22. It must fit in 16 bits.
    const std::size_t length = exif.size() + 2;
    const std::string app1 =
        std::string("\xFF\xE1") + char(length >> 8) + char(length & 0xFF) + exif;
    // The first two bytes are the start marker; the new segment goes between them and the rest,
    // which stays untouched.
    return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

TEST(OrientationTest, JpegComesUprightBeforeAndAfterReduction) {
    // Left half red, right half blue, stored 64 x 32; orientation 6 turns it a quarter clockwise,
    // so the red half comes on top.
    Bitmap picture(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) picture.Row(y)[x] = x < 32 ? 0xFF0000u : 0x0000FFu;
    const std::string jpeg = JpegWithOrientation(picture, 6);
    // The bound is given for the upright picture: 8 wide and 16 high, although the stored one is
    // wider than it is high.
    for (const PictureBound bound : {PictureBound{}, PictureBound{8, 16}}) {
        SCOPED_TRACE(bound.width);
        const Picture p = Decode(PictureKind::Jpeg, jpeg, bound);
        // The stored size is 64 x 32; the size reported is that after the quarter turn.
        EXPECT_EQ(p.width, 32);
        EXPECT_EQ(p.height, 64);
        const Bitmap& b = *p.pixels;
        // The shape must stay one to two at either size. This also fails if the bitmap were
        // reduced but not turned.
        EXPECT_EQ(b.Width() * 2, b.Height());
        EXPECT_GE(b.Width(), bound.width);
        EXPECT_GE(b.Height(), bound.height);
        // Samples lie one row inside the top and bottom edges, far from the middle, where red
        // meets blue and the compression mixes them. The threshold of 200 leaves room for the
        // loss.
        const std::uint32_t top = b.Row(1)[b.Width() / 2], bottom = b.Row(b.Height() - 2)[1];
        EXPECT_GT((top >> 16) & 0xFF, 200u);
        EXPECT_GT(bottom & 0xFF, 200u);
    }
}

// ---- PNG.

struct PngSpec {
    int width = 0, height = 0, colourType = PNG_COLOR_TYPE_RGB, bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // May be shorter than the palette: PNG treats the remaining colours as opaque.
    std::vector<png_byte> paletteAlpha;
    bool hasKey = false;  // one grey or RGB value stands for transparent
    // Given in the sample units of the file, so for a 2-bit grey picture the value lies between 0
    // and 3.
    png_color_16 key{};
    // The bare TIFF block: the PNG chunk does not carry the Exif prefix that a JPEG segment has.
    std::string exif;
};

PngSpec Spec(int width, int height, int colourType = PNG_COLOR_TYPE_RGB, int bitDepth = 8) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = colourType;
    spec.bitDepth = bitDepth;
    return spec;
}

// Writes a PNG with libpng; `sample(x, y, channel)` gives each stored sample.
template <typename Sample>
std::string WritePng(const PngSpec& spec, Sample sample) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands each piece of output to this callback, which appends it to the string behind
    // the io pointer. The string must therefore outlive the writing.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth,
                 spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette, transparency and EXIF must be set before png_write_info, which writes the chunks
    // that come ahead of the image data.
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    }
    if (spec.hasKey) png_set_tRNS(png, info, nullptr, 0, &spec.key);
    if (!spec.exif.empty()) {
        png_set_eXIf_1(png, info, png_uint_32(spec.exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(spec.exif.data())));
    }
    png_write_info(png, info);
    const int channels = spec.colourType == PNG_COLOR_TYPE_RGB          ? 3
                         : spec.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : spec.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    // Rounds up to whole bytes: 21 pixels of 1 bit take 3 bytes, with three unused bits at the
    // end.
    const int rowBytes = (spec.width * channels * spec.bitDepth + 7) / 8;
    // The rows start at zero, because samples narrower than a byte are joined with |= below. They
    // stay allocated until the image is written, since libpng receives only pointers to them.
    std::vector<std::vector<png_byte>> rows(std::size_t(spec.height),
                                            std::vector<png_byte>(std::size_t(rowBytes)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < spec.height; ++y) {
        auto& row = rows[std::size_t(y)];
        for (int x = 0; x < spec.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Must fit in the bit depth: in a depth below 8, a larger value would spill into
                // the neighbouring pixels.
                const unsigned v = sample(x, y, c);
                const int bit = (x * channels + c) * spec.bitDepth;
                if (spec.bitDepth == 16) {
                    // PNG stores 16-bit samples high byte first.
                    row[std::size_t(bit / 8)] = png_byte(v >> 8);
                    row[std::size_t(bit / 8 + 1)] = png_byte(v);
                } else {
                    // Samples fill a byte from its high end: at 2 bits, pixel 1 starts at bit 2
                    // and is shifted left by 8 - 2 - 2 = 4. At 8 bits the shift is 0.
                    row[std::size_t(bit / 8)] |= png_byte(v << (8 - spec.bitDepth - bit % 8));
                }
            }
        }
        pointers.push_back(row.data());
    }
    // Takes the rows all together because an interlaced file passes over them several times;
    // libpng picks the pixels of each pass itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngTest, ReadsEveryKind) {
    const auto picture = Pattern(21, 13);
    auto channel = [&](int x, int y, int shift) { return (picture->Row(y)[x] >> shift) & 0xFF; };
    // Channel 0 is red at shift 16, channel 1 green at 8 and channel 2 blue at 0.
    auto rgb = [&](int x, int y, int c) { return unsigned(channel(x, y, 16 - 8 * c)); };
    struct Case {
        const char* name;
        std::string png;
        std::function<std::uint32_t(int x, int y)> expected;
    };
    PngSpec spec = Spec(21, 13);
    std::vector<Case> cases;
    // Each kind plain and interlaced (held at its own depth, brought to colour as libpng would).
    const auto add = [&](const char* name, PngSpec kind, auto sample,
                         std::function<std::uint32_t(int x, int y)> expected) {
        cases.push_back({name, WritePng(kind, sample), expected});
        // The spec is the lambda's own copy, so the flag does not leak into the caller's spec and
        // its later uses.
        kind.interlaced = true;
        cases.push_back({name, WritePng(kind, sample), expected});
    };
    add("rgb 8", spec, rgb, [&](int x, int y) { return picture->Row(y)[x]; });
    PngSpec deep = spec;
    deep.bitDepth = 16;
    // Multiplying by 257 repeats the byte, 0xAB becoming 0xABAB, so bringing the sample back to 8
    // bits gives the original value exactly.
    add(
        "rgb 16", deep, [&](int x, int y, int c) { return rgb(x, y, c) * 257; },
        [&](int x, int y) { return picture->Row(y)[x]; });
    PngSpec grey = Spec(21, 13, PNG_COLOR_TYPE_GRAY, 8);
    add(
        "grey 8", grey, [](int x, int, int) { return unsigned(x * 12); },
        [](int x, int) { return std::uint32_t(x * 12) * 0x010101u; });
    PngSpec bilevel = Spec(21, 13, PNG_COLOR_TYPE_GRAY, 1);
    add(
        "grey 1", bilevel, [](int x, int y, int) { return unsigned((x + y) & 1); },
        [](int x, int y) { return (x + y) & 1 ? 0xFFFFFFu : 0u; });
    PngSpec palette = Spec(21, 13, PNG_COLOR_TYPE_PALETTE, 4);
    // Three colours where 4 bits could address sixteen; the samples use indices 0 to 2 only.
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.paletteAlpha = {255, 255, 0};  // the third colour is transparent: white
    add(
        "palette 4 with transparency", palette, [](int x, int, int) { return unsigned(x % 3); },
        [](int x, int) { return x % 3 == 0   ? 0xFF0000u
                                : x % 3 == 1 ? 0x00FF00u
                                             : 0xFFFFFFu; });
    PngSpec alpha = Spec(21, 13, PNG_COLOR_TYPE_RGB_ALPHA, 8);
    // Black at alpha 0, 51 and 255: white, light grey, black.
    add(
        "alpha over white", alpha,
        [](int x, int, int c) {
            // The colour samples are zero, and alpha is 0, 102 and 255 as x % 3 goes from 0 to 2.
            // Black over white then reads 255, 153 and 0, which is the 255 - a expected below.
            return c < 3 ? 0u : unsigned(x % 3 * 102 + (x % 3 == 2 ? 51 : 0));
        },
        [](int x, int) {
            const std::uint32_t a = std::uint32_t(x % 3 * 102 + (x % 3 == 2 ? 51 : 0));
            return (255 - a) * 0x010101u;
        });
    // Alpha is at its 16-bit maximum of 65535, so the grey must come through unmixed.
    PngSpec greyAlpha = Spec(21, 13, PNG_COLOR_TYPE_GRAY_ALPHA, 16);
    add(
        "grey alpha 16", greyAlpha,
        [](int x, int, int c) { return c == 0 ? unsigned(x * 12 * 257) : 65535u; },
        [](int x, int) { return std::uint32_t(x * 12) * 0x010101u; });
    PngSpec greyKey = Spec(21, 13, PNG_COLOR_TYPE_GRAY, 2);
    greyKey.hasKey = true;
    // The four greys widen to 0, 85, 170 and 255. Value 1 would read 85 if it were not the
    // transparent one.
    greyKey.key.gray = 1;  // the second of four greys is transparent: white
    add(
        "grey 2 with a transparent value", greyKey, [](int x, int, int) { return unsigned(x % 4); },
        [](int x, int) { return x % 4 == 1 ? 0xFFFFFFu : std::uint32_t(x % 4 * 85) * 0x010101u; });
    PngSpec rgbKey = Spec(21, 13, PNG_COLOR_TYPE_RGB, 16);
    rgbKey.hasKey = true;
    // The key must match in its three 16-bit channels, as the even columns do. The odd ones hold
    // 1234, which scales to 1234 / 257 = 4.8 and rounds to 5; taking just the high byte would give
    // 4.
    rgbKey.key.red = 0, rgbKey.key.green = 0, rgbKey.key.blue = 65535;  // blue: white
    add(
        "rgb 16 with a transparent value", rgbKey,
        [](int x, int, int c) { return x % 2 == 0 && c == 2 ? 65535u
                                       : x % 2 == 1         ? 1234u
                                                            : 0u; },
        [](int x, int) { return x % 2 == 0 ? 0xFFFFFFu : 0x050505u; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = Decode(PictureKind::Png, c.png);
        ASSERT_EQ(p.width, 21);
        ASSERT_EQ(p.height, 13);
        // Counts the wrong pixels, so a bad case gives one failure instead of up to 273.
        int wrong = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x) wrong += p.pixels->Row(y)[x] != c.expected(x, y);
        EXPECT_EQ(wrong, 0);
        // Reduced, the same picture averaged.
        const Picture r = Decode(PictureKind::Png, c.png, {10, 6});
        // The reference is built from the expected final colours and then averaged: transparency
        // must be laid over white before the reduction. The bound of 10 x 6 gives a factor of 2
        // each way, hence 11 x 7 pixels.
        Bitmap full(21, 13);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x) full.Row(y)[x] = c.expected(x, y);
        EXPECT_EQ(PixelsOf(*r.pixels), PixelsOf(*BoxAverage(full, 2, 2)));
    }
}

TEST(PngTest, OrientationAndDamage) {
    const auto picture = Pattern(16, 8);
    auto rgb = [&](int x, int y, int c) { return (picture->Row(y)[x] >> (16 - 8 * c)) & 0xFF; };
    PngSpec turned = Spec(16, 8);
    // The value 8 swaps the sides, so 16 x 8 reads as 8 x 16, and the top right corner of the
    // stored picture becomes the top left one.
    turned.exif = Tiff(true, {{0x0112, 3, 1, 8}});
    const Picture p = Decode(PictureKind::Png, WritePng(turned, rgb));
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 16);
    EXPECT_EQ(p.pixels->Row(0)[0], picture->Row(0)[15]);  // a quarter turn anticlockwise

    const std::string good = WritePng(Spec(16, 8), rgb);
    std::string badCrc = good;
    // The signature takes 8 bytes, the chunk's length and type 4 each and its data 13, so the CRC
    // starts at byte 29.
    badCrc[29] ^= 0x55;  // the IHDR chunk's CRC
    std::string huge = good;
    huge[16] = char(0x7F);  // a width of about two thousand million
    // The IHDR of a picture of 900000 x 900000 over a few bytes of data, CRC mended.
    std::string claimed = good;
    const std::uint32_t side = 900000;
    // Width and height are the first two fields of the IHDR data, at bytes 16 and 20, with the
    // high byte first.
    for (int i = 0; i < 4; ++i) {
        claimed[std::size_t(16 + i)] = char(side >> (24 - 8 * i));
        claimed[std::size_t(20 + i)] = char(side >> (24 - 8 * i));
    }
    // A PNG chunk's CRC covers the type and the data but not the length: 4 + 13 = 17 bytes from
    // byte 12. It has to be mended so that the claimed size itself is judged and not a damaged
    // chunk.
    const std::uint32_t crc =
        std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(claimed.data() + 12), 17));
    for (int i = 0; i < 4; ++i) claimed[std::size_t(29 + i)] = char(crc >> (24 - 8 * i));
    TakePeakPictureBytes();
    // The last string is the signature alone. Its length is passed explicitly, as for other binary
    // strings here, so that the content does not depend on where a zero byte falls.
    for (const std::string& bad : {good.substr(0, good.size() / 2), good.substr(0, 30), badCrc,
                                   huge, claimed, std::string("\x89PNG\r\n\x1A\n", 8)}) {
        SCOPED_TRACE(bad.size());
        EXPECT_THROW(Decode(PictureKind::Png, bad), InvalidPicture);
        // The bounded reading takes the same files, since reducing must not turn a refusal into a
        // partial picture.
        EXPECT_THROW(Decode(PictureKind::Png, bad, {1920, 1080}), InvalidPicture);
    }
    // Covers the refusals since the peak was taken above: less than a thousand bytes, so no
    // picture of even the true 16 x 8 size plus its rows at a larger claim was held.
    EXPECT_LT(TakePeakPictureBytes(), 1000u);
}

// ---- WebP.

std::string Lossless(const Bitmap& b, bool withAlpha, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t p = b.Row(y)[x];
            // The encoder wants bytes in the order red, green, blue, alpha, not words. The alpha
            // argument counts only if withAlpha is set; otherwise the pixels are opaque.
            rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                     withAlpha ? alpha : std::uint8_t(255)});
        }
    }
    std::uint8_t* out = nullptr;
    const std::size_t n =
        WebPEncodeLosslessRGBA(rgba.data(), b.Width(), b.Height(), b.Width() * 4, &out);
    // The encoder allocates the output, so it is copied into a string before WebPFree gives it
    // back.
    std::string s(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return s;
}

std::string Lossy(const Bitmap& b) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t p = b.Row(y)[x];
            rgb.insert(rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
    }
    std::uint8_t* out = nullptr;
    // The stride is the length of a row in bytes, three per pixel with no padding.
    const std::size_t n = WebPEncodeRGB(rgb.data(), b.Width(), b.Height(), b.Width() * 3, 95, &out);
    std::string s(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return s;
}

// An animation of two frames: the first all of `first`, the second black.
std::string Animation(const Bitmap& first) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(first.Width(), first.Height(), &options);
    WebPConfig config;
    WebPConfigInit(&config);
    // Lossless frames allow the test to compare the first one pixel by pixel.
    config.lossless = 1;
    for (int frame = 0; frame < 2; ++frame) {
        WebPPicture pic;
        WebPPictureInit(&pic);
        // Must be set before WebPPictureAlloc, which uses it to choose between the ARGB buffer
        // written below and the YUV planes.
        pic.use_argb = 1;
        pic.width = first.Width();
        pic.height = first.Height();
        WebPPictureAlloc(&pic);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                pic.argb[y * pic.argb_stride + x] =
                    frame == 0 ? 0xFF000000u | first.Row(y)[x] : 0xFF000000u;
        // The third argument is the start of the frame in milliseconds: 0 for the first and 100
        // for the second.
        WebPAnimEncoderAdd(encoder, &pic, frame * 100, &config);
        WebPPictureFree(&pic);
    }
    // A null frame ends the animation; its time, 200, fixes how long the second frame lasts.
    WebPAnimEncoderAdd(encoder, nullptr, 200, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    // The assembled file belongs to data, so it is copied before WebPDataClear frees it.
    std::string s(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return s;
}

// The same bitstream in an extended file with an EXIF chunk.
std::string WithExif(const std::string& webp, const std::string& exif) {
    WebPData image{Bytes(webp), webp.size()};
    // The 1 asks the mux to copy the bytes, here and for the chunk below, so it does not depend on
    // the strings behind the views.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPData chunk{Bytes(exif), exif.size()};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData out;
    // Assembling allocates the output, which is separate from the mux: each has its own release
    // below.
    WebPMuxAssemble(mux, &out);
    std::string s(reinterpret_cast<const char*>(out.bytes), out.size);
    WebPDataClear(&out);
    WebPMuxDelete(mux);
    return s;
}

TEST(WebpTest, ReadsEveryKind) {
    const auto picture = Pattern(40, 30);
    {
        SCOPED_TRACE("lossless");
        const Picture p = Decode(PictureKind::Webp, Lossless(*picture, false, 255));
        EXPECT_EQ(PixelsOf(*p.pixels), PixelsOf(*picture));
        // The reduced reading still reports the picture's own width of 40, while the bitmap held
        // is 20 x 15. The comparison with the box average allows a small error instead of asking
        // for equal pixels.
        const Picture r = Decode(PictureKind::Webp, Lossless(*picture, false, 255), {20, 15});
        EXPECT_EQ(r.width, 40);
        EXPECT_EQ(r.pixels->Width(), 20);
        EXPECT_EQ(r.pixels->Height(), 15);
        EXPECT_LT(MeanError(*BoxAverage(*picture, 2, 2), *r.pixels), 3.0);
    }
    {
        SCOPED_TRACE("lossy");
        // Lossy coding blurs the fine checker of Pattern, so this case uses ramps without sharp
        // edges. They end at 234 and 232, within a byte.
        Bitmap smooth(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                smooth.Row(y)[x] = std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8) << 8 | 128;
        const Picture p = Decode(PictureKind::Webp, Lossy(smooth));
        EXPECT_LT(MeanError(smooth, *p.pixels), 3.0);
    }
    {
        SCOPED_TRACE("alpha over white");
        // Nothing is painted: the case counts on a new bitmap being black. At alpha 51 over white,
        // each channel becomes 255 * (255 - 51) / 255 = 204.
        Bitmap black(8, 8);
        const Picture p = Decode(PictureKind::Webp, Lossless(black, true, 51));
        EXPECT_NEAR(int(p.pixels->Row(4)[4] & 0xFF), 204, 1);
        EXPECT_EQ(p.pixels->Row(4)[4] >> 24, 0u);
    }
    {
        SCOPED_TRACE("animation");
        // The second frame is black, so equality shows that the first one was returned and the two
        // were not mixed.
        const Picture p = Decode(PictureKind::Webp, Animation(*picture));
        EXPECT_EQ(PixelsOf(*p.pixels), PixelsOf(*picture));
    }
    {
        SCOPED_TRACE("orientation");
        const Picture p = Decode(PictureKind::Webp, WithExif(Lossless(*picture, false, 255),
                                                             Tiff(true, {{0x0112, 3, 1, 3}})));
        // Orientation 3 is a half turn: the first pixel comes from the last column, 39, of the
        // last row, 29.
        EXPECT_EQ(p.pixels->Row(0)[0], picture->Row(29)[39]);
    }
}

TEST(WebpTest, DamageIsRefused) {
    const auto picture = Pattern(40, 30);
    const std::string good = Lossy(*picture);
    std::string claimed = good;
    // The VP8 frame header's sizes (14 bits each) after the start code: 16383 x 16383.
    const std::size_t start = claimed.find("\x9D\x01\x2A");
    // Without this check, a failed search would make the writes below index far outside the
    // string.
    ASSERT_NE(start, std::string::npos);
    // Each size is stored low byte first in 14 bits, so FF 3F gives 0x3FFF = 16383. Held in full,
    // such a picture would take about 1 GB.
    claimed[start + 3] = char(0xFF), claimed[start + 4] = char(0x3F);
    claimed[start + 5] = char(0xFF), claimed[start + 6] = char(0x3F);
    TakePeakPictureBytes();
    for (const std::string& bad : {good.substr(0, good.size() / 2), good.substr(0, 20), claimed,
                                   std::string("RIFF\0\0\0\0WEBP", 12)}) {
        SCOPED_TRACE(bad.size());
        // At full size either kind of refusal will do, so the base type is enough.
        EXPECT_THROW(Decode(PictureKind::Webp, bad), std::exception);
        // Two exception types are acceptable, which EXPECT_THROW cannot express. Another type
        // escapes the try and fails the test, as does a successful decode.
        try {
            Decode(PictureKind::Webp, bad, {1920, 1080});
            ADD_FAILURE() << "decoded";
        } catch (const InvalidPicture&) {
        } catch (const PictureTooLarge&) {
        }
    }
    // The limit is 64 MiB and not zero: a reader may have begun its bitmap before it meets the
    // damage.
    EXPECT_LE(TakePeakPictureBytes(), std::size_t(64) * 1024 * 1024);
}

// ---- Files.

class LoadPictureTest : public FolderTest {};

TEST_F(LoadPictureTest, ExtensionChoosesTheReader) {
    const auto picture = Pattern(12, 9);
    const std::string jpeg = EncodeJpeg(*picture, 90);
    const std::string png = WritePng(Spec(12, 9), [&](int x, int y, int c) {
        return (picture->Row(y)[x] >> (16 - 8 * c)) & 0xFF;
    });
    const std::string webp = Lossless(*picture, false, 255);
    struct Case {
        const char* name;
        // A reference, so the strings above must outlive the loops, as they do.
        const std::string& content;
    };
    for (const Case& c :
         {Case{"a.jpeg", jpeg}, Case{"b.JPE", jpeg}, Case{"c.Jpg", jpeg}, Case{"d.png", png},
          Case{"e.PNG", png}, Case{"f.webp", webp}, Case{"g.WebP", webp}}) {
        // 12 / 6 and 9 / 4 both give a factor of 2, so the three formats must all hold a bitmap 6
        // pixels wide.
        const Picture p = LoadPicture(Write(c.name, c.content), {6, 4});
        EXPECT_EQ(p.width, 12) << c.name;
        EXPECT_EQ(p.pixels->Width(), 6) << c.name;
    }
    // The first three contents are valid but belong to another extension, and the last has an
    // extension that no reader serves.
    for (const Case& c :
         {Case{"h.png", jpeg}, Case{"i.webp", png}, Case{"j.jpeg", webp}, Case{"k.gif", png}}) {
        EXPECT_THROW(LoadPicture(Write(c.name, c.content), {}), InvalidPicture) << c.name;
    }
}

TEST_F(LoadPictureTest, BmpFilesAreReadRowByRow) {
    const auto picture = Pattern(1200, 900);
    const std::string bmp = EncodeBmp24(*picture);
    const std::string path = Write("grande.bmp", bmp);
    TakePeakPictureBytes();
    // The factor is 1200 / 300 = 4 and 900 / 200 = 4, so 300 x 225 pixels are held, or 270000
    // bytes. The full picture would take 4320000, far over the limit checked next.
    const Picture p = LoadPicture(path, {300, 200});
    // The file is 3.2 MB; the reader holds the reduced picture and one row.
    EXPECT_LT(TakePeakPictureBytes(), 400000u);
    EXPECT_EQ(p.width, 1200);
    EXPECT_EQ(PixelsOf(*p.pixels), PixelsOf(*BoxAverage(*picture, 4, 4)));
    // A row is 3600 bytes, so the cut removes the last stored row and part of the one before it.
    // The reader finds this only when the rows run out or from the file's length, and must refuse
    // either way.
    EXPECT_THROW(LoadPicture(Write("coupee.bmp", bmp.substr(0, bmp.size() - 4000)), {300, 200}),
                 InvalidPicture);

    // Run-length data, bottom up: a 4 x 2 picture of runs and ends of line.
    std::string rle(54 + 8 + 16, '\0');
    auto put32 = [&rle](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) rle[at + std::size_t(i)] = char(v >> (8 * i));
    };
    rle[0] = 'B', rle[1] = 'M';
    // The pixel offset is 54 + 8 = 62, after two palette entries; then come the header size, the
    // width of 4 and the height of 2.
    put32(10, 62), put32(14, 40), put32(18, 4), put32(22, 2);
    // One plane, 8 bits, compression 1 and two colours used, each in the low byte of a
    // little-endian field whose other bytes are already zero.
    rle[26] = 1, rle[28] = 8, rle[30] = 1, rle[46] = 2;
    put32(54, 0x0000FF), put32(58, 0xFF0000);  // 0 blue, 1 red
    // Two red and two blue fill the bottom row, one blue and three red the top one. The end of
    // line after the top row is accepted because no pixel follows it.
    const char data[] = {2, 1, 2, 0, 0, 0, 1, 0, 3, 1, 0, 0, 0, 1, 0, 1};
    rle.replace(62, 16, data, 16);
    const Picture r = LoadPicture(Write("rle.bmp", rle), {});
    const Picture m = DecodePicture(PictureKind::Bmp, Bytes(rle), rle.size());
    // The same bytes read from a file and from memory must give the same picture.
    EXPECT_EQ(PixelsOf(*r.pixels), PixelsOf(*m.pixels));
    EXPECT_EQ(PixelsOf(*r.pixels),
              (std::vector<std::uint32_t>{0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000,
                                          0xFF0000, 0x0000FF, 0x0000FF}));
}

TEST_F(LoadPictureTest, SmallFilesNeverTakeMuchMemory) {
    // Hostile files under a megabyte: none makes a reader hold more than 64 MB of pixels, with
    // the board's bound or without it.
    std::string bmp = EncodeBmp24(*Pattern(4, 4));
    auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (8 * i));
    };
    // The sizes at bytes 18 and 22 are raised from 4 to 6000 while the pixel data keeps its 48
    // bytes.
    put32(bmp, 18, 6000);
    put32(bmp, 22, 6000);
    std::string rle(54 + 8, '\0');
    rle[0] = 'B', rle[1] = 'M';
    // The pixel offset of 62 is the very end of the file, so there is no run-length data for the
    // 40 million pixels claimed.
    put32(rle, 10, 62), put32(rle, 14, 40), put32(rle, 18, 6324), put32(rle, 22, 6324);
    rle[26] = 1, rle[28] = 8, rle[30] = 1;
    const std::string claimedJpeg = [] {
        std::string j = EncodeJpeg(*Pattern(8, 8), 50);
        const std::size_t sof = j.find("\xFF\xC0");
        const char size[4] = {char(6000 >> 8), char(6000 & 0xFF), char(6000 >> 8),
                              char(6000 & 0xFF)};
        // Five bytes into the frame header come the height and the width, high byte first; both
        // become 6000.
        j.replace(sof + 5, 4, size, 4);
        return j;
    }();
    // A real, flat 6000 x 6000 JPEG is only a few hundred kilobytes.
    Bitmap flat(6000, 6000);
    // The test's own bitmap takes 144 MB. It is made before the peak is reset in the loop, so it
    // does not count against the reader.
    const std::string flatJpeg = EncodeJpeg(flat, 50);
    ASSERT_LT(flatJpeg.size(), 1024u * 1024);
    struct Case {
        const char* name;
        const std::string& content;
        bool hostile;  // also at full size; a real picture is only bounded by the board
    };
    for (const Case& c : {Case{"a.bmp", bmp, true}, Case{"b.bmp", rle, true},
                          Case{"c.jpg", claimedJpeg, true}, Case{"d.jpg", flatJpeg, false}}) {
        for (const PictureBound bound : {PictureBound{1920, 1080}, PictureBound{}}) {
            // At full size the flat picture is valid and needs 144 MB by itself, so the limit of
            // 64 MiB applies to it only with a bound.
            if (!c.hostile && bound.width == 0) continue;
            SCOPED_TRACE(::testing::Message() << c.name << " " << bound.width);
            TakePeakPictureBytes();
            // Decoding and either refusal are all accepted: what this test measures is the peak.
            try {
                LoadPicture(Write(c.name, c.content), bound);
            } catch (const InvalidPicture&) {
            } catch (const PictureTooLarge&) {
            }
            EXPECT_LE(TakePeakPictureBytes(), std::size_t(64) * 1024 * 1024);
        }
    }
}

// Writes the seed files of the PNG, WebP and EXIF fuzz targets: run with
// --gtest_also_run_disabled_tests and a filter.
TEST(PictureCorpus, DISABLED_WriteSeeds) {
    const std::string out = std::string(MORCEL_SOURCE_DIR) + "/fuzz/corpus/";
    // Creates the folders of the target as needed. The stream is a temporary, so each file is
    // complete when the call returns.
    auto save = [&](const std::string& name, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(out + name).parent_path());
        std::ofstream(out + name, std::ios::binary) << content;
    };
    const auto picture = Pattern(12, 8);
    auto rgb = [&](int x, int y, int c) { return (picture->Row(y)[x] >> (16 - 8 * c)) & 0xFF; };
    save("fuzz_png/rgb8.png", WritePng(Spec(12, 8), rgb));
    PngSpec interlaced = Spec(12, 8);
    interlaced.interlaced = true;
    save("fuzz_png/interlaced.png", WritePng(interlaced, rgb));
    // The largest samples are 8 * 7000 = 56000 for grey and 6 * 9000 = 54000 for alpha, so both
    // fit in 16 bits.
    save("fuzz_png/grey16alpha.png",
         WritePng(Spec(9, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 16),
                  [](int x, int y, int c) { return unsigned(c ? y * 9000 : x * 7000); }));
    PngSpec palette = Spec(9, 7, PNG_COLOR_TYPE_PALETTE, 2);
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    // Two alpha values for four colours: the last two count as opaque.
    palette.paletteAlpha = {255, 128};
    save("fuzz_png/palette2.png",
         WritePng(palette, [](int x, int, int) { return unsigned(x % 4); }));
    PngSpec turned = Spec(6, 4, PNG_COLOR_TYPE_GRAY, 1);
    turned.exif = Tiff(false, {{0x0112, 3, 1, 6}});
    save("fuzz_png/grey1exif.png",
         WritePng(turned, [](int x, int y, int) { return unsigned((x ^ y) & 1); }));
    save("fuzz_webp/lossless.webp", Lossless(*picture, false, 255));
    save("fuzz_webp/alpha.webp", Lossless(*picture, true, 100));
    save("fuzz_webp/lossy.webp", Lossy(*picture));
    save("fuzz_webp/animation.webp", Animation(*Pattern(6, 5)));
    save("fuzz_webp/exif.webp", WithExif(Lossy(*Pattern(8, 8)), Tiff(true, {{0x0112, 3, 1, 8}})));
    // The TIFF seeds come in both byte orders, with the orientation as a short and as a long, and
    // the third one adds the prefix found in JPEG files.
    save("fuzz_exif/little.tif", Tiff(true, {{0x0100, 3, 1, 640}, {0x0112, 3, 1, 6}}));
    save("fuzz_exif/big.tif", Tiff(false, {{0x0112, 4, 1, 3}}));
    save("fuzz_exif/app1.bin", std::string("Exif\0\0", 6) + Tiff(true, {{0x0112, 3, 1, 8}}));
    save("fuzz_jpeg/exif.jpg", JpegWithOrientation(*picture, 5));
}

}  // namespace
}  // namespace morcel
