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

// Weights of one destination pixel sum to exactly 1 << kWeightBits; one weight fits a u16.
constexpr int kWeightBits = 15;
constexpr i64 kOne = i64(1) << kWeightBits;

// The source pixels under each destination pixel of one axis, with their coverage weights.
struct Taps {
    std::vector<int> first;   // per destination pixel: its first source pixel
    std::vector<int> offset;  // per destination pixel, plus one: where its weights start
    std::vector<u16> weight;  // all weights, destination pixel after destination pixel
    int Count(int i) const { return offset[i + 1] - offset[i]; }
};

// `s` source pixels spread over `d` destination pixels (both > 0); only destination pixels
// from..to-1 are wanted. The cumulative coverage is rounded, not each weight, so every
// destination pixel's weights add up to exactly kOne whatever the ratio.
Taps MakeTaps(i64 s, i64 d, i64 from, i64 to) {
    Taps t;
    const auto n = std::size_t(to - from);
    t.first.reserve(n);
    t.offset.reserve(n + 1);
    t.weight.reserve(std::size_t(std::min<i64>(s + i64(n) * 2, i64(n) * (s / d + 2))));
    t.offset.push_back(0);
    for (i64 i = from; i < to; ++i) {
        // Source edges of destination pixel i, in units of 1/d of a source pixel.
        const i64 lo = i * s;
        const i64 hi = lo + s;
        const i64 j0 = lo / d;
        const i64 j1 = (hi - 1) / d + 1;
        // Wide arithmetic: a destination far larger than its bitmap still maps without overflow.
        auto cumulative = [&](i64 j) {
            const __int128 covered = std::clamp<__int128>(__int128(j) * d - lo, 0, s);
            return i64(covered * kOne / s);
        };
        i64 previous = 0;
        for (i64 j = j0; j < j1; ++j) {
            const i64 next = cumulative(j + 1);
            t.weight.push_back(u16(next - previous));
            previous = next;
        }
        t.first.push_back(int(j0));
        t.offset.push_back(int(t.weight.size()));
    }
    return t;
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

    const Taps across = MakeTaps(sw, dw, clip.left - i64(dest.left), clip.right - i64(dest.left));
    const Taps down = MakeTaps(sh, dh, clip.top - i64(dest.top), clip.bottom - i64(dest.top));

    // One source row averaged across, each channel in 1/256 of a level, and the sum of rows.
    std::vector<u16> across_row(std::size_t(cw) * 3);
    std::vector<u32> sum(std::size_t(cw) * 3);
    int cached = -1;
    auto reduce = [&](int sy) {
        const u32* row = source.Row(sy);
        const u16* w = across.weight.data();
        u16* out = across_row.data();
        for (int x = 0; x < cw; ++x) {
            const u32* p = row + across.first[std::size_t(x)];
            const int n = across.Count(x);
            u32 r = 0, g = 0, b = 0;
            for (int k = 0; k < n; ++k) {
                const u32 wk = u32(w[k]);
                const u32 v = p[k];
                r += wk * ((v >> 16) & 0xFF);
                g += wk * ((v >> 8) & 0xFF);
                b += wk * (v & 0xFF);
            }
            w += n;
            out[0] = u16(r >> 7);
            out[1] = u16(g >> 7);
            out[2] = u16(b >> 7);
            out += 3;
        }
        cached = sy;
    };

    const std::size_t values = sum.size();
    for (int y = 0; y < clip.Height(); ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        const int first = down.first[std::size_t(y)];
        const u16* w = down.weight.data() + down.offset[std::size_t(y)];
        const int n = down.Count(y);
        for (int k = 0; k < n; ++k) {
            const u32 wk = u32(w[k]);
            if (wk == 0) continue;
            if (cached != first + k) reduce(first + k);
            const u16* h = across_row.data();
            u32* acc = sum.data();
            for (std::size_t i = 0; i < values; ++i) acc[i] += wk * h[i];
        }
        // Each sum is at most 255 * 256 * kOne, well inside 32 bits.
        constexpr int kShift = 8 + kWeightBits;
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
