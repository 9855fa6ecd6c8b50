// Canvas copies, fills, lines, curves and flood fill, checked against slow per-pixel references.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {
namespace {

using u32 = std::uint32_t;

// Listens to a canvas and keeps every damage rectangle it reports.
struct DamageLog {
    std::vector<Rect> rects;
    // The listener captures this, so a log has to stay where it was built and outlive the drawing
    // it listens to.
    explicit DamageLog(Canvas& c) {
        c.SetDamageListener([this](const Rect& r) { rects.push_back(r); });
    }
    Rect Union() const {
        Rect u;
        // The fold starts from Rect{} and relies on UnionRect taking an empty rectangle as
        // neutral. With no report the result is Rect{}, which the tests compare with for "nothing
        // written".
        for (const Rect& r : rects) u = UnionRect(u, r);
        return u;
    }
};

// Bounding box of the pixels that differ between two bitmaps of one size.
Rect Changed(const Bitmap& a, const Bitmap& b) {
    Rect u;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // Right and bottom are exclusive, so one differing pixel at (4, 2) adds {4, 2, 5, 3}.
            if (a.Row(y)[x] != b.Row(y)[x]) u = UnionRect(u, {x, y, x + 1, y + 1});
        }
    }
    return u;
}

// Fills the bitmap in row order from the generator, so a fixed seed gives the same picture on each
// run. The words go in through Row without conversion: a monochrome bitmap needs a palette of 0
// and 0xFFFFFF, and the palette must not be empty because its size is the divisor.
void Scribble(Bitmap& b, std::mt19937& rng, const std::vector<u32>& palette) {
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) b.Row(y)[x] = palette[rng() % palette.size()];
    }
}

// Makes a copy without using any of the canvas copies under test. Format and size are set before
// the pixels, since changing them can alter what is stored. Brush, pen, font and mode of the
// canvas are not carried over.
void CopyPixels(Bitmap& to, const Bitmap& from) {
    to.SetFormat(from.Format());
    to.SetSize(from.Width(), from.Height());
    for (int y = 0; y < from.Height(); ++y) {
        for (int x = 0; x < from.Width(); ++x) to.Row(y)[x] = from.Row(y)[x];
    }
}

::testing::AssertionResult SamePixels(const Bitmap& a, const Bitmap& b) {
    // The loops follow a's sides, so b must be at least as large. The first difference in row
    // order ends the comparison.
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Row(y)[x] != b.Row(y)[x]) {
                // std::hex comes after the coordinates, so these print in decimal and only the
                // pixel words in hexadecimal.
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << a.Row(y)[x]
                       << ", expected " << b.Row(y)[x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Bitmap storage ----------------------------------------------------------------------------

TEST(BitmapStorage, ResizingKeepsThePixelsInsideAndMonochromeKeepsBlackAndWhite) {
    Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) b.SetPixel(x, y, RGB(x + 1, y, 0));
    }
    // One side grows while the other shrinks: the three pixels of row 0 survive, a fourth column
    // appears in black and row 1 is dropped.
    b.SetSize(4, 1);
    EXPECT_EQ(b.Pixel(0, 0), RGB(1, 0, 0));
    EXPECT_EQ(b.Pixel(2, 0), RGB(3, 0, 0));
    EXPECT_EQ(b.Pixel(3, 0), clBlack);
    EXPECT_EQ(b.Pixel(-1, 0), clBlack);
    b.SetPixel(9, 9, clWhite);
    // A negative side has to give an empty bitmap, whose pixels then read as black like any
    // position outside.
    b.SetSize(-3, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Pixel(0, 0), clBlack);

    Bitmap m(2, 1);
    // One bit keeps black apart from everything else, whatever the brightness: even RGB(1, 0, 0)
    // has to become 0xFFFFFF, and so does the grey set after the change of format.
    m.SetPixel(0, 0, RGB(1, 0, 0));
    m.SetFormat(PixelFormat::pf1bit);
    EXPECT_EQ(m.Row(0)[0], 0xFFFFFFu);
    EXPECT_EQ(m.Row(0)[1], 0u);
    m.SetPixel(1, 0, clGray);
    EXPECT_EQ(m.Row(0)[1], 0xFFFFFFu);
}

// ---- The copy oracle --------------------------------------------------------------------------

struct CopyColours {
    // Where each colour acts: a monochrome source's white turns into dstBrush and its black into
    // dstFont on a colour destination. On a monochrome destination, source pixels equal to
    // srcBrush turn white. dstBrush also stands in for the replaced colour of a brush copy.
    TColor dstBrush, dstFont, srcBrush;
};

// One destination pixel at a time: find its source pixel by centre sampling, convert it between
// the formats, combine it by the mode. Returns the bounding box of the pixels it wrote.
Rect ReferenceCopy(Bitmap& dst, const Rect& dest, const Bitmap& src, const Rect& from,
                   CopyMode mode, const CopyColours& c, std::optional<TColor> replaced) {
    Rect wrote;
    // Leaving here also keeps a zero width or height out of the divisions below.
    if (dest.IsEmpty() || from.IsEmpty()) return wrote;
    // The sides are widened before subtracting, as right - left can overflow int for rectangles
    // that are far apart.
    const double dw = double(dest.right) - dest.left, dh = double(dest.bottom) - dest.top;
    const double sw = double(from.right) - from.left, sh = double(from.bottom) - from.top;
    Bitmap before;
    CopyPixels(before, dst);
    // If both are one bitmap, a pixel written early would be read again later as source; the
    // snapshot keeps the old values.
    const Bitmap& source = (&src == &dst) ? before : src;
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            if (!dest.Contains(x, y)) continue;
            // The centre of the destination pixel is mapped into the source and rounded down. Six
            // columns taken from thirteen read source columns 1, 3, 5, 7, 9 and 11: the first is
            // 0.5 * 13 / 6 = 1.08. At equal sizes the half disappears in the rounding and the
            // offset itself remains.
            const double sx = from.left + std::floor((x - double(dest.left) + 0.5) * sw / dw);
            const double sy = from.top + std::floor((y - double(dest.top) + 0.5) * sh / dh);
            // A destination pixel whose source falls outside keeps its content and is not counted
            // as written.
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
            const u32 p = source.Row(int(sy))[int(sx)];
            u32 s;
            // The replaced colour is tested before the conversions between formats, on the pixel
            // as the source stores it. On a monochrome destination the brush is then narrowed to
            // black or white.
            if (replaced && p == ColourToPixel(*replaced)) {
                s = ColourToPixel(c.dstBrush);
                if (dst.Monochrome()) s = s ? 0xFFFFFF : 0;
            } else if (src.Monochrome() && dst.Monochrome()) {
                s = p;
            } else if (src.Monochrome()) {
                s = p == 0xFFFFFF ? ColourToPixel(c.dstBrush) : ColourToPixel(c.dstFont);
            } else if (dst.Monochrome()) {
                // Only an exact match with the source's brush gives white; a colour one step away
                // becomes black.
                s = p == ColourToPixel(c.srcBrush) ? 0xFFFFFF : 0;
            } else {
                s = p;
            }
            u32& d = dst.Row(y)[x];
            // A replaced colour forces a plain copy, whatever mode was passed.
            switch (replaced ? SRCCOPY : mode) {
                case SRCCOPY:
                    d = s;
                    break;
                case SRCAND:
                    d &= s;
                    break;
                case SRCPAINT:
                    d |= s;
                    break;
                case SRCINVERT:
                    d ^= s;
                    break;
            }
            // Counted even if the value stays the same, as with SRCAND and a white source: the box
            // is the area covered, not the area changed.
            wrote = UnionRect(wrote, {x, y, x + 1, y + 1});
        }
    }
    return wrote;
}

// Copy and Brush use both rectangles of a pair, Stretch only the destination, Draw only the
// destination's top left corner.
enum class Op { Copy, Draw, Stretch, Brush };

struct RectPair {
    Rect dest, from;
};

// Names one combination of the nested loops for the trace of a failure. The operation prints as
// its position in Op, so "op 2" is Stretch.
std::string Describe(Op op, CopyMode mode, bool monoSrc, bool monoDst, const RectPair& r) {
    auto rect = [](const Rect& q) {
        return "(" + std::to_string(q.left) + "," + std::to_string(q.top) + "," +
               std::to_string(q.right) + "," + std::to_string(q.bottom) + ")";
    };
    return "op " + std::to_string(int(op)) + " mode " + std::to_string(mode) +
           (monoSrc ? " mono" : " colour") + (monoDst ? "->mono" : "->colour") + " dest " +
           rect(r.dest) + " from " + rect(r.from);
}

// Source 13 x 11, destination 17 x 15.
const RectPair kCopyRects[] = {
    {{2, 3, 15, 14}, {0, 0, 13, 11}},      // 1:1, inside
    {{1, 1, 6, 5}, {4, 3, 9, 7}},          // 1:1, part of the source
    {{-4, -3, 9, 8}, {0, 0, 13, 11}},      // 1:1, partly off the top left
    {{10, 9, 23, 20}, {0, 0, 13, 11}},     // 1:1, partly off the bottom right
    {{3, 2, 10, 9}, {-3, -2, 4, 5}},       // 1:1, source partly outside
    {{3, 2, 10, 9}, {9, 7, 16, 14}},       // 1:1, source partly outside bottom right
    {{30, 2, 40, 9}, {0, 0, 10, 7}},       // wholly off the destination
    {{3, 2, 10, 9}, {20, 20, 27, 27}},     // source wholly outside
    {{5, 5, 5, 9}, {0, 0, 13, 11}},        // empty destination
    {{9, 9, 3, 3}, {0, 0, 6, 6}},          // inverted destination
    {{0, 0, 6, 6}, {7, 7, 1, 1}},          // inverted source
    {{0, 0, 17, 15}, {0, 0, 13, 11}},      // scaled up to the whole destination
    {{1, 2, 7, 6}, {0, 0, 13, 11}},        // scaled down
    {{-5, 4, 20, 9}, {2, 1, 7, 10}},       // wider, lower, clipped left and right
    {{-7, -9, 30, 31}, {-2, -3, 11, 14}},  // scaled, clipped everywhere
    {{2, 2, 16, 13}, {0, 0, 13, 10}},      // one larger each way
};

// Each combination gets freshly scribbled bitmaps. ReferenceCopy works on a copy of the
// destination, the canvas on the destination itself; then the pixels must agree and the reported
// damage must equal the box the reference wrote.
TEST(CanvasCopy, MatchesTheReferenceForEveryModeFormatAndRectangle) {
    const CopyMode modes[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT};
    const std::vector<u32> colours{0x000000, 0xFFFFFF, 0x123456, 0xA0B0C0, 0x00FF00, 0x353535};
    const std::vector<u32> mono{0x000000, 0xFFFFFF};
    // Default expansion colours (white, black) and others, with a source brush present in it.
    const CopyColours colourSets[] = {{clWhite, clBlack, 0x563412},
                                      {0x0000FF, 0x654321, PixelToColour(0x353535)}};
    std::mt19937 rng(1234);
    for (Op op : {Op::Copy, Op::Draw, Op::Stretch, Op::Brush}) {
        for (CopyMode mode : modes) {
            // The reference drops the mode once a colour is replaced, so brush copies are compared
            // under SRCCOPY alone.
            if (op == Op::Brush && mode != SRCCOPY) continue;
            for (int formats = 0; formats < 4; ++formats) {
                // Two bits number the four format pairs: 0 is colour to colour, 1 a monochrome
                // source, 2 a monochrome destination, 3 both.
                const bool monoSrc = formats & 1, monoDst = formats & 2;
                for (const CopyColours& cc : colourSets) {
                    for (const RectPair& r : kCopyRects) {
                        Bitmap src(13, 11, monoSrc ? PixelFormat::pf1bit : PixelFormat::pf24bit);
                        Bitmap dst(17, 15, monoDst ? PixelFormat::pf1bit : PixelFormat::pf24bit);
                        Scribble(src, rng, monoSrc ? mono : colours);
                        Scribble(dst, rng, monoDst ? mono : colours);
                        src.GetCanvas().BrushColor = cc.srcBrush;
                        Canvas& canvas = dst.GetCanvas();
                        canvas.BrushColor = cc.dstBrush;
                        canvas.FontColor = cc.dstFont;
                        canvas.Mode = mode;
                        Bitmap expected;
                        // Copied after the scribbling and before any drawing, because the AND, OR
                        // and XOR modes depend on what the destination held.
                        CopyPixels(expected, dst);
                        Rect dest = r.dest, from = r.from;
                        std::optional<TColor> replaced;
                        if (op == Op::Draw) {
                            from = src.Bounds();
                            // Draw takes a corner and no size, so the reference gets the source's
                            // 13 x 11 at that corner: the pair starting {1, 1, 6, 5} becomes {1,
                            // 1, 14, 12}. The inverted and empty pairs thereby turn into ordinary
                            // ones for this operation.
                            dest = {r.dest.left, r.dest.top, r.dest.left + 13, r.dest.top + 11};
                        } else if (op == Op::Stretch) {
                            from = src.Bounds();
                        } else if (op == Op::Brush) {
                            // Both colours come from the palettes that filled the source, so the
                            // replacement has pixels to work on.
                            replaced = monoSrc ? clBlack : PixelToColour(0x123456);
                        }
                        const Rect wrote =
                            ReferenceCopy(expected, dest, src, from, mode, cc, replaced);
                        // Attached just before the operation, so that only its own reports are
                        // recorded.
                        DamageLog log(canvas);
                        switch (op) {
                            case Op::Copy:
                                canvas.CopyRect(dest, src.GetCanvas(), from);
                                break;
                            case Op::Draw:
                                canvas.Draw(dest.left, dest.top, src);
                                break;
                            case Op::Stretch:
                                canvas.StretchDraw(dest, src);
                                break;
                            case Op::Brush:
                                canvas.BrushCopy(dest, src, from, *replaced);
                                break;
                        }
                        SCOPED_TRACE(Describe(op, mode, monoSrc, monoDst, {dest, from}));
                        ASSERT_TRUE(SamePixels(dst, expected));
                        EXPECT_EQ(log.Union(), wrote);
                        // One report for the whole copy, not one per row; a copy clipped away
                        // altogether may report nothing.
                        EXPECT_LE(log.rects.size(), 1u);
                    }
                }
            }
        }
    }
}

TEST(CanvasCopy, OntoItsOwnBitmapReadsThePixelsAsTheyWereBefore) {
    // The overlaps run in different directions on purpose. Whatever order a copy walks rows and
    // columns in, a shift the other way would make it read pixels it has already overwritten,
    // unless it takes care of that.
    const RectPair cases[] = {
        {{3, 2, 13, 12}, {0, 0, 10, 10}},  // down right
        {{0, 0, 10, 10}, {3, 2, 13, 12}},  // up left
        {{4, 0, 14, 10}, {0, 3, 10, 13}},  // right, up
        {{2, 2, 12, 12}, {2, 2, 12, 12}},  // the same pixels
        {{0, 0, 16, 15}, {4, 4, 12, 11}},  // scaled up over its own source
        {{5, 5, 10, 9}, {0, 0, 16, 15}},   // scaled down into itself
    };
    std::mt19937 rng(99);
    const std::vector<u32> colours{0x000000, 0xFFFFFF, 0x123456, 0x00FF00};
    for (CopyMode mode : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT}) {
        for (const RectPair& r : cases) {
            Bitmap b(16, 15);
            Scribble(b, rng, colours);
            b.GetCanvas().Mode = mode;
            Bitmap expected;
            CopyPixels(expected, b);
            // The source is b, still untouched at this point, so the reference reads the old
            // pixels; it has to run before the CopyRect below. The three colours have no effect
            // between two colour bitmaps.
            ReferenceCopy(expected, r.dest, b, r.from, mode, {clWhite, clBlack, clWhite}, {});
            b.GetCanvas().CopyRect(r.dest, b.GetCanvas(), r.from);
            SCOPED_TRACE(Describe(Op::Copy, mode, false, false, r));
            EXPECT_TRUE(SamePixels(b, expected));
        }
    }
}

TEST(CanvasCopy, ScaledCopyDependsOnlyOnPositionsRelativeToTheRectangles) {
    // The same stretch placed anywhere, clipped or not, gives the same pixels shifted.
    Bitmap src(7, 5);
    std::mt19937 rng(5);
    Scribble(src, rng, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555});
    Bitmap whole(60, 60);
    // The reference placement, columns 20 to 42 and rows 20 to 36, lies wholly inside the 60 x 60
    // bitmap, so no part of the stretch is missing from it.
    whole.GetCanvas().CopyRect({20, 20, 43, 37}, src.GetCanvas(), {1, 1, 6, 5});
    // The offsets reach over the edges: -25 puts the left side at -5, and 30 puts the right side
    // at 73, past the width of 60.
    for (int ox : {-25, -3, 0, 7, 30}) {
        for (int oy : {-18, 0, 11}) {
            Bitmap moved(60, 60);
            moved.GetCanvas().CopyRect({20 + ox, 20 + oy, 43 + ox, 37 + oy}, src.GetCanvas(),
                                       {1, 1, 6, 5});
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 60; ++x) {
                    const int wx = x - ox, wy = y - oy;
                    // Each pixel is looked up where it was before the shift. A position outside
                    // the reference bitmap must be black, since the stretch lies entirely within
                    // that bitmap.
                    const u32 want = whole.Bounds().Contains(wx, wy) ? whole.Row(wy)[wx] : 0u;
                    ASSERT_EQ(moved.Row(y)[x], want)
                        << x << "," << y << " offset " << ox << "," << oy;
                }
            }
        }
    }
}

// Uses coordinates at the ends of int, where a width or a far side worked out in int would
// overflow. The first part must cover the whole bitmap; the second must neither write nor report
// anything.
TEST(CanvasCopy, ExtremeRectanglesStayInBounds) {
    Bitmap dot(1, 1);
    dot.Row(0)[0] = 0xFFFFFF;
    Bitmap b(9, 7);
    DamageLog log(b.GetCanvas());
    // Every destination pixel maps onto the only source pixel.
    b.GetCanvas().StretchDraw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, dot);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) ASSERT_EQ(b.Row(y)[x], 0xFFFFFFu);
    }
    EXPECT_EQ(log.Union(), b.Bounds());

    Bitmap c(9, 7);
    DamageLog none(c.GetCanvas());
    Bitmap src(5, 5);
    // Painted with the default brush, so that a stray copy would show against the black of c.
    src.GetCanvas().FillRect(src.Bounds());
    // The far side would be INT_MAX - 2 + 5, beyond what int holds; wrapped round, it would look
    // like a rectangle to the left of the bitmap.
    c.GetCanvas().Draw(INT_MAX - 2, INT_MAX - 2, src);
    c.GetCanvas().Draw(INT_MIN, INT_MIN, src);
    c.GetCanvas().CopyRect({0, 0, 9, 7}, src.GetCanvas(),
                           {INT_MIN, INT_MIN, INT_MIN + 3, INT_MIN + 3});
    // The destination covers all of c, but the one source column asked for lies far beyond the 5
    // columns of src, so there is nothing to write.
    c.GetCanvas().CopyRect({INT_MIN, 0, INT_MAX, 7}, src.GetCanvas(), {INT_MAX - 1, 0, INT_MAX, 5});
    Bitmap empty;
    c.GetCanvas().Draw(0, 0, empty);
    // Here the destination has no pixels; the call only has to return.
    empty.GetCanvas().Draw(0, 0, src);
    // Stricter than an empty union: even a report of an empty rectangle would fail.
    EXPECT_TRUE(none.rects.empty());
    EXPECT_EQ(Changed(c, Bitmap(9, 7)), Rect{});
}

// ---- Colour and monochrome ---------------------------------------------------------------------

TEST(CanvasCopy, MaskPreparationAndMaskedDrawing) {
    // A frame whose black pixels are transparent, copied into a fresh monochrome mask.
    Bitmap frame(4, 2);
    // 0x010101 is nearly black but still opaque: only exact black may count as transparent.
    const u32 px[2][4] = {{0x000000, 0x123456, 0x000000, 0xFFFFFF},
                          {0x010101, 0x000000, 0x00FF00, 0x000000}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) frame.Row(y)[x] = px[y][x];
    }
    // The brush of the source decides which colour turns white in a monochrome copy, so black is
    // set here to make the transparent pixels white in the mask.
    frame.GetCanvas().BrushColor = clBlack;
    Bitmap mask(4, 2);
    mask.SetFormat(PixelFormat::pf1bit);
    mask.GetCanvas().Draw(0, 0, frame);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(mask.Row(y)[x], px[y][x] == 0 ? 0xFFFFFFu : 0u);
    }

    // The mask ANDed and the frame ORed over a work bitmap keep the work where transparent.
    Bitmap work(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) work.Row(y)[x] = 0x808080;
    }
    // The default brush and font, white and black, matter here: they turn the mask into 0xFFFFFF
    // and 0. A transparent pixel gives 0x808080 AND 0xFFFFFF OR 0, so it stays; an opaque one
    // gives 0x808080 AND 0 OR 0x123456, so the frame shows. The AND must come first to clear the
    // place for the OR.
    Canvas& w = work.GetCanvas();
    w.Mode = SRCAND;
    w.CopyRect({1, 1, 5, 3}, mask.GetCanvas(), mask.Bounds());
    w.Mode = SRCPAINT;
    w.CopyRect({1, 1, 5, 3}, frame.GetCanvas(), frame.Bounds());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool in = x >= 1 && x < 5 && y >= 1 && y < 3;
            const u32 want = in && px[y - 1][x - 1] != 0 ? px[y - 1][x - 1] : 0x808080u;
            EXPECT_EQ(work.Row(y)[x], want) << x << "," << y;
        }
    }
}

TEST(CanvasCopy, MonochromeInvertedOntoColourClearsTheTransparentColour) {
    // White in a monochrome source becomes the destination's brush, black its font colour.
    const TColor transparent = RGB(10, 200, 30);
    Bitmap frame(3, 1);
    frame.Row(0)[0] = ColourToPixel(transparent);
    frame.Row(0)[1] = 0x445566;
    frame.Row(0)[2] = ColourToPixel(transparent);
    Canvas& fc = frame.GetCanvas();
    // This one brush serves twice. With the frame as source it turns the transparent colour white
    // in the mask; with the frame as destination it turns that white back into the transparent
    // colour. XOR of a colour with itself then leaves 0, while the mask's black, expanded to the
    // default black font, leaves 0x445566 alone.
    fc.BrushColor = transparent;
    Bitmap mask(3, 1, PixelFormat::pf1bit);
    mask.GetCanvas().Draw(0, 0, frame);
    fc.Mode = SRCINVERT;
    fc.CopyRect(frame.Bounds(), mask.GetCanvas(), mask.Bounds());
    EXPECT_EQ(frame.Row(0)[0], 0u);
    EXPECT_EQ(frame.Row(0)[1], 0x445566u);
    EXPECT_EQ(frame.Row(0)[2], 0u);
    // The mask is only read in the second copy and has to come out as it was.
    EXPECT_EQ(mask.Row(0)[0], 0xFFFFFFu);
    EXPECT_EQ(mask.Row(0)[1], 0u);
}

// ---- Fills
// ---------------------------------------------------------------------------------------

TEST(CanvasFill, FillRectAndRectangleDrawClippedAndReportWhatTheyWrote) {
    // Besides plain and clipped rectangles there are a single pixel, one without height, an
    // inverted one, one wholly outside, the full range of int and one a single column wide.
    const Rect cases[] = {{2, 3, 9, 8},   {-3, -2, 4, 5},   {6, 4, 20, 30},
                          {0, 0, 12, 10}, {3, 3, 4, 4},     {3, 3, 5, 3},
                          {8, 8, 2, 2},   {20, 20, 30, 30}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {4, 2, 5, 9}};
    for (bool mono : {false, true}) {
        for (const Rect& r : cases) {
            for (bool outline : {false, true}) {
                Bitmap b(12, 10, mono ? PixelFormat::pf1bit : PixelFormat::pf24bit);
                Canvas& c = b.GetCanvas();
                c.BrushColor = 0x202020;
                c.PenColor = mono ? clBlack : clRed;
                DamageLog log(c);
                if (outline) {
                    c.Rectangle(r.left, r.top, r.right, r.bottom);
                } else {
                    c.FillRect(r);
                }
                // In one bit the dark brush 0x202020 is stored as white because it is not black.
                // The pen is black there so that outline and inside still differ.
                const u32 brush = mono ? 0xFFFFFF : ColourToPixel(0x202020);
                const u32 pen = mono ? 0 : ColourToPixel(clRed);
                for (int y = 0; y < 10; ++y) {
                    for (int x = 0; x < 12; ++x) {
                        u32 want = 0;
                        if (r.Contains(x, y)) {
                            // Edges belong to the rectangle asked for, not to its clipped part:
                            // {-3, -2, 4, 5} shows pen only in column 3 and row 4. In {4, 2, 5,
                            // 9}, one column wide, each pixel is an edge and no brush appears.
                            const bool edge =
                                x == r.left || y == r.top || x == r.right - 1 || y == r.bottom - 1;
                            want = outline && edge ? pen : brush;
                        }
                        ASSERT_EQ(b.Row(y)[x], want) << x << "," << y << " outline " << outline;
                    }
                }
                // The whole visible part counts as damage. For a rectangle that is empty or
                // outside, this relies on IntersectRect giving Rect{}, the union of no reports.
                EXPECT_EQ(log.Union(), IntersectRect(r, b.Bounds()));
            }
        }
    }
}

// Reference fill: breadth first over 4-neighbours, a visited mark per pixel. Returns the
// bounding box of the region.
Rect ReferenceFill(Bitmap& b, int x0, int y0, u32 key, FillStyle style, u32 fill) {
    if (!b.Bounds().Contains(x0, y0)) return {};
    // A border fill spreads over whatever is not the key; a surface fill spreads over the key
    // only.
    auto inside = [&](u32 p) { return style == FillStyle::fsBorder ? p != key : p == key; };
    // The marks are what ends the search: the region is coloured only afterwards, so a visited
    // pixel still looks like an unvisited one.
    std::vector<char> seen(std::size_t(b.Width()) * b.Height(), 0);
    std::deque<Point> queue{{x0, y0}};
    std::vector<Point> region;
    while (!queue.empty()) {
        const Point p = queue.front();
        queue.pop_front();
        if (!b.Bounds().Contains(p.x, p.y)) continue;
        char& s = seen[std::size_t(p.y) * b.Width() + p.x];
        // Tested on leaving the queue, so a pixel may be queued by several neighbours and is still
        // taken once.
        if (s || !inside(b.Row(p.y)[p.x])) continue;
        s = 1;
        region.push_back(p);
        queue.push_back({p.x + 1, p.y});
        queue.push_back({p.x - 1, p.y});
        queue.push_back({p.x, p.y + 1});
        queue.push_back({p.x, p.y - 1});
    }
    Rect box;
    for (const Point& p : region) {
        // Painting waits until the region is complete, so inside() judges the original pixels
        // throughout.
        b.Row(p.y)[p.x] = fill;
        box = UnionRect(box, {p.x, p.y, p.x + 1, p.y + 1});
    }
    return box;
}

TEST(CanvasFill, FloodFillMatchesTheReferenceOnRandomMazes) {
    std::mt19937 rng(2024);
    const u32 white = 0xFFFFFF, grey = 0x808080, red = ColourToPixel(clRed);
    for (int trial = 0; trial < 60; ++trial) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 30);
        Bitmap b(w, h);
        // Sparse or dense walls; some pixels already of the fill colour.
        const int density = 20 + int(rng() % 50);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int roll = int(rng() % 100);
                // With a density of 40, rolls 0 to 39 give white, 40 to 49 red and 50 to 99 grey.
                b.Row(y)[x] = roll < density ? white : (roll < density + 10 ? red : grey);
            }
        }
        // Style, key and brush cycle with periods 2, 4 and 3, so twelve trials in a row meet both
        // styles with both keys and all three brushes; sixty trials go round five times.
        const FillStyle style = trial % 2 ? FillStyle::fsBorder : FillStyle::fsSurface;
        const TColor key = PixelToColour(trial % 4 < 2 ? white : grey);
        const TColor brush =
            trial % 3 == 0 ? clRed : (trial % 3 == 1 ? PixelToColour(white) : 0x0C0B0A);
        // The seed runs from -1 to w and from -1 to h, so it can fall one pixel outside on any
        // side, where the fill must do nothing.
        const int x = int(rng() % (w + 2)) - 1, y = int(rng() % (h + 2)) - 1;
        Bitmap expected;
        CopyPixels(expected, b);
        const Rect region =
            ReferenceFill(expected, x, y, ColourToPixel(key), style, ColourToPixel(brush));
        b.GetCanvas().BrushColor = brush;
        DamageLog log(b.GetCanvas());
        b.GetCanvas().FloodFill(x, y, key, style);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(SamePixels(b, expected));
        // Refilling a surface with its own colour writes nothing.
        const bool noop = style == FillStyle::fsSurface && brush == key;
        EXPECT_EQ(log.Union(), noop ? Rect{} : region);
    }
}

TEST(CanvasFill, FloodFillInsideAClosedOutlineFillsTheInsideOnly) {
    // A black bitmap with a white frame 2 pixels in from the edge, and a white bar crossing it.
    Bitmap b(30, 20);
    Canvas& c = b.GetCanvas();
    c.BrushColor = clBlack;
    c.FillRect(b.Bounds());
    c.PenColor = clWhite;
    c.Rectangle(2, 2, 28, 18);
    c.BrushColor = clBlack;
    c.FillRect({3, 3, 27, 17});
    c.BrushColor = clWhite;
    // Seeded in the black inside with the frame's white as border. The frame is white already, so
    // frame and inside together become one white block, columns 2 to 27 and rows 2 to 17, and
    // black beyond it shows that nothing leaked.
    c.FloodFill(15, 10, clWhite, FillStyle::fsBorder);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 2 && x < 28 && y >= 2 && y < 18;
            ASSERT_EQ(b.Row(y)[x], inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

// The region covers nearly 16 million pixels, so a fill with one nested call per pixel would
// exhaust the stack.
TEST(CanvasFill, FloodFillOfAHugeRegionUsesNoDeepRecursion) {
    Bitmap b(4000, 4000);
    Canvas& c = b.GetCanvas();
    c.PenColor = clWhite;
    c.BrushColor = clBlack;
    // The outline lies on rows and columns 1 and 3998, which leaves 2 to 3997 to be filled.
    c.Rectangle(1, 1, 3999, 3999);
    // Comb teeth make the fill turn around thousands of times.
    c.BrushColor = clWhite;
    // The teeth alternate. The one at x = 10 covers rows 10 to 3998 and leaves a gap at the top;
    // the one at x = 30 covers rows 1 to 3989 and leaves a gap at the bottom. The space between
    // them is one winding corridor.
    for (int x = 10; x < 3990; x += 20)
        c.FillRect({x, (x / 20) % 2 ? 1 : 10, x + 1, (x / 20) % 2 ? 3990 : 3999});
    DamageLog log(c);
    // Column 2000 lies between the teeth at 1990 and 2010, so the seed is not on a border pixel
    // and the fill has to work its way out to both sides.
    c.FloodFill(2000, 2000, clWhite, FillStyle::fsBorder);
    EXPECT_EQ(log.Union(), (Rect{2, 2, 3998, 3998}));
    for (int y : {2, 500, 2000, 3997}) {
        // The samples include the first corridor and the last, which the fill reaches only after
        // passing the teeth between.
        for (int x : {2, 11, 1999, 3997}) EXPECT_EQ(b.Row(y)[x], 0xFFFFFFu) << x << "," << y;
    }
    EXPECT_EQ(b.Row(0)[0], 0u);
    EXPECT_EQ(b.Row(3999)[3999], 0u);
}

// ---- Lines and curves
// ----------------------------------------------------------------------------

std::vector<Point> Lit(const Bitmap& b) {
    // Lists the non-zero pixels in row order, so it expects drawing in a colour other than black
    // on a black bitmap.
    std::vector<Point> out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            if (b.Row(y)[x]) out.push_back({x, y});
        }
    }
    return out;
}

// Whether the lit pixels form one 8-connected set.
bool EightConnected(const Bitmap& b) {
    std::vector<Point> lit = Lit(b);
    // A bitmap without lit pixels counts as connected; a test that needs something drawn has to
    // check that separately.
    if (lit.empty()) return true;
    std::vector<char> seen(std::size_t(b.Width()) * b.Height(), 0);
    std::vector<Point> stack{lit.front()};
    std::size_t reached = 0;
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!b.Bounds().Contains(p.x, p.y) || !b.Row(p.y)[p.x]) continue;
        char& s = seen[std::size_t(p.y) * b.Width() + p.x];
        if (s) continue;
        s = 1;
        ++reached;
        for (int dy = -1; dy <= 1; ++dy) {
            // The pixel itself is pushed too; its mark discards it when it comes off the stack.
            for (int dx = -1; dx <= 1; ++dx) stack.push_back({p.x + dx, p.y + dy});
        }
    }
    // The walk starts from one lit pixel, so reaching as many as there are means that no second
    // group exists.
    return reached == lit.size();
}

TEST(CanvasLine, LineToLeavesOutItsEndPixelAndMovesThePen) {
    // Both axes, both diagonals, shallow and steep slopes, a single step and a line of no length.
    const Point ends[] = {{30, 20}, {10, 20}, {20, 30}, {20, 10}, {27, 27}, {13, 13},
                          {33, 24}, {8, 17},  {22, 5},  {19, 35}, {21, 20}, {20, 20}};
    for (const Point& e : ends) {
        Bitmap b(40, 40);
        Canvas& c = b.GetCanvas();
        c.PenColor = clWhite;
        DamageLog log(c);
        c.MoveTo(20, 20);
        c.LineTo(e.x, e.y);
        // The pen stands on the end pixel although that pixel stays dark, so a following LineTo
        // starts by lighting it and joined lines draw each corner once.
        EXPECT_EQ(c.PenPos(), e);
        // One pixel per step along the longer axis, start included and end left out: to (33, 24)
        // it is 13 across and 4 down, so 13 pixels.
        const int steps = std::max(std::abs(e.x - 20), std::abs(e.y - 20));
        EXPECT_EQ(int(Lit(b).size()), steps) << e.x << "," << e.y;
        EXPECT_EQ(b.Row(e.y)[e.x], 0u);
        if (steps) {
            EXPECT_EQ(b.Row(20)[20], 0xFFFFFFu);
            EXPECT_TRUE(EightConnected(b));
        }
        // Damage must be the exact box of the lit pixels, without the unlit end; a line of no
        // length must leave it empty.
        EXPECT_EQ(log.Union(), Changed(b, Bitmap(40, 40)));
    }
}

TEST(CanvasLine, ClippedLinesKeepTheirPixels) {
    // A line drawn partly off a small bitmap lights exactly the pixels the same line lights
    // in a large one.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Ends fall between -40 and 79 around a bitmap of 40, so lines start, end or pass outside
        // it on any side.
        const int x0 = int(rng() % 120) - 40, y0 = int(rng() % 120) - 40;
        const int x1 = int(rng() % 120) - 40, y1 = int(rng() % 120) - 40;
        Bitmap big(120, 120);
        big.GetCanvas().PenColor = clWhite;
        // The shift by 40 brings the ends to 0 to 119, so the large bitmap holds the whole line.
        // Its pixels 40 to 79 then correspond to the small one's 0 to 39. Clipping that moved the
        // ends before stepping could change the rounding and fail here.
        big.GetCanvas().MoveTo(x0 + 40, y0 + 40);
        big.GetCanvas().LineTo(x1 + 40, y1 + 40);
        Bitmap small(40, 40);
        small.GetCanvas().PenColor = clWhite;
        small.GetCanvas().MoveTo(x0, y0);
        small.GetCanvas().LineTo(x1, y1);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) ASSERT_EQ(small.Row(y)[x], big.Row(y + 40)[x + 40]);
        }
    }
    // Far-away ends cost no more than the bitmap's size and write nothing out of it.
    Bitmap b(16, 16);
    b.GetCanvas().PenColor = clWhite;
    // The distance between these ends does not fit in int. No exact pixels are asked for, only
    // that what is lit holds together.
    b.GetCanvas().MoveTo(INT_MIN, INT_MIN);
    b.GetCanvas().LineTo(INT_MAX, INT_MAX);
    b.GetCanvas().LineTo(INT_MIN, 8);
    EXPECT_TRUE(EightConnected(b));
}

// A curve of three cubic segments with points spread over [lo, lo + span).
std::vector<Point> RandomCurve(std::mt19937& rng, int lo, int span) {
    // Three segments need 3 * 3 + 1 points, as each segment begins at the end point of the one
    // before.
    std::vector<Point> p(10);
    // A braced list is evaluated left to right, so x takes the first draw and y the second on any
    // compiler.
    for (Point& q : p) q = {lo + int(rng() % span), lo + int(rng() % span)};
    return p;
}

std::vector<Point> Shifted(std::vector<Point> p, int dx, int dy) {
    for (Point& q : p) q = {q.x + dx, q.y + dy};
    return p;
}

// Draws a curve unclipped in a large bitmap, then the same curve moved by a whole number of pixels
// in a smaller one. The visible part must match pixel for pixel, so neither clipping nor position
// may influence how the curve is divided into steps.
TEST(CanvasCurve, TranslatedCurvesGiveTranslatedPixels) {
    std::mt19937 rng(31337);
    for (int trial = 0; trial < 300; ++trial) {
        // Small tight curves and long wild ones.
        const int span = trial % 3 == 0 ? 160 : 10 + int(rng() % 60);
        // Points lie between 60 and 219, and a cubic stays within the hull of its control points,
        // so the whole curve fits in the 280 x 280 bitmap.
        const std::vector<Point> curve = RandomCurve(rng, 60, span);
        Bitmap whole(280, 280);
        whole.GetCanvas().PenColor = clWhite;
        whole.GetCanvas().PolyBezier(curve.data(), int(curve.size()));
        ASSERT_TRUE(EightConnected(whole));
        const int dx = int(rng() % 500) - 250, dy = int(rng() % 500) - 250;
        const std::vector<Point> moved = Shifted(curve, dx, dy);
        Bitmap part(160, 160);
        part.GetCanvas().PenColor = clWhite;
        DamageLog log(part.GetCanvas());
        part.GetCanvas().PolyBezier(moved.data(), int(moved.size()));
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                const int wx = x - dx, wy = y - dy;
                const u32 want = whole.Bounds().Contains(wx, wy) ? whole.Row(wy)[wx] : 0u;
                ASSERT_EQ(part.Row(y)[x], want) << "trial " << trial << " at " << x << "," << y;
            }
        }
        // Holds for a curve moved wholly out of view as well: no pixel changes, so the damage must
        // be Rect{}.
        EXPECT_EQ(log.Union(), Changed(part, Bitmap(160, 160)));
    }
}

TEST(CanvasCurve, DrawsBothEndsAndLeavesThePenAlone) {
    Bitmap b(40, 20);
    Canvas& c = b.GetCanvas();
    c.PenColor = clWhite;
    // The pen is put away from the curve because PolyBezier, unlike LineTo, must leave it where it
    // is.
    c.MoveTo(3, 4);
    // The control points lie on one row at uneven distances, so the curve must be a solid run from
    // 5 to 30 without gaps: 26 pixels, both ends included.
    const Point straight[] = {{5, 10}, {10, 10}, {20, 10}, {30, 10}};
    c.PolyBezier(straight, 4);
    EXPECT_EQ(c.PenPos(), (Point{3, 4}));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(b.Row(10)[x], x >= 5 && x <= 30 ? 0xFFFFFFu : 0u) << x;
    EXPECT_EQ(Lit(b).size(), 26u);

    // Counts that are not 3n + 1 draw nothing.
    Bitmap d(40, 20);
    d.GetCanvas().PenColor = clWhite;
    const Point five[] = {{1, 1}, {5, 5}, {9, 1}, {12, 4}, {15, 15}};
    d.GetCanvas().PolyBezier(five, 5);
    // A count of 1 gives a start point but no segment, and the null pointer below comes with a
    // count that would be valid; neither may draw.
    d.GetCanvas().PolyBezier(five, 1);
    d.GetCanvas().PolyBezier(nullptr, 4);
    EXPECT_TRUE(Lit(d).empty());

    // Absurd control points finish and stay in bounds.
    const Point wild[] = {
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
    // No pixel is checked: the call only has to come to an end with sides that overflow int.
    d.GetCanvas().PolyBezier(wild, 4);
}

// Curve pixels may touch by corners only, and a fill that moves in four directions cannot slip
// between two such pixels. A single gap in the outline, however, would let it out to the edge of
// the bitmap.
TEST(CanvasCurve, ClosedCurvesHoldAFourConnectedFill) {
    // Rings of four cubics (circle-like and squashed), each filled from its centre.
    std::mt19937 rng(11);
    for (int trial = 0; trial < 80; ++trial) {
        const int cx = 40, cy = 40;
        const int rx = 3 + int(rng() % 30), ry = 3 + int(rng() % 30);
        // Control arms of about 0.55 of the radius give nearly a circle or ellipse; the 0 to 4
        // added pixels distort it. A radius of 20 gets arms of 11 to 15.
        const int kx = rx * 55 / 100 + int(rng() % 5), ky = ry * 55 / 100 + int(rng() % 5);
        const Point ring[] = {{cx + rx, cy}, {cx + rx, cy + ky}, {cx + kx, cy + ry},
                              {cx, cy + ry}, {cx - kx, cy + ry}, {cx - rx, cy + ky},
                              {cx - rx, cy}, {cx - rx, cy - ky}, {cx - kx, cy - ry},
                              {cx, cy - ry}, {cx + kx, cy - ry}, {cx + rx, cy - ky},
                              {cx + rx, cy}};
        Bitmap b(81, 81);
        Canvas& c = b.GetCanvas();
        c.PenColor = clWhite;
        // Thirteen points are four segments, 3 * 4 + 1, and the last point repeats the first so
        // that the ring closes.
        c.PolyBezier(ring, 13);
        c.BrushColor = clWhite;
        c.FloodFill(cx, cy, clWhite, FillStyle::fsBorder);
        ASSERT_EQ(b.Row(cy)[cx], 0xFFFFFFu);
        // Radii stop at 32, so the ring keeps within columns and rows 8 to 72 and a black margin
        // surrounds it. A leak would spread through that margin to the corner and the two edge
        // pixels checked below.
        ASSERT_EQ(b.Row(0)[0], 0u) << "leak with radii " << rx << "," << ry;
        ASSERT_EQ(b.Row(cy)[80], 0u);
        ASSERT_EQ(b.Row(80)[cx], 0u);
    }
}

}  // namespace
}  // namespace morcel
