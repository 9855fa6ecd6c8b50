// Hostile pictures measured from outside the readers: the heap a decode takes, the work it is
// allowed, and a decode abandoned from another thread.
//
// The peak is measured in a child process made for each decode, so that nothing the test
// itself holds counts. Under AddressSanitizer it is the allocator's own figure: hooks on every
// allocation and release by anyone in the process (our code, libjpeg, libpng, zlib, libwebp),
// the live bytes' highest value. Without the sanitizer it is the growth of the child's peak
// resident set (VmHWM, reset through /proc/self/clear_refs before the decode).
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PictureFile.h"
#include "platform/tests/JpegWriter.h"
#include "platform/tests/PngChunks.h"
#include "platform/tests/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORCEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORCEL_ASAN 1
#endif
#endif

#ifdef MORCEL_ASAN
// The sanitizer allocator's public interface (its header does not come with every compiler).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace morcel {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

#ifdef MORCEL_ASAN
// Signed: blocks made before the hooks may be released after.
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void OnMalloc(const volatile void*, std::size_t size) {
    const std::int64_t now = liveBytes += std::int64_t(size);
    std::int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void OnFree(const volatile void* p) {
    liveBytes -= std::int64_t(__sanitizer_get_allocated_size(p));
}
#else
// The value of a "Vm...:" line of /proc/self/status, in bytes.
std::uint64_t StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoull(line.substr(std::strlen(key))) * 1024;
    }
    return 0;
}
#endif

// How much more memory `run` made the process hold at its peak, measured in a child process.
std::uint64_t PeakGrowth(const std::function<void()>& run) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return ~std::uint64_t(0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::uint64_t growth = 0;
#ifdef MORCEL_ASAN
        liveBytes = 0;
        peakBytes = 0;
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        try {
            run();
        } catch (...) {
        }
        growth = std::uint64_t(peakBytes.load());
#else
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::uint64_t before = StatusBytes("VmHWM:");
        try {
            run();
        } catch (...) {
        }
        const std::uint64_t after = StatusBytes("VmHWM:");
        growth = after > before ? after - before : 0;
#endif
        const ssize_t written = ::write(pipeFds[1], &growth, sizeof growth);
        ::_exit(written == sizeof growth ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::uint64_t growth = ~std::uint64_t(0);
    if (::read(pipeFds[0], &growth, sizeof growth) != sizeof growth) growth = ~std::uint64_t(0);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return growth;
}

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// What a decode ended with: "ok", or the kind of its refusal and its message.
std::string Outcome(PictureKind kind, const std::string& data, PictureBound bound,
                    const CancelToken* cancel = nullptr) {
    try {
        DecodePicture(kind, Bytes(data), data.size(), bound, cancel);
        return "ok";
    } catch (const PictureTooLarge& e) {
        return std::string("too large: ") + e.what();
    } catch (const InvalidPicture& e) {
        return std::string("invalid: ") + e.what();
    } catch (const PictureCancelled& e) {
        return std::string("cancelled: ") + e.what();
    }
}

// ---- Fixtures, made here.

// A JPEG whose rows come from `row(y, samples)`; arithmetic or progressive coding on request.
std::string EncodeJpegRows(int w, int h, int components, bool progressive, bool arithmetic,
                           const std::function<void(int y, JSAMPLE* row)>& row) {
    JpegSpec spec;
    spec.width = w;
    spec.height = h;
    spec.components = components;
    spec.space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    spec.progressive = progressive;
    spec.arithmetic = arithmetic;
    return WriteJpegRows(spec, row);
}

void Detail(int y, int w, int components, JSAMPLE* row) {
    for (int x = 0; x < w * components; ++x)
        row[x] = JSAMPLE((x * 7 + y * 13 + (x * y) % 31) & 0xFF);
}

// The frame header's size replaced: the file claims width x height.
std::string ClaimJpegSize(std::string jpeg, int width, int height) {
    for (const char* marker : {"\xFF\xC0", "\xFF\xC2", "\xFF\xC9", "\xFF\xCA"}) {
        const std::size_t sof = jpeg.find(marker);
        if (sof == std::string::npos) continue;
        const char size[4] = {char(height >> 8), char(height & 0xFF), char(width >> 8),
                              char(width & 0xFF)};
        jpeg.replace(sof + 5, 4, size, 4);
        return jpeg;
    }
    return {};
}

// A PNG of zero samples, `rows` of its rows compressed at zlib's level 9 (all of them when
// negative), after a private chunk of `padding` bytes that readers skip.
std::string ZeroPng(int w, int h, int bitDepth, int colourType, bool interlaced, int rows,
                    std::size_t padding = 0) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    PutBigEndian(header, std::uint32_t(w));
    PutBigEndian(header, std::uint32_t(h));
    header += char(bitDepth);
    header += char(colourType);
    header += std::string("\0\0", 2);
    header += char(interlaced ? 1 : 0);
    PngChunk(png, "IHDR", header);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        PngChunk(png, "PLTE", std::string("\xFF\x80\x00\x00\x00\xFF", 6));
    if (padding > 0) PngChunk(png, "prVt", std::string(padding, '\0'));
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const std::size_t rowBytes = 1 + (std::size_t(w) * std::size_t(channels * bitDepth) + 7) / 8;
    // Interlaced rows are shorter, so the whole picture's rows cover every pass.
    const std::size_t count = rows < 0 ? std::size_t(h) : std::size_t(rows);
    z_stream z{};
    deflateInit(&z, 9);
    const std::vector<Bytef> zeros(rowBytes, 0);
    std::string idat;
    std::vector<Bytef> out(1 << 16);
    for (std::size_t y = 0; y <= count; ++y) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = y < count ? uInt(rowBytes) : 0;
        const int flush = y < count ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    PngChunk(png, "IDAT", idat);
    PngChunk(png, "IEND", "");
    return png;
}

// A bilevel Adam7 PNG written by libpng, every eighth row noise, the others white.
std::string InterlacedBilevelPng(int w, int h) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = (std::size_t(w) + 7) / 8;
    std::vector<std::vector<png_byte>> rows(std::size_t(h), std::vector<png_byte>(rowBytes, 0xFF));
    std::vector<png_bytep> pointers;
    std::uint32_t seed = 7;
    for (auto& row : rows) {
        if (pointers.size() % 8 == 0) {
            for (png_byte& b : row) {
                seed = seed * 1103515245u + 12345u;
                b = png_byte(seed >> 24);
            }
        }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A lossless WebP of a small gradient whose header then claims width x height.
std::string ClaimedLosslessWebp(int w, int h) {
    const int side = 64;
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 0xFF);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * side + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 4);
            p[1] = std::uint8_t(y * 4);
            p[2] = 0x20;
        }
    }
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), side, side, side * 4, &out);
    std::string webp(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    // "RIFF" size "WEBP" "VP8L" size, then the signature byte and 14-bit sides less one.
    const std::size_t at = webp.find("VP8L");
    if (at == std::string::npos) return {};
    std::uint32_t bits = 0;
    std::memcpy(&bits, webp.data() + at + 9, 4);
    bits = (bits & 0xF0000000u) | std::uint32_t(w - 1) | (std::uint32_t(h - 1) << 14);
    for (int i = 0; i < 4; ++i) webp[at + 9 + std::size_t(i)] = char((bits >> (8 * i)) & 0xFF);
    return webp;
}

// A lossless WebP of one colour, written bit by bit: no transform, no colour cache, and five
// prefix codes of one symbol each, so that every pixel takes no bits at all.
std::string SolidLosslessWebp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::string bits;
    std::uint64_t acc = 0;
    int used = 0;
    const auto put = [&](std::uint32_t value, int count) {
        acc |= std::uint64_t(value) << used;
        used += count;
        while (used >= 8) {
            bits += char(acc & 0xFF);
            acc >>= 8;
            used -= 8;
        }
    };
    put(0x2F, 8);
    put(std::uint32_t(w - 1), 14);
    put(std::uint32_t(h - 1), 14);
    put(0, 1);  // no alpha
    put(0, 3);  // version
    put(0, 1);  // no transform
    put(0, 1);  // no colour cache
    put(0, 1);  // one set of prefix codes for the whole picture
    for (const std::uint8_t symbol : {g, r, b, std::uint8_t(255), std::uint8_t(0)}) {
        put(1, 1);  // a simple code
        put(0, 1);  // of one symbol
        put(1, 1);  // written on eight bits
        put(symbol, 8);
    }
    if (used > 0) put(0, 8 - used);
    if (bits.size() % 2 == 1) bits += '\0';
    std::string webp = "RIFF";
    const auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) webp += char((v >> (8 * i)) & 0xFF);
    };
    le32(std::uint32_t(4 + 8 + bits.size()));
    webp += "WEBPVP8L";
    le32(std::uint32_t(bits.size()));
    return webp + bits;
}

// ---- Memory.

TEST(HostilePictureTest, SmallFilesHoldAtMost64MiBInTheWholeProcess) {
    struct Case {
        const char* name;
        PictureKind kind;
        std::string data;
    };
    std::vector<Case> cases;
    cases.push_back({"lossless WebP 16383 x 16383 of gradient rows", PictureKind::Webp,
                     ClaimedLosslessWebp(16383, 16383)});
    cases.push_back({"lossless WebP 16383 x 16383 of one colour", PictureKind::Webp,
                     SolidLosslessWebp(16383, 16383, 0x40, 0x80, 0x20)});
    cases.push_back({"1-bit palette PNG 6324 x 6324, Adam7", PictureKind::Png,
                     ZeroPng(6324, 6324, 1, PNG_COLOR_TYPE_PALETTE, true, -1)});
    {
        // A progressive colour JPEG claiming 4736 x 4720, with data enough for its blocks.
        const std::string small =
            EncodeJpegRows(64, 64, 3, true, false, [](int y, JSAMPLE* r) { Detail(y, 64, 3, r); });
        std::string claimed = ClaimJpegSize(small, 4736, 4720);
        claimed.insert(claimed.size() - 2, std::string(262 * 1024 - claimed.size(), '\0'));
        cases.push_back({"progressive JPEG 4736 x 4720 in 262 KB", PictureKind::Jpeg, claimed});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        ASSERT_LT(c.data.size(), kMiB);
        for (const PictureBound bound : {PictureBound{1920, 1080}, PictureBound{}}) {
            std::string outcome;
            const std::uint64_t peak =
                PeakGrowth([&] { DecodePicture(c.kind, Bytes(c.data), c.data.size(), bound); });
            EXPECT_LE(peak, 64 * kMiB) << bound.width;
            outcome = Outcome(c.kind, c.data, bound);
            EXPECT_NE(outcome, "ok") << bound.width;
        }
    }
}

TEST(HostilePictureTest, TheSolidLosslessFixtureIsAWebpOfOneColour) {
    const std::string webp = SolidLosslessWebp(5, 3, 0x40, 0x80, 0x20);
    const Picture p = DecodePicture(PictureKind::Webp, Bytes(webp), webp.size());
    ASSERT_EQ(p.pixels->Width(), 5);
    ASSERT_EQ(p.pixels->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(p.pixels->Row(y)[x], 0x408020u);
}

TEST(HostilePictureTest, RealPicturesStillReadWithinTheAccount) {
    // Real pictures under a megabyte: read, and within the small files' cap.
    const std::string flat = EncodeJpegRows(
        6000, 6000, 3, false, false, [](int, JSAMPLE* r) { std::memset(r, 0x80, 6000 * 3); });
    std::vector<std::uint8_t> rgba(std::size_t(2000) * 2000 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = std::uint8_t(i % 4 == 3 ? 255 : (i / 4) % 200);
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), 2000, 2000, 2000 * 4, &out);
    const std::string lossless(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    // A bilevel interlaced picture of 6000 x 6000 is held at a bit a pixel, not four bytes.
    const std::string bilevel = InterlacedBilevelPng(6000, 6000);
    for (const auto& [kind, data] :
         {std::pair{PictureKind::Jpeg, flat}, std::pair{PictureKind::Webp, lossless},
          std::pair{PictureKind::Png, bilevel}}) {
        ASSERT_LT(data.size(), kMiB);
        EXPECT_EQ(Outcome(kind, data, {1920, 1080}), "ok");
        EXPECT_LE(PeakGrowth([&] {
                      DecodePicture(kind, Bytes(data), data.size(), {1920, 1080});
                  }),
                  64 * kMiB);
    }
}

// ---- Work.

TEST(HostilePictureTest, FilesThatWouldTakeLongAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        PictureKind kind;
        std::string data;
        const char* start;  // of the outcome
    };
    std::vector<Case> cases;
    {
        const std::string small = EncodeJpegRows(640, 480, 3, false, true,
                                                 [](int y, JSAMPLE* r) { Detail(y, 640, 3, r); });
        cases.push_back({"arithmetic JPEG claiming 65500 x 65500", PictureKind::Jpeg,
                         ClaimJpegSize(small, 65500, 65500), ""});
    }
    {
        // Data enough for every block of 1.2 gigapixels to have its bit: the work bound.
        const std::string small =
            EncodeJpegRows(64, 64, 1, false, false, [](int y, JSAMPLE* r) { Detail(y, 64, 1, r); });
        std::string claimed = ClaimJpegSize(small, 40000, 30000);
        claimed.insert(claimed.size() - 2, std::string(2400000, '\0'));
        cases.push_back({"JPEG of 1.2 gigapixels", PictureKind::Jpeg, claimed,
                         "too large: Image trop grande : 40000 x 30000 pixels"});
    }
    {
        // A small lossy WebP whose frame header then claims 16383 x 16383.
        std::vector<std::uint8_t> rgb(std::size_t(64) * 64 * 3, 0x80);
        std::uint8_t* out = nullptr;
        const std::size_t n = WebPEncodeRGB(rgb.data(), 64, 64, 64 * 3, 50, &out);
        std::string webp(reinterpret_cast<char*>(out), n);
        WebPFree(out);
        const std::size_t vp8 = webp.find("VP8 ");
        ASSERT_NE(vp8, std::string::npos);
        for (std::size_t at : {vp8 + 14, vp8 + 16}) {
            webp[at] = char(0xFF);
            webp[at + 1] = char(0x3F);
        }
        cases.push_back({"lossy WebP claiming 16383 x 16383", PictureKind::Webp, webp,
                         "invalid: WebP : données trop courtes"});
    }
    cases.push_back({"1-bit grey PNG 100000 x 100000 in 1.2 MB", PictureKind::Png,
                     ZeroPng(100000, 100000, 1, PNG_COLOR_TYPE_GRAY, false, 1000, 1200000), ""});
    cases.push_back({"1-bit grey PNG 30000 x 30000 in 109 KB", PictureKind::Png,
                     ZeroPng(30000, 30000, 1, PNG_COLOR_TYPE_GRAY, false, 1000, 109000), ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const PictureBound bound : {PictureBound{1920, 1080}, PictureBound{}}) {
            TakePeakPictureBytes();
            CancelToken token;
            const std::string outcome = Outcome(c.kind, c.data, bound, &token);
            // Not one row was looked at: the refusal came before decoding.
            EXPECT_EQ(token.Checks(), 0u);
            EXPECT_TRUE(outcome.rfind("too large: Image trop grande", 0) == 0 ||
                        outcome.rfind("invalid: ", 0) == 0)
                << outcome;
            EXPECT_EQ(outcome.rfind(c.start, 0), 0u) << outcome;
            EXPECT_EQ(TakePeakPictureBytes(), 0u);
        }
    }
}

// The readers' refusals in the player's words, whatever the libraries' own texts say.
TEST(HostilePictureTest, RefusalsAreWordedForThePlayer) {
    struct Case {
        const char* name;
        PictureKind kind;
        std::string data;
        const char* outcome;
    };
    std::vector<Case> cases;
    {
        // A progressive JPEG whose last scan comes again and again: libjpeg only warns, the
        // scan bound stops it.
        const std::string jpeg =
            EncodeJpegRows(64, 64, 1, true, false, [](int y, JSAMPLE* r) { Detail(y, 64, 1, r); });
        const std::size_t last = jpeg.rfind("\xFF\xDA");
        ASSERT_NE(last, std::string::npos);
        const std::string scan = jpeg.substr(last, jpeg.size() - 2 - last);
        std::string many = jpeg.substr(0, jpeg.size() - 2);
        for (int i = 0; i < 580; ++i) many += scan;
        many += "\xFF\xD9";
        cases.push_back(
            {"JPEG of 582 scans", PictureKind::Jpeg, many, "invalid: JPEG : trop de passes"});
    }
    cases.push_back({"JPEG scan before its frame", PictureKind::Jpeg,
                     std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 12),
                     "invalid: JPEG : structure du fichier invalide"});
    cases.push_back({"JPEG without its start", PictureKind::Jpeg, "not a JPEG at all",
                     "invalid: JPEG : signature absente"});
    {
        std::string png = ZeroPng(16, 16, 8, PNG_COLOR_TYPE_GRAY, false, -1);
        png[29] = char(png[29] ^ 0x55);  // the header chunk's check sum
        cases.push_back({"PNG of a damaged header", PictureKind::Png, png,
                         "invalid: PNG : somme de contrôle incorrecte"});
    }
    {
        std::string png = ZeroPng(16, 16, 8, PNG_COLOR_TYPE_GRAY, false, -1);
        png[24] = 3;  // a bit depth no PNG has
        png.replace(29, 4, "");
        std::string fixed("\x89PNG\r\n\x1A\n", 8);
        const std::string header = png.substr(16, 13);
        PngChunk(fixed, "IHDR", header);
        fixed += png.substr(29);
        cases.push_back(
            {"PNG of 3 bits a sample", PictureKind::Png, fixed, "invalid: PNG : en-tête invalide"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome(c.kind, c.data, {}), c.outcome);
    }
}

// ---- Cancelling.

// Real but long pictures: a flat JPEG and a PNG of zero rows of 16000 rows, a noisy WebP of
// a few megabytes.
struct LongPicture {
    const char* name;
    const char* extension;
    PictureKind kind;
    std::string data;
    std::uint64_t minimumChecks;  // rows, or pieces of input, that a whole decode looks at
};

std::vector<LongPicture> LongPictures() {
    std::vector<LongPicture> all;
    all.push_back({"JPEG", "jpg", PictureKind::Jpeg,
                   EncodeJpegRows(1000, 16000, 3, false, false,
                                  [](int y, JSAMPLE* r) { std::memset(r, y & 0xFF, 3000); }),
                   16000 / 8});
    all.push_back({"PNG", "png", PictureKind::Png,
                   ZeroPng(8000, 16000, 1, PNG_COLOR_TYPE_GRAY, false, -1, 130000), 16000});
    std::vector<std::uint8_t> rgb(std::size_t(1200) * 1200 * 3);
    std::uint32_t seed = 1;
    for (std::uint8_t& v : rgb) {
        seed = seed * 1103515245u + 12345u;
        v = std::uint8_t(seed >> 24);
    }
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeRGB(rgb.data(), 1200, 1200, 1200 * 3, 100, &out);
    all.push_back({"WebP", "webp", PictureKind::Webp, std::string(reinterpret_cast<char*>(out), n),
                   n / 1024});
    WebPFree(out);
    return all;
}

TEST(HostilePictureTest, ReadersLookAtTheTokenAtEveryRow) {
    TempFolder dir;
    for (const LongPicture& p : LongPictures()) {
        SCOPED_TRACE(p.name);
        CancelToken token;
        EXPECT_EQ(Outcome(p.kind, p.data, {200, 100}, &token), "ok");
        EXPECT_GE(token.Checks(), p.minimumChecks);
        // The same through the file, as the chooser reads it; cancelled, it stops at once.
        const std::string path = dir / (std::string("long.") + p.extension);
        std::ofstream(path, std::ios::binary) << p.data;
        CancelToken fromFile;
        EXPECT_NO_THROW(LoadPicture(path, {200, 100}, &fromFile));
        EXPECT_GE(fromFile.Checks(), p.minimumChecks);
        CancelToken cancelled;
        cancelled.Cancel();
        EXPECT_THROW(LoadPicture(path, {200, 100}, &cancelled), PictureCancelled);
        EXPECT_EQ(cancelled.Checks(), 1u);
    }
}

TEST(HostilePictureTest, ADecodeStopsAtTheFirstCheckAfterCancelFromAnotherThread) {
    for (const LongPicture& p : LongPictures()) {
        SCOPED_TRACE(p.name);
        CancelToken token;
        std::string outcome;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            outcome = Outcome(p.kind, p.data, {200, 100}, &token);
            done = true;
        });
        while (token.Checks() < 10 && !done) std::this_thread::yield();
        const std::uint64_t atCancel = token.Cancel();
        worker.join();
        EXPECT_EQ(outcome.rfind("cancelled: ", 0), 0u) << outcome;
        // One more look at the token, the one that saw it cancelled: at most a row's work.
        EXPECT_LE(token.Checks(), atCancel + 1);
        // A new decode with a new token goes through.
        CancelToken next;
        EXPECT_EQ(Outcome(p.kind, p.data, {200, 100}, &next), "ok");
    }
}

}  // namespace
}  // namespace morcel
