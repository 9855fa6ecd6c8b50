// Painting and removing the highlighted outline of a piece in its own frame.
#include "game/Highlight.h"

#include <algorithm>
#include <cstdint>

#include "sprites/Pool.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

// Gives the first frame of the piece's strip, or null when the sprite, its strip or its frames are
// missing. The sprite still owns the bitmap.
Bitmap* FrameOf(TPool& pool, int n) {
    TSprite* s = pool.Sprite(n);
    if (s == nullptr || s->Strip == nullptr || s->Strip->Frames.empty()) return nullptr;
    return s->Strip->Frames.front().get();
}

// The count comes from the source, so `to` must hold at least as many pixels. Mark makes its copy
// in the frame's size, and Unmark compares both sizes before it calls.
void CopyPixels(Bitmap& to, const Bitmap& from) {
    const std::size_t count = std::size_t(from.Width()) * std::size_t(from.Height());
    std::copy(from.Bits(), from.Bits() + count, to.Bits());
}

}  // namespace

// The first pass flags pixels with a transparent one near in their row, the second looks for such
// flags along the column, which also catches diagonals. With thickness 1, a hole at (6,6) flags
// (5,6), and (5,5) then finds that flag below it.
void PaintOutlineRing(Bitmap& frame, TColor colour, int thickness) {
    const int w = frame.Width();
    const int h = frame.Height();
    if (w <= 0 || h <= 0 || thickness <= 0) return;
    // Each pixel's distance to the nearest transparent pixel along rows, capped, then the
    // same over columns of those: a square neighbourhood of `thickness` in two passes.
    std::vector<std::uint8_t> clear(std::size_t(w) * std::size_t(h));
    const auto opaque = [&frame](int x, int y) { return (frame.Row(y)[x] & 0xFFFFFFu) != 0; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Border columns count as near at once, which also keeps x + d inside the row: with
            // width 10 and thickness 2, only columns 2 to 7 are scanned, reading 0 to 9.
            bool near = x < thickness || x >= w - thickness;
            for (int d = -thickness; !near && d <= thickness; ++d) near = !opaque(x + d, y);
            clear[std::size_t(y) * std::size_t(w) + std::size_t(x)] = near;
        }
    }
    // Black reads as transparent here, so a black ring is painted in the colour value 1 and its
    // pixels still count as part of the piece.
    const std::uint32_t pixel = ColourToPixel(colour == 0 ? 1 : colour);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = frame.Row(y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] & 0xFFFFFFu) == 0) continue;
            bool near = y < thickness || y >= h - thickness;
            for (int d = -thickness; !near && d <= thickness; ++d)
                near = clear[std::size_t(y + d) * std::size_t(w) + std::size_t(x)] != 0;
            if (near) row[x] = pixel;
        }
    }
    frame.GetCanvas().Damage(frame.Bounds());
}

const OutlineMarks::Mark_* OutlineMarks::Find(int n) const {
    for (const Mark_& m : marks_)
        if (m.piece == n) return &m;
    return nullptr;
}

void OutlineMarks::Mark(TPool& pool, int n, TColor colour, int thickness) {
    // An old ring has to go first, or it would be kept as the piece's own pixels.
    Unmark(pool, n);
    Bitmap* frame = FrameOf(pool, n);
    if (frame == nullptr || frame->Empty()) return;
    Mark_ mark;
    mark.piece = n;
    mark.turns = pool.Sprite(n)->QuarterTurns;
    mark.sixths = pool.Sprite(n)->SixthTurns;
    mark.colour = colour;
    mark.thickness = thickness;
    mark.original = std::make_unique<Bitmap>(frame->Width(), frame->Height());
    CopyPixels(*mark.original, *frame);
    PaintOutlineRing(*frame, colour, thickness);
    marks_.push_back(std::move(mark));
}

void OutlineMarks::Unmark(TPool& pool, int n) {
    const auto it =
        std::find_if(marks_.begin(), marks_.end(), [n](const Mark_& m) { return m.piece == n; });
    if (it == marks_.end()) return;
    Mark_ mark = std::move(*it);
    // The record goes before any early return below, so UnmarkAll's loop ends even when a frame is
    // gone.
    marks_.erase(it);
    Bitmap* frame = FrameOf(pool, n);
    if (frame == nullptr) return;
    // Turned by sixths since: the frame was made again from its upright pixels.
    if (pool.Sprite(n)->SixthTurns != mark.sixths) return;
    // Turned since it was marked: the kept pixels take the same turns.
    const int turns = (pool.Sprite(n)->QuarterTurns - mark.turns + 4) % 4;
    // Marked at turn 3 and now at turn 1 gives (1 - 3 + 4) % 4 = 2 rotations.
    for (int i = 0; i < turns; ++i) RotateClockwise(*mark.original);
    if (mark.original->Width() != frame->Width() || mark.original->Height() != frame->Height())
        return;
    CopyPixels(*frame, *mark.original);
    frame->GetCanvas().Damage(frame->Bounds());
}

bool OutlineMarks::Repaint(TPool& pool, int n) {
    const Mark_* mark = Find(n);
    if (mark == nullptr || pool.Sprite(n)->SixthTurns == mark->sixths) return false;
    // `mark` points into marks_, so colour and thickness are copied before the erase. Mark then
    // finds no old record and keeps the new frame's pixels.
    const TColor colour = mark->colour;
    const int thickness = mark->thickness;
    marks_.erase(marks_.begin() + (mark - marks_.data()));
    Mark(pool, n, colour, thickness);
    return true;
}

void OutlineMarks::UnmarkAll(TPool& pool) {
    while (!marks_.empty()) Unmark(pool, marks_.back().piece);
}

}  // namespace morcel
