// Sorting pieces by colour: Oklab samples of each piece, its dominant colours, a weighted
// k-means over all pieces, and a vote of each piece's own samples.
#include "game/ColourSort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace morcel {

namespace {

// About this many samples are read from each piece.
constexpr int kSamplesPerPiece = 144;
// Dominant colours kept per piece, and rounds of the clustering.
constexpr int kDominant = 3;
// Both round counts are upper limits: Cluster stops sooner once no point changes its centre.
constexpr int kPieceRounds = 4;
constexpr int kRounds = 30;

// Undoes the sRGB curve, from 0..255 to linear 0..1: a straight segment near black, a power above
// it. Channel 10 is 0.039 and takes the segment, 11 is 0.043 and takes the power.
float Linear(int channel) {
    const float c = float(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Linear RGB is mixed into three cone responses, their cube roots taken and mixed again. The first
// matrix's rows each sum to 1, so a grey r = g = b = v gives L = cbrt(v) with a and b about 0.
Oklab FromLinear(float r, float g, float b) {
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// Oklab of every colour with five bits a channel, the samples' resolution.
const std::vector<Oklab>& Palette() {
    // Built on the first call and kept, so that sampling costs a table lookup instead of powers
    // and cube roots.
    static const std::vector<Oklab> palette = [] {
        std::array<float, 32> linear{};
        // Repeating the top bits at the bottom makes five bits span the full range: 31 becomes 248
        // | 7 = 255, and 0 stays 0.
        for (int i = 0; i < 32; ++i) linear[std::size_t(i)] = Linear((i << 3) | (i >> 2));
        std::vector<Oklab> p(32768);
        for (int code = 0; code < 32768; ++code)
            p[std::size_t(code)] =
                FromLinear(linear[std::size_t(code >> 10)], linear[std::size_t((code >> 5) & 31)],
                           linear[std::size_t(code & 31)]);
        return p;
    }();
    return palette;
}

// Keeps the top five bits of each channel, red highest, the index order Palette() is filled in.
// 0xFF8000 gives 31, 16, 0, which is code 32256.
std::uint16_t Code(std::uint32_t rgb) {
    return std::uint16_t((((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) |
                         ((rgb >> 3) & 31));
}

// The squared distance: callers only compare it or weigh it, so no root is taken.
float Distance(const Oklab& x, const Oklab& y) {
    const float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

// A point to cluster, or in Cluster's rounds the running weighted sum of a group.
struct Weighted {
    Oklab colour;
    float weight = 0;
};

// The piece's samples: an even grid over its image, transparent and skipped pixels left out.
void Sample(const Bitmap& image, std::uint32_t skip, std::vector<std::uint16_t>& out) {
    out.clear();
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) return;
    // A 100 x 80 image gives sqrt(8000 / 144) = 7.45, so step 7 and 14 x 11 = 154 grid points. The
    // floor of 1 matters for tiny images, where a step of 0 would never end the loops.
    const int step = std::max(1, int(std::sqrt(double(w) * h / kSamplesPerPiece)));
    for (int y = step / 2; y < h; y += step) {
        const std::uint32_t* row = image.Row(y);
        for (int x = step / 2; x < w; x += step) {
            // The top byte is dropped before comparing, so `skip` must come without one. It is
            // matched exactly, before the colour is cut to five bits.
            const std::uint32_t p = row[x] & 0xFFFFFFu;
            if (p == 0 || (skip != 0 && p == skip)) continue;
            out.push_back(Code(p));
        }
    }
}

// On a tie the lower index wins. With no centres it still returns 0, so callers must have at least
// one before indexing by it.
int Nearest(const Oklab& c, const std::vector<Oklab>& centres) {
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const float d = Distance(c, centres[i]);
        if (d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

// Weighted k-means from a farthest-point start: the heaviest point first, then each time the
// point whose weight times distance to its nearest centre is largest.
std::vector<Oklab> Cluster(const std::vector<Weighted>& points, int k, int rounds) {
    std::vector<Oklab> centres;
    if (points.empty() || k <= 0) return centres;
    std::vector<float> nearest(points.size(), std::numeric_limits<float>::max());
    std::size_t first = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].weight > points[first].weight) first = i;
    centres.push_back(points[first].colour);
    while (int(centres.size()) < k) {
        std::size_t far = 0;
        float farScore = -1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // `nearest` carries over from the earlier passes, so only the newest centre has to be
            // compared.
            nearest[i] = std::min(nearest[i], Distance(points[i].colour, centres.back()));
            // Weight counts too: a point of 0.9 at 0.01 scores 0.009 and loses to one of 0.2 at
            // 0.05, which scores 0.010.
            const float score = nearest[i] * points[i].weight;
            if (score > farScore) {
                farScore = score;
                far = i;
            }
        }
        if (farScore <= 0) break;  // fewer distinct colours than groups
        centres.push_back(points[far].colour);
    }
    std::vector<Weighted> sums(centres.size());
    // No centre has index -1, so the first round always counts as moved and the means are computed
    // at least once.
    std::vector<int> owner(points.size(), -1);
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        for (Weighted& s : sums) s = {};
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int c = Nearest(points[i].colour, centres);
            moved = moved || owner[i] != c;
            owner[i] = c;
            Weighted& s = sums[std::size_t(c)];
            s.colour.L += points[i].colour.L * points[i].weight;
            s.colour.a += points[i].colour.a * points[i].weight;
            s.colour.b += points[i].colour.b * points[i].weight;
            s.weight += points[i].weight;
        }
        // The same owners would give the same means, so further rounds would change nothing.
        if (!moved) break;
        for (std::size_t c = 0; c < centres.size(); ++c) {
            const Weighted& s = sums[c];
            // A group left without points keeps its old centre, which also avoids dividing by
            // zero.
            if (s.weight > 0)
                centres[c] = {s.colour.L / s.weight, s.colour.a / s.weight, s.colour.b / s.weight};
        }
    }
    return centres;
}

}  // namespace

// Uses all eight bits of each channel, unlike the palette, and ignores the top byte.
Oklab ToOklab(std::uint32_t rgb) {
    return FromLinear(Linear(int((rgb >> 16) & 0xFF)), Linear(int((rgb >> 8) & 0xFF)),
                      Linear(int(rgb & 0xFF)));
}

ColourFamily FamilyOf(const Oklab& c) {
    const float chroma = std::hypot(c.a, c.b);
    // Tested before the hue, whose angle means little when a and b are both near zero.
    if (chroma < 0.035f) {
        if (c.L > 0.8f) return ColourFamily::Lights;
        if (c.L < 0.3f) return ColourFamily::Darks;
        return ColourFamily::Greys;
    }
    float hue = std::atan2(c.b, c.a) * 180.0f / 3.14159265f;
    // atan2 gives -180..180: a = 0.1, b = -0.1 is -45 degrees and becomes 315, a purple, or a pink
    // when light.
    if (hue < 0) hue += 360.0f;
    // Reds straddle 0 degrees, hence the two-sided test; the tests after it rise, so each needs
    // only its upper limit.
    if (hue >= 350.0f || hue < 45.0f) return c.L > 0.78f ? ColourFamily::Pinks : ColourFamily::Reds;
    if (hue < 85.0f) return c.L < 0.55f ? ColourFamily::Browns : ColourFamily::Oranges;
    if (hue < 125.0f) return ColourFamily::Yellows;
    if (hue < 175.0f) return ColourFamily::Greens;
    if (hue < 230.0f) return ColourFamily::Cyans;
    if (hue < 290.0f) return ColourFamily::Blues;
    return c.L > 0.7f ? ColourFamily::Pinks : ColourFamily::Purples;
}

ColourSortResult SortByColour(const std::vector<ColourItem>& items, int k, std::uint32_t skip) {
    ColourSortResult result;
    result.group.assign(items.size(), -1);
    if (items.empty()) return result;
    // Needs the empty check above: with no items the upper bound would fall below the lower one.
    k = std::clamp(k, 1, int(items.size()));
    const std::vector<Oklab>& palette = Palette();

    // Each piece's samples, and its few dominant colours weighted by their share of them.
    std::vector<std::vector<std::uint16_t>> samples(items.size());
    std::vector<Weighted> points;
    points.reserve(items.size() * kDominant);
    std::vector<Weighted> own;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].image == nullptr) continue;
        Sample(*items[i].image, skip, samples[i]);
        // Such a piece adds no points, gets no vote and keeps group -1.
        if (samples[i].empty()) continue;
        own.clear();
        for (const std::uint16_t code : samples[i]) own.push_back({palette[code], 1.0f});
        const std::vector<Oklab> dominant = Cluster(own, kDominant, kPieceRounds);
        std::vector<float> share(dominant.size(), 0);
        // Cluster returns centres only, so the samples are assigned once more to count each one's
        // share.
        for (const Weighted& s : own) share[std::size_t(Nearest(s.colour, dominant))] += 1;
        const float total = float(own.size());
        // Shares of a piece sum to 1, so a piece with more samples weighs no more than another:
        // 72, 36 and 36 of 144 give 0.5, 0.25 and 0.25.
        for (std::size_t d = 0; d < dominant.size(); ++d)
            if (share[d] > 0) points.push_back({dominant[d], share[d] / total});
    }
    std::vector<Oklab> centres = Cluster(points, k, kRounds);
    // Happens only when no piece gave a sample. Otherwise there may still be fewer than k groups,
    // so the count to use is that of `centres`.
    if (centres.empty()) return result;

    // Light to dark, so that the trays come in an order the eye follows.
    std::vector<int> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return centres[std::size_t(x)].L > centres[std::size_t(y)].L;
    });
    std::vector<Oklab> sorted;
    for (int c : order) sorted.push_back(centres[std::size_t(c)]);
    // Reordered before the vote, so that a group's number is already its rank from light to dark.
    centres = std::move(sorted);

    // A piece goes to the group most of its own samples are nearest to.
    std::vector<int> votes(centres.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (samples[i].empty()) continue;
        std::fill(votes.begin(), votes.end(), 0);
        for (const std::uint16_t code : samples[i])
            ++votes[std::size_t(Nearest(palette[code], centres))];
        // max_element returns the first maximum, so a tied vote goes to the lighter group.
        result.group[i] = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
    }
    result.centres = centres;
    // Two groups can get the same family, so a family does not identify a group.
    for (const Oklab& c : centres) result.families.push_back(FamilyOf(c));
    return result;
}

}  // namespace morcel
