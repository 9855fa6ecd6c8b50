// Highlighted outlines of pieces: the ring of a piece's own pixels along its edge shown in a
// colour, for a selection or a short flash. The ring is painted into the piece's frame, so the
// pool composes it as the piece itself, at no cost to a drag; the frame's own pixels are kept
// and put back exactly, in whatever quarter turn the piece shows by then. A piece turned by
// sixths has its frame made again from its upright one, ring and all (Repaint).
#pragma once

#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Colour.h"

namespace morcel {

class TPool;

inline constexpr TColor kSelectionOutline = RGB(0, 120, 255);
inline constexpr TColor kFlashOutline = RGB(255, 240, 0);

class OutlineMarks {
  public:
    // Shows piece n's outline, `thickness` pixels wide, in `colour`, in place of any mark it
    // shows; the caller composes the piece again. Nothing for a piece without a strip.
    void Mark(TPool& pool, int n, TColor colour, int thickness);
    // The piece's own pixels back; the caller composes the piece again.
    void Unmark(TPool& pool, int n);
    void UnmarkAll(TPool& pool);
    // After a turn by sixths, which makes the frame again: the ring painted on the new frame.
    // Whether it painted one.
    bool Repaint(TPool& pool, int n);
    bool Marked(int n) const { return Find(n) != nullptr; }
    // The pool went with its strips: nothing to put back.
    void Forget() { marks_.clear(); }

  private:
    struct Mark_ {
        int piece = 0;
        int turns = 0;   // the quarter turns the frame showed when it was marked
        int sixths = 0;  // and the sixth turns
        TColor colour = clBlack;
        int thickness = 1;
        std::unique_ptr<Bitmap> original;
    };
    const Mark_* Find(int n) const;

    std::vector<Mark_> marks_;
};

// The ring of the opaque (not black) pixels of `frame` that lie within `thickness` pixels of a
// transparent one or of the frame's edge, painted in `colour`.
void PaintOutlineRing(Bitmap& frame, TColor colour, int thickness);

}  // namespace morcel
