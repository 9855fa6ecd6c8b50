// Area-averaging scaler: a horizontal pass per source row, then a weighted sum of rows.
#include "platform/Resample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace morcel {
namespace {

using u32 = std::uint32_t;
using u16 = std::uint16_t;
using i64 = std::int64_t;

using u64 = std::uint64_t;

// The weights of one destination pixel add up to exactly 1 << bits. Across a row they have
// 13 bits, so that a pixel's three channels, spread into 21-bit fields of one 64-bit word,
// are weighted by one multiplication without carrying into each other (255 << 13 < 1 << 21).
// Down the rows they have 15 bits: a weighted sum of rows of 1/256 levels stays in 32 bits.
constexpr int kAcrossBits = 13;
constexpr int kDownBits = 15;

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
Taps MakeTaps(i64 s, i64 d, i64 from, i64 to, int bits) {
    const i64 one = i64(1) << bits;
    const auto n = std::size_t(to - from);
    Taps t;
    // A destination pixel spans s / d source pixels, so it touches at most this many.
    t.width = int((s - 1) / d + 2);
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

// Averages one row across: `spread` holds the source pixels from the first one read, each
// with its channels in 21-bit fields; `out` gets three values per destination pixel, in
// 1/256 of a level. A fixed tap count lets the compiler unroll the common narrow filters.
template <int kWidth>
void AverageAcross(const Taps& t, const u64* spread, int firstRead, u16* out, int count) {
    constexpr u64 kField = (u64(1) << 21) - 1;
    constexpr int kToFraction = kAcrossBits - 8;
    const int width = kWidth > 0 ? kWidth : t.width;
    const u16* w = t.weight.data();
    for (int x = 0; x < count; ++x, w += width, out += 3) {
        const u64* p = spread + (t.first[std::size_t(x)] - firstRead);
        u64 a = 0;
        for (int k = 0; k < width; ++k) a += u64(w[k]) * p[k];
        out[0] = u16((a >> 42) >> kToFraction);
        out[1] = u16(((a >> 21) & kField) >> kToFraction);
        out[2] = u16((a & kField) >> kToFraction);
    }
}

}  // namespace

void SmoothStretch(Bitmap& target, const Rect& dest, const Bitmap& source) {
    if (source.Empty() || target.Empty()) return;
    const i64 dw = i64(dest.right) - dest.left;
    const i64 dh = i64(dest.bottom) - dest.top;
    if (dw <= 0 || dh <= 0) return;
    const Rect clip = IntersectRect(dest, target.Bounds());
    if (clip.IsEmpty()) return;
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

    const Taps across =
        MakeTaps(sw, dw, clip.left - i64(dest.left), clip.right - i64(dest.left), kAcrossBits);
    const Taps down =
        MakeTaps(sh, dh, clip.top - i64(dest.top), clip.bottom - i64(dest.top), kDownBits);
    // The source columns that the clipped destination reads (the last few with zero weights
    // may lie past the source's edge: they read as black).
    const int firstRead = across.first.front();
    const int endRead = across.first.back() + across.width;
    const int endSource = std::min(endRead, int(sw));

    // One source row with its channels spread apart, the same row averaged across (each
    // channel in 1/256 of a level), and the weighted sum of such rows.
    std::vector<u64> spread(std::size_t(endRead - firstRead), 0);
    std::vector<u16> across_row(std::size_t(cw) * 3);
    std::vector<u32> sum(std::size_t(cw) * 3);
    auto average = across.width == 2   ? AverageAcross<2>
                   : across.width == 3 ? AverageAcross<3>
                   : across.width == 4 ? AverageAcross<4>
                   : across.width == 5 ? AverageAcross<5>
                   : across.width == 6 ? AverageAcross<6>
                                       : AverageAcross<0>;
    int cached = -1;
    auto reduce = [&](int sy) {
        const u32* row = source.Row(sy);
        for (int i = firstRead; i < endSource; ++i) {
            const u64 v = row[i];
            spread[std::size_t(i - firstRead)] =
                (v & 0xFF) | (v & 0xFF00) << 13 | (v & 0xFF0000) << 26;
        }
        average(across, spread.data(), firstRead, across_row.data(), cw);
        cached = sy;
    };

    const std::size_t values = sum.size();
    for (int y = 0; y < clip.Height(); ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        const int first = down.first[std::size_t(y)];
        const u16* w = down.weight.data() + std::size_t(y) * std::size_t(down.width);
        const int n = down.width;
        for (int k = 0; k < n; ++k) {
            const u32 wk = u32(w[k]);
            if (wk == 0) continue;
            if (cached != first + k) reduce(first + k);
            const u16* h = across_row.data();
            u32* acc = sum.data();
            for (std::size_t i = 0; i < values; ++i) acc[i] += wk * h[i];
        }
        // Each sum is at most 255 * 256 << kDownBits, well inside 32 bits.
        constexpr int kShift = 8 + kDownBits;
        constexpr u32 kHalf = u32(1) << (kShift - 1);
        u32* out = target.Row(clip.top + y) + clip.left;
        const u32* acc = sum.data();
        for (int x = 0; x < cw; ++x, acc += 3) {
            const u32 p = ((acc[0] + kHalf) >> kShift) << 16 | ((acc[1] + kHalf) >> kShift) << 8 |
                          ((acc[2] + kHalf) >> kShift);
            out[x] = store(p);
        }
    }
    target.GetCanvas().Damage(clip);
}

}  // namespace morcel
