// Area-averaging scaler: the rows under each destination row are summed first, byte by byte,
// then each sum is averaged across.
#include "platform/Resample.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morcel {
namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

// The weights of one destination pixel add up to exactly 1 << bits. Down the rows they have 7
// bits, so that a weighted sum of bytes is at most 255 << 7: it fits signed 16-bit lanes, which
// the compiler vectorises and SSE2's multiply-add takes. Across they have 14 bits: a weighted
// sum of those values stays under 1 << 31 (and the weights are signed 16-bit numbers too).
constexpr int kDownBits = 7;
constexpr int kAcrossBits = 14;
#if defined(__SSE2__)
// Across, taps go two at a time.
constexpr int kAcrossStep = 2;
#else
constexpr int kAcrossStep = 1;
#endif

// Below this many pixels read and written, one thread does it all.
constexpr i64 kWorkPerThread = 500'000;
// A whole view of a large table reads some 75 MB: measured, eight threads take half the time
// of four; beyond that the memory is the limit.
constexpr int kMaxThreads = 8;

// The source pixels under each destination pixel of one axis, with their coverage weights:
// `width` weights per destination pixel, those past its last source pixel zero.
struct Taps {
    int width = 0;
    std::vector<int> first;   // per destination pixel: its first source pixel
    std::vector<u16> weight;  // `width` per destination pixel, one destination pixel after another
};

// `s` source pixels spread over `d` destination pixels (both > 0); only destination pixels
// from..to-1 are wanted. The cumulative coverage is rounded, not each weight, so every
// destination pixel's weights add up to exactly 1 << bits whatever the ratio.
// The tap count is rounded up to a multiple of `step`.
Taps MakeTaps(i64 s, i64 d, i64 from, i64 to, int bits, int step) {
    const i64 one = i64(1) << bits;
    const auto n = std::size_t(to - from);
    Taps t;
    // A destination pixel spans s / d source pixels, so it touches at most this many.
    t.width = int((s - 1) / d + 2);
    t.width += (step - t.width % step) % step;
    t.first.reserve(n);
    t.weight.assign(n * std::size_t(t.width), 0);
    u16* w = t.weight.data();
    for (i64 i = from; i < to; ++i, w += t.width) {
        // Source edges of destination pixel i, in units of 1/d of a source pixel.
        const i64 lo = i * s;
        const i64 hi = lo + s;
        const i64 j0 = lo / d;
        const i64 j1 = (hi - 1) / d + 1;
        // Wide arithmetic: a destination far larger than its bitmap still maps without overflow.
        auto cumulative = [&](i64 j) {
            const __int128 covered = std::clamp<__int128>(__int128(j) * d - lo, 0, s);
            return i64(covered * one / s);
        };
        i64 previous = 0;
        for (i64 j = j0; j < j1; ++j) {
            const i64 next = cumulative(j + 1);
            w[j - j0] = u16(next - previous);
            previous = next;
        }
        t.first.push_back(int(j0));
    }
    return t;
}

// Averages one row of column sums across into `count` destination pixels. `sums` holds four
// 16-bit values per source pixel from the first one read, in the byte order of its pixel word
// (each channel's sum in 1/256 of a level). A fixed tap count lets the compiler unroll the usual
// narrow filters.
template <int kWidth>
void AverageAcross(const Taps& t, const u16* sums, int firstRead, u32* out, int count) {
    constexpr int kShift = kDownBits + kAcrossBits;
    constexpr u64 kHalf = u64(1) << (kShift - 1);
    constexpr u64 kLow = 0xFFFFFFFFu;
    const int width = kWidth > 0 ? kWidth : t.width;
    const u16* w = t.weight.data();
    for (int x = 0; x < count; ++x, w += width) {
        const u16* p = sums + std::size_t(t.first[std::size_t(x)] - firstRead) * 4;
        if constexpr (std::endian::native == std::endian::little) {
            // Blue and red in the two halves of one word, green alone in another.
            u64 br = 0, g = 0;
            for (int k = 0; k < width; ++k, p += 4) {
                u64 q;
                std::memcpy(&q, p, sizeof q);
                br += u64(w[k]) * (q & 0x0000FFFF0000FFFFu);
                g += u64(w[k]) * ((q >> 16) & 0xFFFFu);
            }
            out[x] = u32(((br >> 32) + kHalf) >> kShift) << 16 | u32((g + kHalf) >> kShift) << 8 |
                     u32(((br & kLow) + kHalf) >> kShift);
        } else {
            u64 r = 0, g = 0, b = 0;
            for (int k = 0; k < width; ++k, p += 4) {
                r += u64(w[k]) * p[1];
                g += u64(w[k]) * p[2];
                b += u64(w[k]) * p[3];
            }
            out[x] = u32((r + kHalf) >> kShift) << 16 | u32((g + kHalf) >> kShift) << 8 |
                     u32((b + kHalf) >> kShift);
        }
    }
}

#if defined(__SSE2__)
// The same with SSE2, two source pixels per step: their sums interleaved channel by channel,
// one multiply-add weights both and adds them per channel.
template <int kWidth>
void AverageAcrossSse2(const Taps& t, const u16* sums, int firstRead, u32* out, int count) {
    constexpr int kShift = kDownBits + kAcrossBits;
    const __m128i half = _mm_set1_epi32(1 << (kShift - 1));
    const int width = kWidth > 0 ? kWidth : t.width;
    const u16* w = t.weight.data();
    for (int x = 0; x < count; ++x, w += width) {
        const u16* p = sums + std::size_t(t.first[std::size_t(x)] - firstRead) * 4;
        __m128i acc = _mm_setzero_si128();
        for (int k = 0; k < width; k += 2, p += 8) {
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            const __m128i weights = _mm_set1_epi32(int(u32(w[k]) | u32(w[k + 1]) << 16));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(paired, weights));
        }
        const __m128i levels = _mm_srli_epi32(_mm_add_epi32(acc, half), kShift);
        const __m128i words = _mm_packs_epi32(levels, levels);
        out[x] = u32(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0xFFFFFFu;
    }
}
#endif

// The pixels `clip` (inside both dest and target, not empty) of the whole source stretched into
// dest. Each destination pixel's value depends on its place in dest alone, never on the clip.
void StretchClipped(Bitmap& target, const Rect& dest, const Bitmap& source, const Rect& clip) {
    const i64 dw = i64(dest.right) - dest.left;
    const i64 dh = i64(dest.bottom) - dest.top;
    const i64 sw = source.Width();
    const i64 sh = source.Height();
    const bool mono = target.Monochrome();
    auto store = [mono](u32 p) { return mono ? (p ? 0xFFFFFFu : 0u) : p; };

    const int cw = clip.Width();
    if (sw == dw && sh == dh) {
        for (int y = clip.top; y < clip.bottom; ++y) {
            const u32* from = source.Row(int(y - i64(dest.top))) + (clip.left - i64(dest.left));
            u32* to = target.Row(y) + clip.left;
            if (mono) {
                for (int x = 0; x < cw; ++x) to[x] = store(from[x] & 0xFFFFFFu);
            } else {
                std::memcpy(to, from, std::size_t(cw) * sizeof(u32));
            }
        }
        target.GetCanvas().Damage(clip);
        return;
    }

    const Taps across = MakeTaps(sw, dw, clip.left - i64(dest.left), clip.right - i64(dest.left),
                                 kAcrossBits, kAcrossStep);
    const Taps down =
        MakeTaps(sh, dh, clip.top - i64(dest.top), clip.bottom - i64(dest.top), kDownBits, 1);
    // The source columns that the clipped destination reads (the last few with zero weights
    // may lie past the source's edge: they read as black).
    const int firstRead = across.first.front();
    const int endRead = across.first.back() + across.width;
    const int endSource = std::min(endRead, int(sw));

#if defined(__SSE2__)
    auto average = across.width == 2   ? AverageAcrossSse2<2>
                   : across.width == 4 ? AverageAcrossSse2<4>
                   : across.width == 6 ? AverageAcrossSse2<6>
                                       : AverageAcrossSse2<0>;
#else
    auto average = across.width == 2   ? AverageAcross<2>
                   : across.width == 3 ? AverageAcross<3>
                   : across.width == 4 ? AverageAcross<4>
                   : across.width == 5 ? AverageAcross<5>
                   : across.width == 6 ? AverageAcross<6>
                                       : AverageAcross<0>;
#endif

    // Destination rows from..to-1 (relative to the clip); bands share nothing but the tables.
    auto band = [&](int from, int to) {
        // Four 16-bit sums per source pixel read; those past the source's edge stay zero.
        std::vector<u16> sums(std::size_t(endRead - firstRead) * 4, 0);
        const std::size_t bytes = std::size_t(endSource - firstRead) * 4;
        for (int y = from; y < to; ++y) {
            const int first = down.first[std::size_t(y)];
            const u16* w = down.weight.data() + std::size_t(y) * std::size_t(down.width);
            bool started = false;
            for (int k = 0; k < down.width; ++k) {
                const u16 wk = w[k];
                if (wk == 0) continue;
                const auto* b =
                    reinterpret_cast<const unsigned char*>(source.Row(first + k) + firstRead);
                u16* sum = sums.data();
                if (!started) {
                    for (std::size_t i = 0; i < bytes; ++i) sum[i] = u16(wk * b[i]);
                    started = true;
                } else {
                    for (std::size_t i = 0; i < bytes; ++i) sum[i] = u16(sum[i] + wk * b[i]);
                }
            }
            u32* out = target.Row(clip.top + y) + clip.left;
            average(across, sums.data(), firstRead, out, cw);
            if (mono) {
                for (int x = 0; x < cw; ++x) out[x] = store(out[x]);
            }
        }
    };

    // A large picture is shared out in bands of rows among a few threads. Where a thread cannot
    // start, its band runs here.
    // What the clipped destination reads and writes, not the whole source: a small part of a
    // large picture is one thread's work.
    const int rows = clip.Height();
    const i64 rowsRead = i64(down.first.back()) + down.width - down.first.front();
    const i64 work = std::min<i64>(rowsRead, sh) * (endSource - firstRead) + i64(rows) * cw;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands =
        work < kWorkPerThread
            ? 1
            : int(std::min<i64>({kMaxThreads, cores, rows / 16 + 1, work / kWorkPerThread}));
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b) {
        const int from = int(i64(rows) * b / bands);
        const int to = int(i64(rows) * (b + 1) / bands);
        try {
            helpers.emplace_back(band, from, to);
        } catch (const std::system_error&) {
            band(from, to);
        }
    }
    band(0, int(i64(rows) / bands));
    for (std::thread& t : helpers) t.join();
    target.GetCanvas().Damage(clip);
}

// The destination pixels [first, end) along one axis of s source pixels over d destination ones
// whose source span meets source pixels [from, to): pixel i spans [i * s / d, (i + 1) * s / d).
std::pair<i64, i64> SpanOver(i64 s, i64 d, i64 from, i64 to) {
    from = std::clamp<i64>(from, 0, s);
    to = std::clamp<i64>(to, 0, s);
    if (to <= from) return {0, 0};
    return {from * d / s, (to * d + s - 1) / s};
}

// A 64-bit rectangle clipped to a 32-bit one.
Rect ClipWide(i64 left, i64 top, i64 right, i64 bottom, const Rect& to) {
    return IntersectRect({int(std::clamp<i64>(left, to.left, to.right)),
                          int(std::clamp<i64>(top, to.top, to.bottom)),
                          int(std::clamp<i64>(right, to.left, to.right)),
                          int(std::clamp<i64>(bottom, to.top, to.bottom))},
                         to);
}

}  // namespace

void SmoothStretch(Bitmap& target, const Rect& dest, const Bitmap& source) {
    if (source.Empty() || target.Empty() || dest.IsEmpty()) return;
    const Rect clip = IntersectRect(dest, target.Bounds());
    if (clip.IsEmpty()) return;
    StretchClipped(target, dest, source, clip);
}

Rect StretchedArea(const Rect& dest, int sourceWidth, int sourceHeight, const Rect& part,
                   const Rect& clip) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || dest.IsEmpty()) return {};
    const auto [x0, x1] = SpanOver(sourceWidth, i64(dest.right) - dest.left, part.left, part.right);
    const auto [y0, y1] =
        SpanOver(sourceHeight, i64(dest.bottom) - dest.top, part.top, part.bottom);
    if (x1 <= x0 || y1 <= y0) return {};
    return IntersectRect(
        ClipWide(dest.left + x0, dest.top + y0, dest.left + x1, dest.top + y1, dest), clip);
}

Rect SmoothStretchPart(Bitmap& target, const Rect& dest, const Bitmap& source, const Rect& part) {
    if (source.Empty() || target.Empty()) return {};
    const Rect area = StretchedArea(dest, source.Width(), source.Height(), part, target.Bounds());
    if (area.IsEmpty()) return {};
    StretchClipped(target, dest, source, area);
    return area;
}

Rect PixelStretchPart(Bitmap& target, const Rect& dest, const Bitmap& source, const Rect& part) {
    if (source.Empty() || target.Empty()) return {};
    const Rect area = StretchedArea(dest, source.Width(), source.Height(), part, target.Bounds());
    if (area.IsEmpty()) return {};
    const i64 sw = source.Width();
    const i64 sh = source.Height();
    const i64 dw = i64(dest.right) - dest.left;
    const i64 dh = i64(dest.bottom) - dest.top;
    // The source pixel under each destination pixel's centre.
    auto under = [](i64 i, i64 s, i64 d) { return int(((2 * i + 1) * s) / (2 * d)); };
    std::vector<int> columns(std::size_t(area.Width()));
    for (int x = area.left; x < area.right; ++x)
        columns[std::size_t(x - area.left)] = under(x - i64(dest.left), sw, dw);
    int previous = -1;
    u32* previousRow = nullptr;
    for (int y = area.top; y < area.bottom; ++y) {
        const int j = under(y - i64(dest.top), sh, dh);
        u32* out = target.Row(y) + area.left;
        if (j == previous) {
            // Rows repeat as columns do: copy the one just made.
            std::memcpy(out, previousRow, std::size_t(area.Width()) * sizeof(u32));
            continue;
        }
        const u32* in = source.Row(j);
        for (std::size_t x = 0; x < columns.size(); ++x) out[x] = in[columns[x]];
        previous = j;
        previousRow = out;
    }
    target.GetCanvas().Damage(area);
    return area;
}

void ShiftPixels(Bitmap& view, int dx, int dy) {
    const int w = view.Width();
    const int h = view.Height();
    if (std::abs(dx) >= w || std::abs(dy) >= h) return;
    const int from = std::max(dx, 0);
    const int to = std::max(-dx, 0);
    const std::size_t bytes = std::size_t(w - std::abs(dx)) * sizeof(std::uint32_t);
    // Row y takes the old row y + dy, in the order that reads each old row before it changes.
    if (dy >= 0) {
        for (int y = 0; y + dy < h; ++y)
            std::memmove(view.Row(y) + to, view.Row(y + dy) + from, bytes);
    } else {
        for (int y = h - 1; y + dy >= 0; --y)
            std::memmove(view.Row(y) + to, view.Row(y + dy) + from, bytes);
    }
}

}  // namespace morcel
