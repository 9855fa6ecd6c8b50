// Composing a pool's sprites over the album's background, showing them, and hit testing.
#include <cstdint>

#include "sprites/Album.h"
#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/SpriteMath.h"

namespace morcel {

using sprite_math::FrameRect;

namespace {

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

}  // namespace

void TPool::DrawIntoWork(TSprite& s) {
    const TToon& strip = *s.Strip;
    // A strip without frames has nothing to draw.
    if (strip.Frames.empty() || strip.Masks.empty()) return;
    Canvas& work = OwnerAlbum->Work().GetCanvas();
    work.Mode = SRCAND;
    work.CopyRect(s.DestRect, strip.Masks.front()->GetCanvas(), s.SourceRect);
    work.Mode = SRCPAINT;
    work.CopyRect(s.DestRect, strip.Frames.front()->GetCanvas(), s.SourceRect);
}

void TPool::Update() {
    if (!OwnerAlbum || !First) return;
    Canvas& work = OwnerAlbum->Work().GetCanvas();
    const Canvas& background = OwnerAlbum->Background().GetCanvas();

    // Every sprite is erased before any is drawn, so none leaves a trace on another.
    work.Mode = SRCCOPY;
    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->OldRect = FrameRect(s->Left, s->Top, s->SourceRect.right, s->SourceRect.bottom);
        work.CopyRect(s->OldRect, background, s->OldRect);
    }

    for (TSprite* s = First; s; s = s->Next) {
        if (s->Strip) ReadFrameSizeIfResized(*s);
        s->Step();
        AdvanceCountdown(*s);
    }

    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->DestRect = CurrentFrameRect(*s);
        DrawIntoWork(*s);
    }

    Canvas& target = OwnerAlbum->TargetCanvas();
    target.Mode = SRCCOPY;
    for (TSprite* s = First; s; s = s->Next) {
        if (!s->Strip) continue;
        s->OldRect = UnionRect(s->OldRect, s->DestRect);
        target.CopyRect(s->OldRect, work, s->OldRect);
    }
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

    // Repaint, whole and in stacking order, every sprite the erase cut into.
    for (TSprite* s = First; s; s = s->Next) {
        if (s == moving || !TestBit(sfShown, s->Flags) || !s->Strip) continue;
        const Rect r = CurrentFrameRect(*s);
        if (IntersectRect(r, m.OldRect).IsEmpty()) continue;
        s->OldRect = r;
        s->DestRect = r;
        DrawIntoWork(*s);
    }

    ReadFrameSizeIfResized(m);
    m.Step();
    AdvanceCountdown(m);
    m.DestRect = CurrentFrameRect(m);
    DrawIntoWork(m);

    Canvas& target = OwnerAlbum->TargetCanvas();
    target.Mode = SRCCOPY;
    m.OldRect = UnionRect(m.OldRect, m.DestRect);
    target.CopyRect(m.OldRect, work, m.OldRect);
}

int TPool::SpriteAt(Point p, int inset) const {
    // 64-bit sums: neither a far point nor a large inset can overflow.
    const std::int64_t px = p.x;
    const std::int64_t py = p.y;
    for (const TSprite* s = Last; s; s = s->Prev) {
        if (!s->Strip) continue;
        const std::int64_t left = s->Left;
        const std::int64_t top = s->Top;
        if (left + inset < px && top + inset < py && px + inset < left + s->Strip->FrameWidth &&
            py + inset < top + s->Strip->FrameHeight) {
            return s->Index;
        }
    }
    return -1;
}

}  // namespace morcel
