// Tests of the BMP and JPEG readers, the writers and picture file loading.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/tests/JpegWriter.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first as BMP fields are stored: 0x1234 becomes 34 12.
// Higher bits are dropped, which is how a 32-bit width fits the two-byte field of the core header.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Goes through Put16 twice, low half first, so 0x12345678 becomes 78 56 34 12. A negative height
// arrives as its two's complement: -2 is stored as FE FF FF FF.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// What goes into a hand-made BMP file.
struct BmpSpec {
    // Picks the layout in MakeBmp: 12 gives the core header with 16-bit sizes and three-byte
    // palette entries, 40 puts the masks after the header, and a larger value puts them inside it.
    std::uint32_t headerSize_ = 40;
    std::int32_t width_ = 0;
    // Negative means that the rows are stored from the top down, positive that the bottom row
    // comes first. MakeBmp writes the sign as it stands.
    std::int32_t height_ = 0;
    std::uint16_t bitCount_ = 24;
    std::uint32_t compression_ = 0;
    // Written as given and not compared with palette_. In the format 0 stands for the full palette
    // of the bit depth, so an 8-bit picture then needs 256 entries.
    std::uint32_t coloursUsed_ = 0;
    std::vector<std::uint32_t> palette_;  // 0xRRGGBB
    std::vector<std::uint32_t> masks_;    // written after a 40-byte header, or inside a larger one
    // Copied to the file byte for byte, so whoever fills it supplies the row order and pads each
    // row to a multiple of four bytes.
    Bytes pixels_;

    // Each setter returns the object itself, so calls chain on a temporary as in
    // BmpSpec().width(2).height(2). The result must be copied or used within the same statement,
    // because the reference dangles once the temporary is gone.
    BmpSpec& headerSize(std::uint32_t v) {
        headerSize_ = v;
        return *this;
    }
    BmpSpec& width(std::int32_t v) {
        width_ = v;
        return *this;
    }
    BmpSpec& height(std::int32_t v) {
        height_ = v;
        return *this;
    }
    BmpSpec& bitCount(std::uint16_t v) {
        bitCount_ = v;
        return *this;
    }
    BmpSpec& compression(std::uint32_t v) {
        compression_ = v;
        return *this;
    }
    BmpSpec& coloursUsed(std::uint32_t v) {
        coloursUsed_ = v;
        return *this;
    }
    BmpSpec& palette(std::vector<std::uint32_t> v) {
        palette_ = std::move(v);
        return *this;
    }
    BmpSpec& masks(std::vector<std::uint32_t> v) {
        masks_ = std::move(v);
        return *this;
    }
    BmpSpec& pixels(Bytes v) {
        pixels_ = std::move(v);
        return *this;
    }
};

// Builds the info header, masks and palette first, because the file header in front needs their
// length to give the pixel offset. Nothing is checked, which lets the tests describe impossible
// pictures. A 2 x 2 picture of 24 bits with 16 pixel bytes gives an offset of 54 and a file of 70
// bytes.
Bytes MakeBmp(const BmpSpec& s) {
    Bytes info;
    if (s.headerSize_ == 12) {
        Put32(info, 12);
        Put16(info, std::uint32_t(s.width_));
        Put16(info, std::uint32_t(s.height_));
        Put16(info, 1);
        Put16(info, s.bitCount_);
    } else {
        Put32(info, s.headerSize_);
        Put32(info, std::uint32_t(s.width_));
        Put32(info, std::uint32_t(s.height_));
        Put16(info, 1);
        Put16(info, s.bitCount_);
        Put32(info, s.compression_);
        Put32(info, std::uint32_t(s.pixels_.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, s.coloursUsed_);
        Put32(info, 0);
        // A larger header has its mask fields right after the first 40 bytes, so the masks must be
        // written before the zero filling below. With a 124-byte header and three masks, 52 bytes
        // are in place and 72 zeros follow.
        for (std::size_t i = 0; s.headerSize_ > 40 && i < s.masks_.size(); ++i)
            Put32(info, s.masks_[i]);
        while (info.size() < s.headerSize_) info.push_back(0);
        // With the 40-byte header the masks are not part of the header but stand behind it and
        // push the pixels back: three masks give an offset of 14 + 40 + 12 = 66.
        if (s.headerSize_ == 40) {
            for (std::uint32_t m : s.masks_) Put32(info, m);
        }
    }
    // Entries are stored blue, green, red, plus a zero byte except after the core header. Red,
    // 0xFF0000, becomes 00 00 FF 00.
    for (std::uint32_t c : s.palette_) {
        info.push_back(std::uint8_t(c));
        info.push_back(std::uint8_t(c >> 8));
        info.push_back(std::uint8_t(c >> 16));
        if (s.headerSize_ != 12) info.push_back(0);
    }
    Bytes file{'B', 'M'};
    // The file header is 14 bytes: the two letters, the total size, a reserved word and the pixel
    // offset. The offset counts from the start of the file, hence the 14 added to the length of
    // info.
    Put32(file, std::uint32_t(14 + info.size() + s.pixels_.size()));
    Put32(file, 0);
    Put32(file, std::uint32_t(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.pixels_.begin(), s.pixels_.end());
    return file;
}

// Hands over the exact byte count, so a shortened vector is seen as a shortened file. For an empty
// vector the pointer may be null.
std::unique_ptr<Bitmap> Decode(const Bytes& b) {
    return DecodeBmp(b.data(), b.size());
}

// Pixel rows from the top, as 0xRRGGBB words.
using Pixels = std::vector<std::vector<std::uint32_t>>;

// Copies whole 32-bit words, so comparing two results also compares the top byte of each pixel,
// which the expected 0xRRGGBB values leave at zero.
Pixels PixelsOf(const Bitmap& b) {
    Pixels p(std::size_t(b.Height()));
    for (int y = 0; y < b.Height(); ++y) p[std::size_t(y)].assign(b.Row(y), b.Row(y) + b.Width());
    return p;
}

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// One picture as stored and as it should come out. The expected rows run from the top even where
// the spec stores them bottom-up.
struct BmpCase {
    const char* name;
    BmpSpec spec;
    Pixels expected;
};

std::vector<BmpCase> GoodBmps() {
    std::vector<BmpCase> cases;
    // 24 bits, bottom-up, 2 x 2 with row padding of 2 bytes.
    cases.push_back({"24-bit bottom-up",
                     BmpSpec().width(2).height(2).bitCount(24).pixels(
                         {0, 0, 0xFF, 0, 0xFF, 0, 0, 0,  // bottom row: red, green
                          0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}),
                     {{B, W}, {R, G}}});
    // The same bytes as the bottom-up case with the height negated: the first stored row, red and
    // green, is now the top one, so the expected rows swap.
    cases.push_back({"24-bit top-down",
                     BmpSpec().width(2).height(-2).bitCount(24).pixels(
                         {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}),
                     {{R, G}, {B, W}}});
    // The last row's padding may be missing.
    cases.push_back({"24-bit without last padding",
                     BmpSpec().width(1).height(1).bitCount(24).pixels({0x10, 0x20, 0x30}),
                     {{0x302010}}});
    // Bytes run blue, green, red, then one that is ignored: 01 02 03 AA must read 0x030201, with
    // no trace of the AA.
    cases.push_back({"32-bit plain",
                     BmpSpec().width(2).height(1).bitCount(32).pixels(
                         {0x01, 0x02, 0x03, 0xAA, 0xFF, 0xFF, 0xFF, 0x00}),
                     {{0x030201, W}}});
    // The masks reverse the usual order: red is the lowest byte, 0x11. A reader that ignored them
    // would return 0x332211 instead of 0x112233.
    cases.push_back({"32-bit bit fields",
                     BmpSpec()
                         .width(1)
                         .height(1)
                         .bitCount(32)
                         .compression(3)
                         .masks({0x000000FF, 0x0000FF00, 0x00FF0000})
                         .pixels({0x11, 0x22, 0x33, 0x00}),
                     {{0x112233}}});
    // The pixel is the little-endian word 0x11223300, from which the masks take 11, 22 and 33.
    // They lie inside the header, so the pixels start at 14 + 124 = 138.
    cases.push_back({"32-bit bit fields in a V5 header",
                     BmpSpec()
                         .headerSize(124)
                         .width(1)
                         .height(1)
                         .bitCount(32)
                         .compression(3)
                         .masks({0xFF000000, 0x00FF0000, 0x0000FF00})
                         .pixels({0x00, 0x33, 0x22, 0x11}),
                     {{0x112233}}});
    // Fields wider than 8 bits keep their top bits: 10-bit 0x3FF, 0x200, 0.
    cases.push_back({"32-bit 10-10-10 bit fields",
                     BmpSpec()
                         .width(1)
                         .height(1)
                         .bitCount(32)
                         .compression(3)
                         .masks({0x3FF00000, 0x000FFC00, 0x000003FF})
                         .pixels({0x00, 0x00, 0xF8, 0x3F}),
                     {{0xFF8000}}});
    // 555: white 0x7FFF, red 0x7C00, mid grey (16,16,16) = 0x4210.
    cases.push_back({"16-bit 555",
                     BmpSpec().width(3).height(1).bitCount(16).pixels(
                         {0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x42, 0, 0}),
                     {{W, R, 0x848484}}});
    // 565: green 0x07E0, blue 0x001F, white 0xFFFF.
    cases.push_back({"16-bit 565 bit fields",
                     BmpSpec()
                         .width(3)
                         .height(1)
                         .bitCount(16)
                         .compression(3)
                         .masks({0xF800, 0x07E0, 0x001F})
                         .pixels({0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0, 0}),
                     {{G, B, W}}});
    // The pixel is the word 0xF800, red at its full five bits, which must widen to 0xFF and not to
    // 0xF8. Two padding bytes complete the row.
    cases.push_back({"16-bit 565 in a V4 header",
                     BmpSpec()
                         .headerSize(108)
                         .width(1)
                         .height(1)
                         .bitCount(16)
                         .compression(3)
                         .masks({0xF800, 0x07E0, 0x001F})
                         .pixels({0x00, 0xF8, 0, 0}),
                     {{R}}});
    // 10 pixels of 1 bit: 1011001110 -> two bytes, padded to 4.
    cases.push_back({"1-bit",
                     BmpSpec().width(10).height(1).bitCount(1).palette({K, W}).pixels(
                         {0b10110011, 0b10000000, 0, 0}),
                     {{W, K, W, W, K, K, W, W, W, K}}});
    // The high half of a byte is the left pixel: 0x21 gives indices 2 and 1, and the next byte
    // gives 0. The palette holds three entries where four bits could address sixteen.
    cases.push_back(
        {"4-bit with a short palette",
         BmpSpec().width(3).height(1).bitCount(4).coloursUsed(3).palette({R, G, B}).pixels(
             {0x21, 0x00, 0, 0}),
         {{B, G, R}}});
    // Index 7 lies past a 2-colour palette: it reads as black.
    cases.push_back({"8-bit index past the palette",
                     BmpSpec().width(3).height(1).bitCount(8).coloursUsed(2).palette({R, G}).pixels(
                         {1, 7, 0, 0}),
                     {{G, K, R}}});
    // The core header has no colour count, so an 8-bit picture carries 256 entries of three bytes
    // and its pixels start at 14 + 12 + 768 = 794. Each row of two pixels is padded to four bytes.
    cases.push_back({"OS/2 core header, 8-bit",
                     BmpSpec()
                         .headerSize(12)
                         .width(2)
                         .height(2)
                         .bitCount(8)
                         .palette(std::vector<std::uint32_t>(256, W))
                         .pixels({0, 0, 0, 0, 0, 0, 0, 0}),
                     {{W, W}, {W, W}}});
    // 4 x 3, bottom-up; what the data never reaches stays black.
    {
        BmpSpec s = BmpSpec().width(4).height(3).bitCount(8).compression(1).coloursUsed(4).palette(
            {K, R, G, B});
        // A jump is relative to the current position: after the green pixel the cursor is at (1,
        // 1), and 1, 1 moves it to (2, 2). Rows count from the bottom here, so row 2 is the first
        // row of the expected picture.
        s.pixels({3, 1,        // 3 x red
                  0, 0,        // end of line
                  1, 2,        // 1 x green at (0, 1)
                  0, 2, 1, 1,  // jump to (2, 2)
                  2, 3,        // 2 x blue
                  0, 1});      // end of bitmap
        cases.push_back({"RLE8 runs, end of line, jump, end of bitmap",
                         s,
                         {{K, K, B, B}, {G, K, K, K}, {R, R, R, K}}});
    }
    {
        BmpSpec s = BmpSpec().width(5).height(1).bitCount(8).compression(1).coloursUsed(4).palette(
            {K, R, G, B});
        // An absolute run takes an even number of bytes, so a zero follows the three indices. A
        // reader that did not skip it would take the 0, 2 for a jump and lose the two red pixels.
        s.pixels({0, 3, 1, 2, 3, 0, 2, 1, 0, 1});  // absolute R G B (padded), then 2 x red
        cases.push_back({"RLE8 absolute run", s, {{R, G, B, R, R}}});
    }
    {
        BmpSpec s = BmpSpec().width(6).height(1).bitCount(4).compression(2).coloursUsed(4).palette(
            {K, R, G, B});
        // A run alternates the two halves of its byte: three times 0x12 gives 1, 2, 1. The
        // absolute run reads 3, 1, 2 from 0x31 0x20 and ignores the last half. Its two bytes are
        // already even, so no padding follows.
        s.pixels({3, 0x12, 0, 3, 0x31, 0x20, 0, 1});  // R G R, then absolute B R G
        cases.push_back({"RLE4 run and absolute run", s, {{R, G, R, B, R, G}}});
    }
    {
        // Data that stops between two commands ends the picture.
        BmpSpec s =
            BmpSpec().width(2).height(2).bitCount(8).compression(1).coloursUsed(2).palette({K, W});
        // One complete command that fills the bottom row with white. The top row is never reached
        // and stays black.
        s.pixels({2, 1});
        cases.push_back({"RLE8 without end mark", s, {{K, K}, {W, W}}});
    }
    return cases;
}

// Builds each case of GoodBmps with MakeBmp and decodes it. The trace puts the case's name in
// front of a failure.
TEST(BmpReaderTest, DecodesEveryKind) {
    for (const BmpCase& c : GoodBmps()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Bitmap> b;
        // ASSERT rather than EXPECT, because after an exception b would still be null and the next
        // lines would dereference it.
        ASSERT_NO_THROW(b = Decode(MakeBmp(c.spec)));
        // The result has one format whatever the stored depth was, from 1 bit to 32.
        EXPECT_EQ(b->Format(), PixelFormat::pf24bit);
        EXPECT_EQ(PixelsOf(*b), c.expected);
    }
}

// Starts from a valid file of 14 + 40 + 16 = 70 bytes, or from a spec, and spoils it in one
// respect per case, so that each refusal points at one check of the reader.
TEST(BmpReaderTest, RejectsMalformedFiles) {
    const Bytes good = MakeBmp(BmpSpec().width(2).height(2).bitCount(24).pixels(Bytes(16, 0)));
    struct Bad {
        const char* name;
        Bytes bytes;
    };
    std::vector<Bad> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"file header only", Bytes(good.begin(), good.begin() + 14)});
    // The info header starts at byte 14, so 30 bytes leave 16 of its 40.
    cases.push_back({"cut inside the info header", Bytes(good.begin(), good.begin() + 30)});
    // Two bytes would not be enough: they are the padding of the last row, which may be missing.
    // Five also remove three bytes of real pixels.
    cases.push_back({"cut inside the pixels", Bytes(good.begin(), good.end() - 5)});
    cases.push_back({"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l',
                                   'd', '!', '!', '!', '!', '!', '!', '!', '!', '!'}});
    {
        Bytes b = good;
        b[0] = 'X';
        cases.push_back({"bad signature", b});
    }
    {
        Bytes b = good;
        // The offset field is little-endian at byte 10: 54 becomes 0xFFFF, or 65535, in a file of
        // 70 bytes.
        b[10] = 0xFF;  // pixel offset past the end
        b[11] = 0xFF;
        cases.push_back({"pixel offset past the end", b});
    }
    {
        Bytes b = good;
        b[14] = 200;  // unknown header size, longer than the file
        cases.push_back({"header size", b});
    }
    cases.push_back({"zero width", MakeBmp(BmpSpec().width(0).height(2).pixels(Bytes(16, 0)))});
    cases.push_back({"zero height", MakeBmp(BmpSpec().width(2).height(0).pixels(Bytes(16, 0)))});
    // Only the height may be negative in a BMP; a negative width has no meaning there.
    cases.push_back(
        {"negative width", MakeBmp(BmpSpec().width(-2).height(2).pixels(Bytes(16, 0)))});
    // Turning a top-down height positive overflows for this one value, since 2147483648 does not
    // fit in 32 signed bits.
    cases.push_back({"most negative height",
                     MakeBmp(BmpSpec().width(2).height(INT32_MIN).pixels(Bytes(16, 0)))});
    // A row would take 300000 bytes and the picture 30 million, against the 16 present.
    cases.push_back(
        {"huge and truncated", MakeBmp(BmpSpec().width(100000).height(100).pixels(Bytes(16, 0)))});
    cases.push_back(
        {"bit count 7", MakeBmp(BmpSpec().width(2).height(2).bitCount(7).pixels(Bytes(16, 0)))});
    cases.push_back(
        {"bit count 0", MakeBmp(BmpSpec().width(2).height(2).bitCount(0).pixels(Bytes(16, 0)))});
    cases.push_back(
        {"RLE8 with 24 bits",
         MakeBmp(BmpSpec().width(2).height(2).bitCount(24).compression(1).pixels(Bytes(16, 0)))});
    cases.push_back(
        {"JPEG compression",
         MakeBmp(BmpSpec().width(2).height(2).bitCount(24).compression(4).pixels(Bytes(16, 0)))});
    // Keeps the 54 bytes of the two headers, then sets the compression at byte 30 to 3 and the bit
    // count at byte 28 to 32. The masks should start at byte 54, where the file ends.
    cases.push_back({"bit fields without masks", Bytes(good.begin(), good.begin() + 54)});
    cases.back().bytes[30] = 3;
    cases.back().bytes[28] = 32;
    cases.push_back({"palette cut short",
                     MakeBmp(BmpSpec().width(2).height(1).bitCount(8).palette({R, G}).pixels({}))});
    cases.back().bytes.resize(14 + 40 + 4);  // 256 entries expected, one present
    // The headers and the two-colour palette are valid, so a refusal can only come from the
    // run-length data. Index 0 is black and index 1 white.
    auto rle = [](std::int32_t w, std::int32_t h, Bytes data) {
        return MakeBmp(BmpSpec()
                           .width(w)
                           .height(h)
                           .bitCount(8)
                           .compression(1)
                           .coloursUsed(2)
                           .palette({K, W})
                           .pixels(std::move(data)));
    };
    cases.push_back({"RLE run past the row", rle(2, 2, {3, 1, 0, 1})});
    cases.push_back({"RLE absolute run past the row", rle(2, 2, {0, 3, 1, 1, 1, 0, 0, 1})});
    // The end of line leaves the only row, and the run that follows would write above the picture.
    cases.push_back({"RLE lines past the top", rle(2, 1, {0, 0, 2, 1, 0, 1})});
    cases.push_back({"RLE jump past the top", rle(2, 2, {0, 2, 0, 5, 0, 1})});
    cases.push_back({"RLE jump past the row", rle(2, 2, {0, 2, 3, 0, 0, 1})});
    // A count without its value is refused, whereas data that stops after a whole command is
    // accepted, as the case without an end mark in GoodBmps shows.
    cases.push_back({"RLE cut inside a command", rle(2, 2, {2})});
    cases.push_back({"RLE cut inside an absolute run", rle(4, 1, {0, 4, 1, 1})});
    cases.push_back({"RLE cut inside a jump", rle(4, 1, {0, 2, 1})});

    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Decode(c.bytes), InvalidPicture);
    }
    EXPECT_THROW(DecodeBmp(nullptr, 0), InvalidPicture);
}

// Checks that refusals come from the header and the data length alone. The first call discards the
// peak left by earlier tests, so the zero expected further down covers the three refusals in
// between.
TEST(BmpReaderTest, RefusedBeforeAllocating) {
    TakePeakPictureBytes();
    // The header claims 9000 x 9000 but holds almost nothing: refused before any pixel is made.
    const Bytes b = MakeBmp(BmpSpec().width(9000).height(9000).bitCount(24).pixels(Bytes(4, 0)));
    EXPECT_THROW(Decode(b), InvalidPicture);
    // A side past what any picture has is too large, whatever the data.
    const Bytes tall = MakeBmp(BmpSpec().width(1).height(-2000000000).bitCount(1).palette({K, W}));
    // EXPECT_THROW would check the type only; catching the exception here also allows its text to
    // be compared.
    try {
        Decode(tall);
        FAIL() << "no exception";
    } catch (const PictureTooLarge& e) {
        // The stored height is -2000000000, but the message gives the number of rows, without the
        // sign that marks the row order.
        EXPECT_STREQ(e.what(),
                     "Image trop grande : 1 x 2000000000 pixels (1000000 pixels de "
                     "côté au plus).");
    }
    // Two bytes of run-length data cannot stand for 49 million pixels.
    const Bytes rle = MakeBmp(BmpSpec()
                                  .width(7000)
                                  .height(7000)
                                  .bitCount(8)
                                  .compression(1)
                                  .coloursUsed(2)
                                  .palette({K, W})
                                  .pixels({0, 1}));
    // The two bytes are an end-of-bitmap command. It is valid in itself, so the refusal comes from
    // weighing the data against 7000 x 7000 pixels.
    EXPECT_THROW(Decode(rle), InvalidPicture);
    EXPECT_EQ(TakePeakPictureBytes(), 0u);
    // Full size, a picture past the bitmap limit is too large even when its data is there.
    const Bytes big = MakeBmp(BmpSpec().width(8000).height(6000).bitCount(1).palette({K, W}).pixels(
        Bytes(std::size_t(1000) * 6000, 0)));
    // At 1 bit a row is 1000 bytes, already a multiple of four, so the 6000000 bytes given are the
    // complete data. That is why the answer is too large and not invalid.
    EXPECT_THROW(Decode(big), PictureTooLarge);
    EXPECT_EQ(TakePeakPictureBytes(), 0u);
}

// A picture of smooth gradients, every channel different.
std::unique_ptr<Bitmap> TestPicture(int w, int h) {
    auto owner = std::make_unique<Bitmap>(w, h);
    Bitmap& b = *owner;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The ramp reaches 255 in the last column: with a width of 17, column 8 gives 8 * 255
            // / 16 = 127. The max keeps a width of 1 from dividing by zero; the other two channels
            // do the same.
            const std::uint32_t r = std::uint32_t(x * 255 / std::max(1, w - 1));
            const std::uint32_t g = std::uint32_t(y * 255 / std::max(1, h - 1));
            const std::uint32_t bl = std::uint32_t((x + y) * 255 / std::max(1, w + h - 2));
            b.Row(y)[x] = (r << 16) | (g << 8) | bl;
        }
    }
    return owner;
}

// A shift of 16 picks red, 8 green and 0 blue. Both values become int before the subtraction,
// because an unsigned difference below zero would wrap.
int ChannelDiff(std::uint32_t a, std::uint32_t b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

// The mean absolute difference per channel, and whether any pixel has a stray top byte.
double MeanError(const Bitmap& a, const Bitmap& b, bool* topByteClear) {
    double sum = 0;
    *topByteClear = true;
    // The loops run over the size of a and do not look at that of b, so b must be at least as
    // large.
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t p = a.Row(y)[x], q = b.Row(y)[x];
            // Only b, the decoded picture, is looked at for a stray top byte. The sum below masks
            // that byte out and would not show it.
            if ((q >> 24) != 0) *topByteClear = false;
            sum += ChannelDiff(p, q, 0) + ChannelDiff(p, q, 8) + ChannelDiff(p, q, 16);
        }
    }
    // The 3.0 stands for the three channels and makes the whole division one of doubles.
    return sum / (3.0 * a.Width() * a.Height());
}

// The widths cover the four possible row paddings: 1, 5 and 17 pixels need one byte, 2 need two, 3
// need three and 4 need none.
TEST(BmpWriterTest, RoundTripsExactly) {
    for (int w : {1, 2, 3, 4, 5, 17}) {
        const auto pictureOwner = TestPicture(w, 7);
        const Bitmap& picture = *pictureOwner;
        const std::string bmp = EncodeBmp24(picture);
        // The headers take 54 bytes and each of the 7 rows is rounded up to four: a width of 5
        // gives 15, hence 16 bytes a row and 166 in all.
        EXPECT_EQ(bmp.size(), 54u + std::size_t((w * 3 + 3) / 4 * 4) * 7);
        auto back = DecodeBmp(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size());
        EXPECT_EQ(PixelsOf(*back), PixelsOf(picture)) << w;
    }
}

std::unique_ptr<Bitmap> DecodeJ(const std::string& s) {
    return DecodeJpeg(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(JpegTest, ColourRoundTrip) {
    const auto pictureOwner = TestPicture(67, 45);
    const Bitmap& picture = *pictureOwner;  // not a multiple of the block size
    const std::string jpeg = EncodeJpeg(picture, 95);
    // The next two lines index the string, so the test stops here if it is too short.
    ASSERT_GT(jpeg.size(), 4u);
    // FF D8 is the marker that starts a JPEG. The casts matter because char may be signed, and
    // 0xFF would then compare as -1.
    EXPECT_EQ(std::uint8_t(jpeg[0]), 0xFF);
    EXPECT_EQ(std::uint8_t(jpeg[1]), 0xD8);
    auto back = DecodeJ(jpeg);
    // MeanError relies on equal sizes, so a wrong size ends the test before it is called.
    ASSERT_EQ(back->Width(), 67);
    ASSERT_EQ(back->Height(), 45);
    EXPECT_EQ(back->Format(), PixelFormat::pf24bit);
    bool topClear = false;
    EXPECT_LT(MeanError(picture, *back, &topClear), 4.0);
    EXPECT_TRUE(topClear);
    // A flat red picture keeps its colour closely.
    Bitmap red(16, 16);
    std::fill(red.Bits(), red.Bits() + 16 * 16, 0xFF0000u);
    auto redBack = DecodeJ(EncodeJpeg(red, 90));
    EXPECT_LE(ChannelDiff(redBack->Row(8)[8], 0xFF0000, 16), 3);
    EXPECT_LE(ChannelDiff(redBack->Row(8)[8], 0xFF0000, 8), 3);
    EXPECT_LE(ChannelDiff(redBack->Row(8)[8], 0xFF0000, 0), 3);
}

// Writes a JPEG with libjpeg itself, for the kinds EncodeJpeg does not make.
// `fill` gives the `components` samples of each pixel.
std::string WriteJpeg(int w, int h, int components, J_COLOR_SPACE space, bool progressive,
                      bool adobeMarker,
                      const std::function<void(int x, int y, JSAMPLE* out)>& fill) {
    JpegSpec spec;
    spec.width = w;
    spec.height = h;
    spec.components = components;
    spec.space = space;
    spec.storeAsGiven = true;
    spec.quality = 95;
    spec.progressive = progressive;
    spec.adobeMarker = adobeMarker;
    return WriteJpegRows(spec, [&](int y, JSAMPLE* row) {
        // Samples are interleaved, so pixel x starts at x * components: with four components,
        // pixel 5 starts at sample 20.
        for (int x = 0; x < w; ++x) fill(x, y, row + x * components);
    });
}

TEST(JpegTest, DecodesOtherKinds) {
    const auto pictureOwner = TestPicture(40, 24);
    const Bitmap& picture = *pictureOwner;
    // Splits a pixel word into red, green and blue samples; each cast keeps the low 8 bits.
    auto rgb = [&](int x, int y, JSAMPLE* o) {
        const std::uint32_t p = picture.Row(y)[x];
        o[0] = JSAMPLE(p >> 16);
        o[1] = JSAMPLE(p >> 8);
        o[2] = JSAMPLE(p);
    };
    {
        SCOPED_TRACE("progressive");
        auto back = DecodeJ(WriteJpeg(40, 24, 3, JCS_RGB, true, false, rgb));
        bool topClear = false;
        EXPECT_LT(MeanError(picture, *back, &topClear), 4.0);
        EXPECT_TRUE(topClear);
    }
    {
        SCOPED_TRACE("greyscale");
        // The grey ramp ends at 39 * 6 = 234, within a sample. The decoded pixel must repeat the
        // grey in its three channels.
        auto back = DecodeJ(WriteJpeg(40, 24, 1, JCS_GRAYSCALE, false, false,
                                      [](int x, int, JSAMPLE* o) { *o = JSAMPLE(x * 6); }));
        for (int x : {0, 20, 39}) {
            const std::uint32_t p = back->Row(10)[x];
            EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
            EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
            EXPECT_EQ(p >> 24, 0u);
            EXPECT_NEAR(int(p & 0xFF), x * 6, 4);
        }
    }
    // Cyan at half ink on the left, full black on the right.
    auto cmyk = [](bool inverted) {
        return [inverted](int x, int, JSAMPLE* o) {
            const int c = 255, m = 0, y = 0, k = x < 20 ? 0 : 255;
            const int v[4] = {c, m, y, k};
            for (int i = 0; i < 4; ++i) o[i] = JSAMPLE(inverted ? 255 - v[i] : v[i]);
        };
    };
    for (bool adobe : {false, true}) {
        SCOPED_TRACE(adobe ? "Adobe CMYK" : "plain CMYK");
        // The samples are inverted exactly when the Adobe marker is written, so both files
        // describe the same picture and must decode alike.
        auto back = DecodeJ(WriteJpeg(40, 16, 4, JCS_CMYK, false, adobe, cmyk(adobe)));
        // Columns 4 and 36 lie several 8-pixel blocks apart and away from the block that holds the
        // edge at column 20, where compression blurs the colours.
        const std::uint32_t cyan = back->Row(8)[4], black = back->Row(8)[36];
        EXPECT_LE(ChannelDiff(cyan, 0x00FFFF, 16), 4);
        EXPECT_LE(ChannelDiff(cyan, 0x00FFFF, 8), 4);
        EXPECT_LE(ChannelDiff(cyan, 0x00FFFF, 0), 4);
        EXPECT_LE(ChannelDiff(black, 0, 16) + ChannelDiff(black, 0, 8) + ChannelDiff(black, 0, 0),
                  8);
    }
}

TEST(JpegTest, RejectsWhatIsNotJpeg) {
    const std::string good = EncodeJpeg(*TestPicture(32, 32), 80);
    const auto smallOwner = TestPicture(4, 4);
    const Bitmap& small = *smallOwner;
    const std::string bmp = EncodeBmp24(small);
    const std::vector<std::string> bad = {
        "",
        "plain text, not a picture at all",
        bmp,
        good.substr(0, 2),
        good.substr(0, 100),  // inside the tables
        std::string("\xFF\xD8\xFF\xD9", 4),
    };
    for (const std::string& s : bad) {
        // The sizes, 0, 32, 102, 2, 100 and 4, all differ, so the size is enough to tell which
        // string failed.
        SCOPED_TRACE(s.size());
        EXPECT_THROW(DecodeJ(s), InvalidPicture);
    }
    EXPECT_THROW(DecodeJpeg(nullptr, 0), InvalidPicture);
}

TEST(JpegTest, DamagedButReadableDataStillDecodes) {
    const std::string good = EncodeJpeg(*TestPicture(64, 64), 80);
    // Cut in the middle of the entropy-coded data: libjpeg warns and fills in the rest.
    const std::string cut = good.substr(0, good.size() * 3 / 4);
    auto back = DecodeJ(cut);
    // Only the size is compared: the part of the picture that was cut off cannot match the source.
    EXPECT_EQ(back->Width(), 64);
    EXPECT_EQ(back->Height(), 64);
}

// A small JPEG whose frame header is rewritten to claim width x height.
std::string ClaimSize(std::string jpeg, int width, int height) {
    // Looks for the frame header of a baseline JPEG, then of a progressive one. With neither, the
    // result is an empty string.
    std::size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) sof = jpeg.find("\xFF\xC2");
    if (sof == std::string::npos) return {};
    const char size[4] = {char(height >> 8), char(height & 0xFF), char(width >> 8),
                          char(width & 0xFF)};
    // The marker, the segment length and the precision take 2 + 2 + 1 bytes; then come the height
    // and the width, high byte first. 6000 is written as 17 70. The string keeps its length.
    jpeg.replace(sof + 5, 4, size, 4);
    return jpeg;
}

TEST(JpegTest, SizesItsDataCannotFillAreRefused) {
    TakePeakPictureBytes();
    const std::string small = EncodeJpeg(*TestPicture(8, 8), 50);
    // The 8 x 8 data stays the same and only the claimed size grows. Both the plain and the
    // bounded reading must call the file invalid, without making any pixel.
    for (const auto& [w, h] : {std::pair{6000, 6000}, {9000, 9000}, {65500, 65500}}) {
        SCOPED_TRACE(w);
        EXPECT_THROW(DecodeJ(ClaimSize(small, w, h)), InvalidPicture);
        const std::string claimed = ClaimSize(small, w, h);
        EXPECT_THROW(
            DecodePicture(PictureKind::Jpeg, reinterpret_cast<const std::uint8_t*>(claimed.data()),
                          claimed.size(), {1920, 1080}),
            InvalidPicture);
    }
    EXPECT_EQ(TakePeakPictureBytes(), 0u);
}

TEST(JpegTest, ProgressiveCoefficientsPastTheCapAreTooLarge) {
    const std::string small = WriteJpeg(16, 16, 1, JCS_GRAYSCALE, true, false,
                                        [](int x, int, JSAMPLE* o) { *o = JSAMPLE(x * 16); });
    struct Case {
        int side;
        std::size_t padding;  // enough bytes for every block to have its bit
    };
    // 20000 x 20000 holds 800 MB of coefficients; 8000 x 8000 holds 128 MB, too much for a
    // file of 130 kB, whose decode may hold 56 MiB in all.
    for (const Case c : {Case{20000, 800000}, Case{8000, 130000}}) {
        SCOPED_TRACE(c.side);
        // With one component there is one block per 8 x 8 pixels: a side of 20000 gives 6250000
        // blocks, or 781250 bytes at one bit each, and 8000 gives 125000. The padding exceeds
        // both, so the file is not refused as too short for its size.
        const std::string claimed = ClaimSize(small, c.side, c.side) + std::string(c.padding, '\0');
        TakePeakPictureBytes();
        try {
            DecodePicture(PictureKind::Jpeg, reinterpret_cast<const std::uint8_t*>(claimed.data()),
                          claimed.size(), {1920, 1080});
            FAIL() << "no exception";
        } catch (const PictureTooLarge& e) {
            const std::string side = std::to_string(c.side);
            // rfind from position 0 can only match at the start, so this tests a prefix; the
            // amount of memory that follows is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Image trop grande : " + side + " x " + side +
                                                      " pixels ; sa lecture demanderait ",
                                                  0),
                      0u)
                << e.what();
        }
        EXPECT_EQ(TakePeakPictureBytes(), 0u);
    }
}

class PictureFileTest : public FolderTest {};

TEST_F(PictureFileTest, ExtensionChoosesTheReader) {
    const auto pictureOwner = TestPicture(12, 9);
    const Bitmap& picture = *pictureOwner;
    const std::string bmp = EncodeBmp24(picture);
    const std::string jpeg = EncodeJpeg(picture, 90);
    // The three spellings hold the same bytes, so this shows that the case of the extension does
    // not matter.
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp"}) {
        auto b = LoadPictureFile(Write(name, bmp));
        EXPECT_EQ(PixelsOf(*b), PixelsOf(picture)) << name;
    }
    for (const char* name : {"d.jpg", "e.JPG"}) {
        auto b = LoadPictureFile(Write(name, jpeg));
        // JPEG does not keep exact pixels, so only the size is compared.
        EXPECT_EQ(b->Width(), 12) << name;
        EXPECT_EQ(b->Height(), 9) << name;
    }
    // The content is a valid BMP under a JPEG name: the extension alone picks the reader, and the
    // reader then refuses the bytes.
    EXPECT_THROW(LoadPictureFile(Write("f.jpg", bmp)), InvalidPicture);
    EXPECT_THROW(LoadPictureFile(Write("g.bmp", jpeg)), InvalidPicture);
    EXPECT_THROW(LoadPictureFile(Write("h.jpg", "not a picture")), InvalidPicture);
    EXPECT_THROW(LoadPictureFile(Write("i.jpg", "")), InvalidPicture);
    EXPECT_THROW(LoadPictureFile(Write("j.png", bmp)), InvalidPicture);
    EXPECT_THROW(LoadPictureFile(Write("noextension", bmp)), InvalidPicture);
    // The folder's name contains .bmp but the file in it has no extension. A search for the last
    // dot in the whole path would look into the folder's name.
    std::filesystem::create_directories(dir_ / "k.bmp.d");
    EXPECT_THROW(LoadPictureFile(Write("k.bmp.d/picture", bmp)), InvalidPicture);
}

// Here the files cannot be read at all, which is reported as FileError and not as InvalidPicture.
TEST_F(PictureFileTest, UnreadableFilesAreFileErrors) {
    EXPECT_THROW(LoadPictureFile(dir_ / "missing.bmp"), FileError);
    std::filesystem::create_directories(dir_ / "folder.jpg");
    EXPECT_THROW(LoadPictureFile(dir_ / "folder.jpg"), FileError);
    // A file far larger than any acceptable picture is refused before it is read (sparse here).
    const std::string huge = dir_ / "huge.jpg";
    // The temporary stream is closed at the end of this statement, so the two bytes are in the
    // file before it is resized.
    std::ofstream(huge, std::ios::binary) << "\xFF\xD8";
    // 17 GiB does not fit in 32 bits, so the first factor is widened before the multiplication.
    std::filesystem::resize_file(huge, std::uintmax_t(17) * 1024 * 1024 * 1024);
    EXPECT_THROW(LoadPictureFile(huge), FileError);
    // A named pipe nobody writes to is refused at once instead of blocking.
    const std::string pipe = dir_ / "pipe.bmp";
    // If the pipe could not be made, the load below would fail on a missing file with the same
    // FileError and prove nothing, hence the ASSERT.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(LoadPictureFile(pipe), FileError);
}

}  // namespace
}  // namespace morcel
