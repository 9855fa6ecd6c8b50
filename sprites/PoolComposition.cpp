// Composing a pool's sprites over the album's background, showing them, and hit testing.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "sprites/Album.h"
#include "sprites/Pool.h"
#include "sprites/PoolScratch.h"
#include "sprites/Random.h"
#include "sprites/SpriteGrid.h"
#include "sprites/SpriteMath.h"

namespace morcel {

using sprite_math::FrameRect;

namespace {

// A mask pixel that leaves Work as it is: the sprite is transparent there.
constexpr std::uint32_t kClearMask = 0xFFFFFFu;
// The most pieces a repaint's clip is cut into before sprites stop taking their cores out.
constexpr std::size_t kMaxClips = 12;
// Pixels that cost about as much to draw as one more call to draw them apart.
constexpr std::int64_t kSmallDraw = 256;

void AdvanceCountdown(TSprite& s) {
    if (s.Period == 0) return;
    if (--s.Countdown < 0) s.Countdown = s.Period;
}

Rect CurrentFrameRect(const TSprite& s) {
    return FrameRect(s.Left, s.Top, s.Strip->FrameWidth, s.Strip->FrameHeight);
}

void ReadFrameSizeIfResized(TSprite& s) {
    if (!TestBit(sfResized, s.Flags)) return;
    s.SourceRect = {0, 0, s.Strip->FrameWidth, s.Strip->FrameHeight};
    SetBit(sfResized, false, s.Flags);
}

// Copies every rectangle of rects from source to the canvas's bitmap at the same place with
// SRCCOPY, and tells the canvas's listener of each in turn, as one copy per rectangle would.
// Overlapping rectangles are copied once: a copy pass over a full board of pieces then costs
// about one copy of the board instead of one per piece.
void CopyEach(Canvas& to, const Canvas& from, const std::vector<Rect>& rects,
              RectUnionCopier& copier) {
    to.Mode = SRCCOPY;
    Bitmap& dst = to.Owner();
    const Bitmap& src = from.Owner();
    if (!RectUnionCopier::CanCopy(dst, src)) {
        for (const Rect& r : rects) to.CopyRect(r, from, r);
        return;
    }
    copier.Copy(dst, src, rects);
    const Rect area{0, 0, std::min(dst.Width(), src.Width()), std::min(dst.Height(), src.Height())};
    for (const Rect& r : rects) to.Damage(IntersectRect(r, area));
}

// Mask by AND then frame by OR, in one pass over the destination. Gives the pixels of the
// two raster copies (a monochrome mask expands to white and black on Work's white brush and
// black font) while reading and writing Work once instead of twice. False when the copy is
// not one to one or the formats need a conversion; the caller then makes the two copies.
bool DrawFused(Canvas& work, const Bitmap& mask, const Bitmap& frame, const Rect& dest,
               const Rect& source) {
    Bitmap& dst = work.Owner();
    if (dest.Width() != source.Width() || dest.Height() != source.Height()) return false;
    if (dst.Monochrome() || !mask.Monochrome() || frame.Monochrome()) return false;
    if (work.BrushColor != clWhite || work.FontColor != clBlack) return false;
    // Clip once, in wide integers: the destination to Work, the source to both bitmaps.
    const std::int64_t shiftX = std::int64_t(source.left) - dest.left;
    const std::int64_t shiftY = std::int64_t(source.top) - dest.top;
    const std::int64_t srcW = std::min(mask.Width(), frame.Width());
    const std::int64_t srcH = std::min(mask.Height(), frame.Height());
    const std::int64_t x0 = std::max<std::int64_t>({dest.left, 0, -shiftX});
    const std::int64_t x1 = std::min<std::int64_t>({dest.right, dst.Width(), srcW - shiftX});
    const std::int64_t y0 = std::max<std::int64_t>({dest.top, 0, -shiftY});
    const std::int64_t y1 = std::min<std::int64_t>({dest.bottom, dst.Height(), srcH - shiftY});
    work.Mode = SRCPAINT;  // the mode the second of the two copies leaves
    if (x1 <= x0 || y1 <= y0) return true;
    const std::size_t width = std::size_t(x1 - x0);
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint32_t* d = dst.Row(int(y)) + x0;
        const std::uint32_t* m = mask.Row(int(y + shiftY)) + (x0 + shiftX);
        const std::uint32_t* f = frame.Row(int(y + shiftY)) + (x0 + shiftX);
        for (std::size_t k = 0; k < width; ++k) d[k] = (d[k] & m[k]) | f[k];
    }
    work.Damage({int(x0), int(y0), int(x1), int(y1)});
    return true;
}

// Draws the first frame of the strip from source into dest of Work.
void DrawFrame(Canvas& work, const TToon& strip, const Rect& dest, const Rect& source) {
    // A strip without frames has nothing to draw.
    if (strip.Frames.empty() || strip.Masks.empty()) return;
    const Bitmap& mask = *strip.Masks.front();
    const Bitmap& frame = *strip.Frames.front();
    if (DrawFused(work, mask, frame, dest, source)) return;
    work.Mode = SRCAND;
    work.CopyRect(dest, mask.GetCanvas(), source);
    work.Mode = SRCPAINT;
    work.CopyRect(dest, frame.GetCanvas(), source);
}

// Whether s's frame rectangle, shrunk by inset on every side, strictly holds (px, py).
bool FrameHolds(const TSprite& s, std::int64_t px, std::int64_t py, std::int64_t inset) {
    const std::int64_t left = s.Left;
    const std::int64_t top = s.Top;
    return left + inset < px && top + inset < py && px + inset < left + s.Strip->FrameWidth &&
           py + inset < top + s.Strip->FrameHeight;
}

// Whether an opaque pixel of s's mask counts for (px, py): with a negative inset, one whose
// square grown by -inset strictly holds the point, that is, one within the window of columns
// px + inset .. px - inset - 1 and the same rows; otherwise the pixel under the point.
bool ShapeNear(const TSprite& s, std::int64_t px, std::int64_t py, std::int64_t inset) {
    const TToon& strip = *s.Strip;
    if (strip.Masks.empty()) return false;
    const Bitmap& mask = *strip.Masks.front();
    // In the frame's own coordinates, clipped to the frame and its mask.
    const std::int64_t x = px - s.Left;
    const std::int64_t y = py - s.Top;
    const std::int64_t grow = std::max<std::int64_t>(-inset, 0);
    const std::int64_t x0 = std::max<std::int64_t>(x - grow, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y - grow, 0);
    const std::int64_t x1 = std::min<std::int64_t>(
        {x + std::max<std::int64_t>(grow, 1), strip.FrameWidth, mask.Width()});
    const std::int64_t y1 = std::min<std::int64_t>(
        {y + std::max<std::int64_t>(grow, 1), strip.FrameHeight, mask.Height()});
    if (x1 <= x0 || y1 <= y0) return false;
    // Most presses land on a piece's face: the pixel under the point first.
    if (x0 <= x && x < x1 && y0 <= y && y < y1 && mask.Row(int(y))[x] != kClearMask) return true;
    for (std::int64_t row = y0; row < y1; ++row) {
        const std::uint32_t* m = mask.Row(int(row));
        for (std::int64_t column = x0; column < x1; ++column) {
            if (m[column] != kClearMask) return true;
        }
    }
    return false;
}

// Whether drawing a frame sets Work to the frame's pixels wherever the mask is black, whatever
// lay there (elsewhere the mask may expand to another colour than black).
bool CoversWhereBlack(const Canvas& work) {
    return !work.Owner().Monochrome() && work.FontColor == clBlack;
}

// r, a rectangle of a frame's own coordinates, where the frame lies at frameRect; clipped to
// frameRect.
Rect PlacedIn(const Rect& r, const Rect& frameRect) {
    const Rect in = IntersectRect(r, {0, 0, frameRect.Width(), frameRect.Height()});
    if (in.IsEmpty()) return {};
    return {frameRect.left + in.left, frameRect.top + in.top, frameRect.left + in.right,
            frameRect.top + in.bottom};
}

// Appends the parts of a that lie outside b (at most four rectangles).
void AppendOutside(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    const Rect inner = IntersectRect(a, b);
    if (inner.IsEmpty()) {
        out.push_back(a);
        return;
    }
    const Rect parts[4] = {{a.left, a.top, a.right, inner.top},
                           {a.left, inner.bottom, a.right, a.bottom},
                           {a.left, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, a.right, inner.bottom}};
    for (const Rect& r : parts) {
        if (!r.IsEmpty()) out.push_back(r);
    }
}

// Takes hole out of the disjoint clips, which stay disjoint; rest is room.
void CutOut(std::vector<Rect>& clips, const Rect& hole, std::vector<Rect>& rest) {
    rest.clear();
    std::size_t kept = 0;
    for (const Rect& c : clips) {
        if (IntersectRect(c, hole).IsEmpty()) {
            clips[kept++] = c;
        } else {
            AppendOutside(c, hole, rest);
        }
    }
    clips.resize(kept);
    clips.insert(clips.end(), rest.begin(), rest.end());
}

int ClampToInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

void DrawToonFrame(Canvas& canvas, const TToon& strip, const Rect& dest, const Rect& source) {
    DrawFrame(canvas, strip, dest, source);
}

void TPool::DrawIntoWork(TSprite& s) {
    DrawFrame(OwnerAlbum->Work().GetCanvas(), *s.Strip, s.DestRect, s.SourceRect);
}

void TPool::DrawClipped(const TSprite& s, const Rect& frameRect, const Rect& clip) {
    const Rect dest = IntersectRect(frameRect, clip);
    if (dest.IsEmpty()) return;
    const Rect source{dest.left - frameRect.left, dest.top - frameRect.top,
                      dest.right - frameRect.left, dest.bottom - frameRect.top};
    DrawFrame(OwnerAlbum->Work().GetCanvas(), *s.Strip, dest, source);
}

void TPool::Repaint(const std::vector<TSprite*>& stack, std::vector<Rect>& clips,
                    bool oneRectangle) {
    const bool covers = CoversWhereBlack(OwnerAlbum->Work().GetCanvas());
    std::vector<Rect>& parts = scratch_->parts;
    std::vector<Rect>& rest = scratch_->rest;
    std::vector<std::size_t>& begin = scratch_->partBegin;
    std::vector<std::size_t>& end = scratch_->partEnd;
    parts.clear();
    begin.assign(stack.size(), 0);
    end.assign(stack.size(), 0);
    // From the top down, each sprite is drawn where no sprite above it is opaque, then takes
    // its own opaque core out of what is left for those below: where a sprite is opaque the
    // pixels under it do not show, so leaving them out changes no pixel. The clips stay
    // disjoint, so no pixel of a sprite is drawn twice.
    for (std::size_t i = stack.size(); i-- > 0 && !clips.empty();) {
        const TSprite& s = *stack[i];
        const Rect r = CurrentFrameRect(s);
        begin[i] = parts.size();
        for (const Rect& c : clips) {
            const Rect part = IntersectRect(c, r);
            if (!part.IsEmpty()) parts.push_back(part);
        }
        end[i] = parts.size();
        // Past a few pieces, cutting costs more than drawing a little more saves.
        if (!covers || begin[i] == end[i] || clips.size() > kMaxClips) continue;
        const Rect core = PlacedIn(s.Strip->Opaque(scratch_->coreRows).core, r);
        if (!core.IsEmpty()) CutOut(clips, core, rest);
    }
    // Inside one erased rectangle, a sprite may also be drawn where one above it is opaque:
    // that one, drawn later, covers it again. So there a sprite whose parts fill most of their
    // bounding box is drawn in it at once.
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (begin[i] == end[i]) continue;
        const Rect r = CurrentFrameRect(*stack[i]);
        if (!oneRectangle) {
            for (std::size_t k = begin[i]; k < end[i]; ++k) DrawClipped(*stack[i], r, parts[k]);
            continue;
        }
        Rect box;
        std::int64_t area = 0;
        for (std::size_t k = begin[i]; k < end[i]; ++k) {
            box = UnionRect(box, parts[k]);
            area += std::int64_t(parts[k].Width()) * parts[k].Height();
        }
        if (std::int64_t(box.Width()) * box.Height() <= 2 * area + kSmallDraw) {
            DrawClipped(*stack[i], r, box);
            continue;
        }
        for (std::size_t k = begin[i]; k < end[i]; ++k) DrawClipped(*stack[i], r, parts[k]);
    }
}

void TPool::Update() {
    if (!OwnerAlbum || !First) return;
    Canvas& work = OwnerAlbum->Work().GetCanvas();
    std::vector<Rect>& rects = scratch_->rects;

    // Every sprite is erased before any is drawn, so none leaves a trace on another.
    rects.clear();
    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->OldRect = FrameRect(s->Left, s->Top, s->SourceRect.right, s->SourceRect.bottom);
        rects.push_back(s->OldRect);
    }
    CopyEach(work, OwnerAlbum->Background().GetCanvas(), rects, scratch_->copier);

    for (TSprite* s = First; s; s = s->Next) {
        if (s->Strip) ReadFrameSizeIfResized(*s);
        s->Step();
        AdvanceCountdown(*s);
        if (s->Strip) File(*s);
    }

    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->DestRect = CurrentFrameRect(*s);
        DrawIntoWork(*s);
    }

    rects.clear();
    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->OldRect = UnionRect(s->OldRect, s->DestRect);
        rects.push_back(s->OldRect);
    }
    CopyEach(OwnerAlbum->TargetCanvas(), work, rects, scratch_->copier);
}

void TPool::MoveSprite(int index) {
    TSprite* moving = Sprite(index);
    if (!OwnerAlbum || !moving || !moving->Strip) return;
    TSprite& m = *moving;
    Canvas& work = OwnerAlbum->Work().GetCanvas();

    // Where the frame was drawn last: a pending resize means the old size is still on screen.
    const bool resized = TestBit(sfResized, m.Flags);
    const int w = resized ? m.SourceRect.right : m.Strip->FrameWidth;
    const int h = resized ? m.SourceRect.bottom : m.Strip->FrameHeight;
    m.OldRect = FrameRect(m.Left, m.Top, w, h);
    work.Mode = SRCCOPY;
    work.CopyRect(m.OldRect, OwnerAlbum->Background().GetCanvas(), m.OldRect);

    ReadFrameSizeIfResized(m);
    m.Step();
    AdvanceCountdown(m);
    File(m);
    m.DestRect = CurrentFrameRect(m);

    // Repaint, in stacking order, what the erase took of the other sprites, but not where the
    // moved sprite, drawn last and on top, is opaque.
    std::vector<Rect>& clips = scratch_->clips;
    clips.clear();
    const bool oneToOne = m.SourceRect == Rect{0, 0, m.DestRect.Width(), m.DestRect.Height()};
    const bool covers = oneToOne && CoversWhereBlack(work);
    clips.push_back(m.OldRect);
    if (covers) {
        const OpaqueCover& cover = m.Strip->Opaque(scratch_->coreRows);
        std::vector<Rect>& rest = scratch_->rest;
        for (const Rect& part :
             {cover.core, cover.rims[0], cover.rims[1], cover.rims[2], cover.rims[3]}) {
            const Rect placed = PlacedIn(part, m.DestRect);
            if (!placed.IsEmpty()) CutOut(clips, placed, rest);
        }
    }
    Repaint(Overlapping(m.OldRect, clips, moving), clips, true);
    DrawIntoWork(m);

    Canvas& target = OwnerAlbum->TargetCanvas();
    target.Mode = SRCCOPY;
    m.OldRect = UnionRect(m.OldRect, m.DestRect);
    target.CopyRect(m.OldRect, work, m.OldRect);
}

void TPool::MoveSprites(const std::vector<int>& indices) {
    if (!OwnerAlbum) return;
    std::vector<Rect>& region = scratch_->region;
    region.clear();
    for (int index : indices) {
        TSprite* moving = Sprite(index);
        if (!moving || !moving->Strip) continue;
        TSprite& m = *moving;
        const bool resized = TestBit(sfResized, m.Flags);
        const int w = resized ? m.SourceRect.right : m.Strip->FrameWidth;
        const int h = resized ? m.SourceRect.bottom : m.Strip->FrameHeight;
        const Rect old = FrameRect(m.Left, m.Top, w, h);
        ReadFrameSizeIfResized(m);
        m.Step();
        AdvanceCountdown(m);
        File(m);
        m.DestRect = CurrentFrameRect(m);
        m.OldRect = UnionRect(old, m.DestRect);
        region.push_back(m.OldRect);
    }
    ComposeRegion();
}

void TPool::RecomposeAreas(const std::vector<Rect>& areas) {
    if (!OwnerAlbum) return;
    std::vector<Rect>& region = scratch_->region;
    region.clear();
    for (const Rect& r : areas)
        if (!r.IsEmpty()) region.push_back(r);
    ComposeRegion();
}

void TPool::ComposeRegion() {
    const std::vector<Rect>& region = scratch_->region;
    if (region.empty()) return;

    Canvas& work = OwnerAlbum->Work().GetCanvas();
    CopyEach(work, OwnerAlbum->Background().GetCanvas(), region, scratch_->copier);

    // Disjoint pieces, so that no pixel is drawn twice for one sprite.
    const std::vector<Rect>& pieces = scratch_->partition.Split(region);
    Rect bounds;
    for (const Rect& r : pieces) bounds = UnionRect(bounds, r);
    std::vector<Rect>& clips = scratch_->clips;
    clips.assign(pieces.begin(), pieces.end());
    Repaint(Overlapping(bounds, clips, nullptr), clips, false);

    CopyEach(OwnerAlbum->TargetCanvas(), work, region, scratch_->copier);
}

const std::vector<TSprite*>& TPool::Overlapping(const Rect& r, const std::vector<Rect>& within,
                                                const TSprite* except) const {
    const auto meets = [&within](const Rect& a) {
        for (const Rect& w : within) {
            if (!IntersectRect(a, w).IsEmpty()) return true;
        }
        return false;
    };
    std::vector<int>& near = scratch_->near;
    std::vector<std::pair<std::int64_t, TSprite*>>& keyed = scratch_->keyed;
    std::vector<TSprite*>& out = scratch_->overlapping;
    near.clear();
    keyed.clear();
    out.clear();
    grid_->Near(r, near);
    for (int slot : near) {
        // The grid's rectangle holds the frame's: most sprites are passed over unread.
        if (!meets(grid_->Filed(slot))) continue;
        TSprite* s = slots_[std::size_t(slot)].get();
        if (!s || s == except || !s->Strip || !TestBit(sfShown, s->Flags) || !IsLinked(s)) continue;
        if (!meets(CurrentFrameRect(*s))) continue;
        keyed.emplace_back(order_[std::size_t(slot)], s);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) out.push_back(entry.second);
    return out;
}

const std::vector<TSprite*>& TPool::SpritesMeeting(const Rect& r) const {
    std::vector<Rect>& within = scratch_->meeting;
    within.assign(1, r);
    return Overlapping(r, within, nullptr);
}

int TPool::TopmostAt(Point p, int inset, bool skipping, int skipTag) const {
    const std::int64_t px = p.x;
    const std::int64_t py = p.y;
    // Every sprite whose frame might count lies in this window around the point.
    const std::int64_t grow = std::max<std::int64_t>(-std::int64_t(inset), 0);
    const std::int64_t reach = std::max<std::int64_t>(grow, 1);
    const Rect window{ClampToInt(px - grow), ClampToInt(py - grow), ClampToInt(px + reach),
                      ClampToInt(py + reach)};
    std::vector<int>& near = scratch_->near;
    std::vector<TSprite*>& candidates = scratch_->overlapping;
    near.clear();
    candidates.clear();
    grid_->Near(window, near);
    for (int slot : near) {
        TSprite* s = slots_[std::size_t(slot)].get();
        if (!s || !s->Strip || !IsLinked(s) || (skipping && s->Tag == skipTag)) continue;
        if (FrameHolds(*s, px, py, inset)) candidates.push_back(s);
    }
    // Top first; only these few have their masks read.
    std::sort(candidates.begin(), candidates.end(),
              [this](const TSprite* a, const TSprite* b) { return OrderKey(*a) > OrderKey(*b); });
    for (const TSprite* s : candidates) {
        if (ShapeNear(*s, px, py, inset)) return s->Index;
    }
    return -1;
}

int TPool::SpriteAt(Point p, int inset) const {
    return TopmostAt(p, inset, false, 0);
}

int TPool::SpriteAt(Point p, int inset, int skipTag) const {
    return TopmostAt(p, inset, true, skipTag);
}

}  // namespace morcel
