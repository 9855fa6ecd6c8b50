// The pieces' detail: its reduced copies, and a view of the table composed from it.
#include "sprites/Detail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

#include "sprites/Album.h"
#include "sprites/Pool.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

// The largest offset that stays inside a pixel.
constexpr double kInsidePixel = 1.0 - 1e-9;

// The average of a 2 x 2 block, rounded; a block cut by the edge averages what it holds.
void HalveRows(const Bitmap& from, Bitmap& half, int firstRow, int endRow) {
    // Only rows from firstRow up to endRow are written and the source is only read, so threads
    // given separate ranges need no lock.
    const int w = half.Width();
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint32_t* a = from.Row(2 * y);
        // With an odd height the last row has no partner and is paired with itself. The sum then
        // still holds four values and the division by 4 stays right. Columns do the same: at width
        // 5, x = 2 reads column 4 twice.
        const std::uint32_t* b = from.Row(std::min(2 * y + 1, from.Height() - 1));
        std::uint32_t* out = half.Row(y);
        for (int x = 0; x < w; ++x) {
            const int x1 = std::min(2 * x + 1, from.Width() - 1);
            const std::uint32_t p[4] = {a[2 * x], a[x1], b[2 * x], b[x1]};
            std::uint32_t sum[3] = {0, 0, 0};
            for (const std::uint32_t v : p) {
                sum[0] += (v >> 16) & 0xFF;
                sum[1] += (v >> 8) & 0xFF;
                sum[2] += v & 0xFF;
            }
            // Adding 2 before the division rounds to the nearest: 10, 10, 11 and 11 sum to 42, and
            // 44 / 4 gives 11. The top byte of the result is zero.
            out[x] = (((sum[0] + 2) / 4) << 16) | (((sum[1] + 2) / 4) << 8) | ((sum[2] + 2) / 4);
        }
    }
}

// A large picture's rows are shared among a few threads.
std::unique_ptr<Bitmap> Halve(const Bitmap& from) {
    // Rounded up, so an odd edge keeps its pixels: 5 x 3 becomes 3 x 2.
    const int w = (from.Width() + 1) / 2;
    const int h = (from.Height() + 1) / 2;
    auto half = std::make_unique<Bitmap>(w, h);
    // The count is that of the reduced copy's pixels, taken in 64 bits so that the product cannot
    // overflow an int.
    const int parts = std::int64_t(w) * h >= (1 << 20) ? 4 : 1;
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part) {
        try {
            // Each part ends at the value the next one starts from, so no row is left out or done
            // twice: 1026 rows are cut at 256, 513 and 769. The bitmaps go by reference, as
            // std::thread would otherwise copy its arguments.
            helpers.emplace_back(HalveRows, std::cref(from), std::ref(*half), h * part / parts,
                                 h * (part + 1) / parts);
        } catch (const std::system_error&) {
            // No thread to spare: this part is done here.
            HalveRows(from, *half, h * part / parts, h * (part + 1) / parts);
        }
    }
    HalveRows(from, *half, 0, h / parts);
    // The helpers write into half, so it may be returned only once they are done; a std::thread
    // destroyed without a join would also end the program.
    for (std::thread& t : helpers) t.join();
    return half;
}

// The first index of a non-decreasing run of table pixels at or past v.
std::size_t FirstAtOrPast(const std::vector<int>& pixels, int v) {
    // The pixels must be sorted. Called with a left and a right edge, it gives the half-open range
    // of view columns between them: in 3, 3, 4, 5 the edges 4 and 5 give indexes 2 and 3. Past the
    // last pixel it returns the size.
    return std::size_t(std::lower_bound(pixels.begin(), pixels.end(), v) - pixels.begin());
}

}  // namespace

// Builds each copy from the one before. Scale is the number of picture pixels per table pixel at
// level 0, and each level halves it.
void DetailSet::MakeLevels() {
    if (Levels.empty() || !Levels.front()) return;
    // Only the full picture is kept, so a second call rebuilds the copies instead of adding to
    // them.
    Levels.resize(1);
    double scale = Scale;
    // Stops before a copy would hold one pixel or fewer per table pixel. Scale 4 gives levels of 4
    // and 2, and Scale 3 gives 3 and 1.5.
    while (scale / 2 > 1.0 && Levels.back()->Width() > 1 && Levels.back()->Height() > 1) {
        Levels.push_back(Halve(*Levels.back()));
        scale /= 2;
    }
}

// Picks the smallest copy that still has at least one pixel per view pixel. With levels of 8, 4
// and 2, a zoom of 1.5 gives level 2, a zoom of 3 gives level 1, and a zoom above 4 stays at level
// 0.
int DetailSet::LevelFor(double zoom) const {
    int level = 0;
    double scale = Scale / 2;
    while (level + 1 < int(Levels.size()) && scale >= zoom) {
        ++level;
        scale /= 2;
    }
    return level;
}

// Counts four bytes per pixel and one per shape cell, leaving out the overhead of the containers.
// The sides are widened before they are multiplied.
std::size_t DetailSet::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& level : Levels)
        if (level) bytes += std::size_t(level->Width()) * std::size_t(level->Height()) * 4;
    for (const DetailShape& shape : Shapes) bytes += shape.cells.size();
    return bytes;
}

// Narrows a frame line that the zoom has widened. It reads the column and row tables that Compose
// fills, so it can run only after them, and before the pieces, whose pixels could happen to have
// the line's colour.
void DetailComposer::ThinFrame(Bitmap& view, const Rect& area, double zoom,
                               const DetailFrame& frame) const {
    const Rect& r = frame.rect;
    if (r.IsEmpty()) return;
    const std::uint32_t line = ColourToPixel(frame.colour);
    const std::uint32_t inside = ColourToPixel(frame.inside);
    // The line's width in table pixels at this zoom.
    const double width = frame.line / zoom;
    const std::size_t i0 = FirstAtOrPast(pixelX_, r.left);
    const std::size_t i1 = FirstAtOrPast(pixelX_, r.right);
    const std::size_t j0 = FirstAtOrPast(pixelY_, r.top);
    const std::size_t j1 = FirstAtOrPast(pixelY_, r.bottom);
    for (std::size_t j = j0; j < j1; ++j) {
        const double y = tableY_[j];
        // At zoom 4 a line of 1 is 0.25 table pixel wide. The four view rows of the first table
        // row lie at 0.125, 0.375, 0.625 and 0.875 from the top, so only the first keeps the line.
        const bool nearRow = y - r.top < width || r.bottom - y < width;
        std::uint32_t* out = view.Row(area.top + int(j)) + area.left;
        for (std::size_t i = i0; i < i1; ++i) {
            // Whatever is drawn over the line has another colour and is left as it is.
            if (out[i] != line) continue;
            const double x = tableX_[i];
            if (!nearRow && x - r.left >= width && r.right - x >= width) out[i] = inside;
        }
    }
}

// Paints the floor, then the frame, then the pieces in the pool's order, later ones over earlier
// ones. Returns the part of the view painted, empty if nothing was done. The tables are members
// reused from call to call, so one composer cannot serve two threads at once.
Rect DetailComposer::Compose(Bitmap& view, const Rect& dest, const Rect& clip, const Bitmap& board,
                             const TAlbum& album, const TPool& pool, const DetailSet& detail) {
    const Rect area = IntersectRect(IntersectRect(clip, view.Bounds()), dest);
    const Bitmap& work = album.Work();
    const Bitmap& background = album.Background();
    // Board, Work and Background are compared at the same coordinates below, so their sizes must
    // agree. A non-empty area also means that dest has a width and height to divide by.
    if (area.IsEmpty() || board.Empty() || detail.Levels.empty() || !detail.Levels.front() ||
        work.Width() != board.Width() || work.Height() != board.Height() ||
        background.Width() != board.Width() || background.Height() != board.Height())
        return {};

    // Each column's and row's centre on the table, and the table pixel holding it.
    const double stepX = double(board.Width()) / dest.Width();
    const double stepY = double(board.Height()) / dest.Height();
    const int columns = area.Width();
    const int rows = area.Height();
    tableX_.resize(std::size_t(columns));
    pixelX_.resize(std::size_t(columns));
    tableY_.resize(std::size_t(rows));
    pixelY_.resize(std::size_t(rows));
    for (int i = 0; i < columns; ++i) {
        // Measured from dest, not from the clipped area, so a partial repaint samples the same
        // points as a full one. With 400 view pixels for 100 table pixels, column 0 lies at 0.125
        // in pixel 0 and column 4 at 1.125 in pixel 1.
        tableX_[std::size_t(i)] = (area.left + i - dest.left + 0.5) * stepX;
        pixelX_[std::size_t(i)] =
            std::clamp(int(std::floor(tableX_[std::size_t(i)])), 0, board.Width() - 1);
    }
    for (int j = 0; j < rows; ++j) {
        tableY_[std::size_t(j)] = (area.top + j - dest.top + 0.5) * stepY;
        pixelY_[std::size_t(j)] =
            std::clamp(int(std::floor(tableY_[std::size_t(j)])), 0, board.Height() - 1);
    }

    // The floor: the background, or whatever the board shows above the pieces.
    for (int j = 0; j < rows; ++j) {
        const int py = pixelY_[std::size_t(j)];
        // A row of the table shown again below itself: the floor as drawn just above.
        if (j > 0 && pixelY_[std::size_t(j - 1)] == py) {
            // This works only while the row above holds the bare floor, so the whole floor is laid
            // before the frame and the pieces.
            std::memcpy(view.Row(area.top + j) + area.left, view.Row(area.top + j - 1) + area.left,
                        std::size_t(columns) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* shown = board.Row(py);
        const std::uint32_t* composed = work.Row(py);
        const std::uint32_t* floor = background.Row(py);
        std::uint32_t* out = view.Row(area.top + j) + area.left;
        for (int i = 0; i < columns; ++i) {
            const int px = pixelX_[std::size_t(i)];
            // Where the board differs from Work, something lies above the pieces and is kept.
            // Elsewhere the background is taken rather than Work, which has the coarse pieces in
            // it; these are drawn again in detail below.
            out[i] = shown[px] != composed[px] ? shown[px] : floor[px];
        }
    }

    const double zoom = double(dest.Width()) / board.Width();
    ThinFrame(view, area, zoom, detail.Frame);
    const int level = detail.LevelFor(zoom);
    const Bitmap& picture = *detail.Levels[std::size_t(level)];
    const double scale = detail.Scale;
    const std::uint32_t outline = ColourToPixel(detail.OutlineColour);
    std::uint32_t marks[2] = {0, 0};
    // Only the first two mark colours are used. The count is tested along with the colour, so an
    // unused entry of 0 does not make black a mark.
    const std::size_t markCount = std::min<std::size_t>(detail.MarkColours.size(), 2);
    for (std::size_t m = 0; m < markCount; ++m) marks[m] = ColourToPixel(detail.MarkColours[m]);
    const auto marked = [&](std::uint32_t v) {
        return (markCount > 0 && v == marks[0]) || (markCount > 1 && v == marks[1]);
    };
    // The tables do not decrease, so their ends bound the area; the 1 makes the right and bottom
    // edges exclusive.
    const Rect tableArea{pixelX_.front(), pixelY_.front(), pixelX_.back() + 1, pixelY_.back() + 1};

    for (const TSprite* s : pool.SpritesMeeting(tableArea)) {
        const TToon& strip = *s->Strip;
        const Rect frame{s->Left, s->Top, s->Left + strip.FrameWidth, s->Top + strip.FrameHeight};
        const DetailShape* shape = nullptr;
        // A sprite whose index has no shape, or an empty one, falls back on its strip's own
        // pixels.
        if (s->Index >= 0 && std::size_t(s->Index) < detail.Shapes.size() &&
            !detail.Shapes[std::size_t(s->Index)].cells.empty())
            shape = &detail.Shapes[std::size_t(s->Index)];
        const Bitmap* coarse = strip.Frames.empty() ? nullptr : strip.Frames.front().get();
        const Bitmap* coarseMask = strip.Masks.empty() ? nullptr : strip.Masks.front().get();
        // A piece with a shape can do without the coarse frame, which then serves only for its
        // marks.
        if (!shape && (!coarse || !coarseMask)) continue;

        const std::size_t i0 = FirstAtOrPast(pixelX_, frame.left);
        const std::size_t i1 = FirstAtOrPast(pixelX_, frame.right);
        const std::size_t j0 = FirstAtOrPast(pixelY_, frame.top);
        const std::size_t j1 = FirstAtOrPast(pixelY_, frame.bottom);
        if (i0 >= i1 || j0 >= j1) continue;
        if (!shape) {
            // No detail for this strip: its own pixels, repeated.
            for (std::size_t j = j0; j < j1; ++j) {
                const int py = pixelY_[j];
                const int fy = py - s->Top;
                if (fy >= coarseMask->Height() || fy >= coarse->Height()) continue;
                const std::uint32_t* shown = board.Row(py);
                const std::uint32_t* composed = work.Row(py);
                const std::uint32_t* mask = coarseMask->Row(fy);
                const std::uint32_t* pixels = coarse->Row(fy);
                std::uint32_t* out = view.Row(area.top + int(j)) + area.left;
                for (std::size_t i = i0; i < i1; ++i) {
                    const int px = pixelX_[i];
                    const int fx = px - s->Left;
                    // A pixel is skipped when something lies above it on the board, when it falls
                    // outside the frame or mask, or when the mask is not zero there.
                    if (shown[px] != composed[px] || fx >= coarseMask->Width() ||
                        fx >= coarse->Width() || (mask[fx] & 0xFFFFFF) != 0)
                        continue;
                    out[i] = pixels[fx];
                }
            }
            continue;
        }
        // A quarter turn swaps the axes: the unturned frame's columns follow the view's rows.
        const int turns = s->QuarterTurns & 3;
        // With an odd number of turns a view column fixes the unturned row, and a view row the
        // unturned column.
        const bool swapped = (turns & 1) != 0;
        // Takes a point and its table pixel back through the turns. In a frame 10 wide, one turn
        // brings the point (2.25, 1.5) in pixel (2, 1) to (1.5, 7.75) in pixel (1, 7). Width and
        // height swap after each turn, ready for the next.
        const auto unturned = [&](double fx, double fy, int ax, int ay) {
            int w = strip.FrameWidth;
            int h = strip.FrameHeight;
            for (int t = 0; t < turns; ++t) {
                const double nx = fy;
                fy = w - fx;
                fx = nx;
                const int na = ay;
                ay = w - 1 - ax;
                ax = na;
                std::swap(w, h);
            }
            // Kept inside the pixel the turns bring its table pixel to, as a point on a pixel's
            // edge would leave it.
            if (turns != 0) {
                // In the same frame a point at exactly 2.0 would turn to 8.0, the start of pixel
                // 8, though its pixel turns to 7. The clamp holds it just below 8.
                fx = std::clamp(fx, double(ax), ax + kInsidePixel);
                fy = std::clamp(fy, double(ay), ay + kInsidePixel);
            }
            return std::pair<double, double>{fx, fy};
        };
        // Each column's and row's cell of the shape and pixel of the picture, along the axis of
        // the unturned frame it gives.
        const auto along = [&](double f, int stripStart, int shapeStart, int limit, int& cell,
                               int& pixel) {
            // With scale 4, a strip start of 10 and f = 2.6, d is 50.4 and the picture pixel 50. A
            // shape starting at 45 gives cell 5, and level 1 gives pixel 25. The cell may fall
            // outside the shape, which the drawing loop checks; the pixel is clamped to the
            // picture.
            const double d = (stripStart + f) * scale;
            const int at = int(std::floor(d));
            cell = at - shapeStart;
            pixel = std::clamp(at, 0, (limit << level) - 1) >> level;
        };
        columnCell_.resize(i1 - i0);
        columnPixel_.resize(i1 - i0);
        rowCell_.resize(j1 - j0);
        rowPixel_.resize(j1 - j0);
        // Turns by quarters keep the axes apart, so what a column gives does not depend on the
        // row. One row is enough to work out all the columns, and one column all the rows, instead
        // of turning each pixel.
        const double probeY = tableY_[j0] - s->Top;
        const int probeRow = pixelY_[j0] - s->Top;
        for (std::size_t i = i0; i < i1; ++i) {
            const auto [ux, uy] =
                unturned(tableX_[i] - s->Left, probeY, pixelX_[i] - s->Left, probeRow);
            // Only the coordinate that changes along the columns is used; the other belongs to the
            // probe row and is dropped.
            if (swapped)
                along(uy, shape->stripTop, shape->top, picture.Height(), columnCell_[i - i0],
                      columnPixel_[i - i0]);
            else
                along(ux, shape->stripLeft, shape->left, picture.Width(), columnCell_[i - i0],
                      columnPixel_[i - i0]);
        }
        const double probeX = tableX_[i0] - s->Left;
        const int probeColumn = pixelX_[i0] - s->Left;
        // The same for the rows, with the two axes exchanged.
        for (std::size_t j = j0; j < j1; ++j) {
            const auto [ux, uy] =
                unturned(probeX, tableY_[j] - s->Top, probeColumn, pixelY_[j] - s->Top);
            if (swapped)
                along(ux, shape->stripLeft, shape->left, picture.Width(), rowCell_[j - j0],
                      rowPixel_[j - j0]);
            else
                along(uy, shape->stripTop, shape->top, picture.Height(), rowCell_[j - j0],
                      rowPixel_[j - j0]);
        }

        for (std::size_t j = j0; j < j1; ++j) {
            const int py = pixelY_[j];
            const std::uint32_t* shown = board.Row(py);
            const std::uint32_t* composed = work.Row(py);
            // Most rows show nothing above the pieces: no pixel of them is looked at twice.
            const int first = pixelX_[i0];
            const int last = pixelX_[i1 - 1];
            // Compares the whole span of table pixels under this row at once. When it is equal,
            // the test for each pixel below is skipped.
            const bool overlaid =
                std::memcmp(shown + first, composed + first,
                            std::size_t(last - first + 1) * sizeof(std::uint32_t)) != 0;
            std::uint32_t* out = view.Row(area.top + int(j)) + area.left;
            const int fy = py - s->Top;
            // Null when there are no marks to look for or the row lies below the coarse frame,
            // which switches the mark test off for the row.
            const std::uint32_t* frameRow =
                markCount > 0 && coarse && fy < coarse->Height() ? coarse->Row(fy) : nullptr;
            const int rowCell = rowCell_[j - j0];
            const int rowPixel = rowPixel_[j - j0];
            for (std::size_t i = i0; i < i1; ++i) {
                const int cx = swapped ? rowCell : columnCell_[i - i0];
                const int cy = swapped ? columnCell_[i - i0] : rowCell;
                // Must come before the cell is read, as a frame can reach beyond its shape on any
                // side.
                if (cx < 0 || cy < 0 || cx >= shape->width || cy >= shape->height) continue;
                const std::uint8_t cell =
                    shape->cells[std::size_t(cy) * std::size_t(shape->width) + std::size_t(cx)];
                if (cell == kDetailClear) continue;
                if (overlaid && shown[pixelX_[i]] != composed[pixelX_[i]]) continue;
                if (frameRow) {
                    const int fx = pixelX_[i] - s->Left;
                    // A mark in the coarse frame goes before the outline and the picture, so it
                    // still shows on the detailed piece. Clear cells were left earlier, so marks
                    // appear only within the shape. The top byte is dropped as it is no part of
                    // the colour.
                    if (fx < coarse->Width() && marked(frameRow[fx] & 0xFFFFFF)) {
                        out[i] = frameRow[fx] & 0xFFFFFF;
                        continue;
                    }
                }
                if (cell == kDetailOutline) {
                    out[i] = outline;
                    continue;
                }
                // The cell was found at full detail, but the picture is read at the chosen level,
                // hence the separate tables for cells and pixels.
                const int qx = swapped ? rowPixel : columnPixel_[i - i0];
                const int qy = swapped ? columnPixel_[i - i0] : rowPixel;
                out[i] = picture.Row(qy)[qx];
            }
        }
    }
    return area;
}

}  // namespace morcel
