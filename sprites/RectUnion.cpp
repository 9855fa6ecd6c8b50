// Union copies: a sweep down the rows keeps the rectangles crossing each row and copies their
// merged spans.
#include "sprites/RectUnion.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace morcel {

// Both classes treat overlapping rectangles as one area by cutting it into horizontal bands within
// which the set of crossing rectangles does not change, then merging their left-to-right extents
// into spans. The copier updates its list of crossing rectangles as it moves down and copies the
// spans; the partition scans its whole input again for each band and returns the spans as
// rectangles. Copy does not call CanCopy itself, so the caller must: rows are moved as 32-bit
// pixels with memcpy, which needs separate memory.
bool RectUnionCopier::CanCopy(const Bitmap& dst, const Bitmap& src) {
    return &dst != &src && !dst.Monochrome() && !src.Monochrome();
}

void RectUnionCopier::Copy(Bitmap& dst, const Bitmap& src, const std::vector<Rect>& rects) {
    const Rect area{0, 0, std::min(dst.Width(), src.Width()), std::min(dst.Height(), src.Height())};
    clipped_.clear();
    for (const Rect& r : rects) {
        // The row loop below checks no bounds, so clipping here is what keeps its rows and spans
        // inside both bitmaps.
        const Rect c = IntersectRect(r, area);
        if (!c.IsEmpty()) clipped_.push_back(c);
    }
    const int n = int(clipped_.size());
    if (n == 0) return;
    byTop_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) byTop_[std::size_t(i)] = i;
    std::sort(byTop_.begin(), byTop_.end(), [this](int a, int b) {
        return clipped_[std::size_t(a)].top < clipped_[std::size_t(b)].top;
    });

    active_.clear();
    int next = 0;
    int y = clipped_[std::size_t(byTop_[0])].top;
    int lowest = INT_MAX;  // the first row below some active rectangle
    while (next < n || !active_.empty()) {
        // Jumps over rows that no rectangle crosses. Without it, a gap before the next top would
        // leave the loop running with nothing to admit or copy.
        if (active_.empty()) y = std::max(y, clipped_[std::size_t(byTop_[std::size_t(next)])].top);
        bool changed = false;
        while (next < n && clipped_[std::size_t(byTop_[std::size_t(next)])].top <= y) {
            const int i = byTop_[std::size_t(next++)];
            const int left = clipped_[std::size_t(i)].left;
            // Insertion by left edge keeps active_ ordered, which the single merging pass below
            // relies on.
            const auto at = std::upper_bound(
                active_.begin(), active_.end(), left,
                [this](int l, int j) { return l < clipped_[std::size_t(j)].left; });
            active_.insert(at, i);
            changed = true;
        }
        // Bottom edges are exclusive, so a rectangle whose bottom equals y has already had its
        // last row copied.
        if (lowest <= y) {
            std::erase_if(active_,
                          [this, y](int j) { return clipped_[std::size_t(j)].bottom <= y; });
            changed = true;
        }
        if (active_.empty()) {
            lowest = INT_MAX;
            continue;
        }
        if (changed) {
            spans_.clear();
            lowest = INT_MAX;
            for (int j : active_) {
                const Rect& r = clipped_[std::size_t(j)];
                lowest = std::min(lowest, r.bottom);
                // Spans that only touch are joined too: 0 to 10 and 10 to 20 become 0 to 20, one
                // memcpy per row.
                if (!spans_.empty() && r.left <= spans_.back().right) {
                    spans_.back().right = std::max(spans_.back().right, r.right);
                } else {
                    spans_.push_back({r.left, r.right});
                }
            }
        }
        // The spans hold until a rectangle ends or the next begins: with rows 0 to 10 active and
        // the next top at 4, rows 0 to 3 are copied before the spans are rebuilt.
        int end = lowest;
        if (next < n) end = std::min(end, clipped_[std::size_t(byTop_[std::size_t(next)])].top);
        for (; y < end; ++y) {
            std::uint32_t* to = dst.Row(y);
            const std::uint32_t* from = src.Row(y);
            for (const Span& s : spans_) {
                std::memcpy(to + s.left, from + s.left,
                            std::size_t(s.right - s.left) * sizeof(std::uint32_t));
            }
        }
    }
}

const std::vector<Rect>& RectPartition::Split(const std::vector<Rect>& rects) {
    out_.clear();
    edges_.clear();
    for (const Rect& r : rects) {
        if (r.IsEmpty()) continue;
        edges_.push_back(r.top);
        edges_.push_back(r.bottom);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());

    lastBand_ = 0;
    std::size_t lastCount = 0;
    int lastBottom = INT_MIN;
    for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int top = edges_[e];
        const int bottom = edges_[e + 1];
        spans_.clear();
        for (const Rect& r : rects) {
            // Every top and bottom is an edge, so a rectangle either covers this band's full
            // height or misses it.
            if (r.IsEmpty() || r.top > top || r.bottom < bottom) continue;
            spans_.push_back({r.left, r.right});
        }
        std::sort(spans_.begin(), spans_.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        // Merges in place: merged never passes the span being read, so no unread span is
        // overwritten.
        std::size_t merged = 0;
        for (const Span& s : spans_) {
            if (merged > 0 && s.left <= spans_[merged - 1].right) {
                spans_[merged - 1].right = std::max(spans_[merged - 1].right, s.right);
            } else {
                spans_[merged++] = s;
            }
        }
        spans_.resize(merged);

        // The same spans right below the previous band only make its pieces taller.
        bool same = lastBottom == top && lastCount == merged && merged > 0;
        for (std::size_t i = 0; same && i < merged; ++i) {
            const Rect& above = out_[lastBand_ + i];
            same = above.left == spans_[i].left && above.right == spans_[i].right;
        }
        if (same) {
            // Rectangles {0, 0, 10, 5} and {0, 5, 10, 9} give bands 0 to 5 and 5 to 9 with equal
            // spans, so the first piece's bottom moves to 9. lastBand_ stays put, so a further
            // band can extend it again.
            for (std::size_t i = 0; i < merged; ++i) out_[lastBand_ + i].bottom = bottom;
        } else if (merged > 0) {
            lastBand_ = out_.size();
            for (const Span& s : spans_) out_.push_back({s.left, top, s.right, bottom});
        }
        lastCount = merged;
        // An empty band breaks the run, so equal spans below a gap start new pieces instead of
        // stretching across it.
        lastBottom = merged > 0 ? bottom : INT_MIN;
    }
    return out_;
}

}  // namespace morcel
