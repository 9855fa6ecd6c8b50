// Piece shapes: the four edge curves, the bounds of a piece, its outline and the cut grid.
#include "game/Outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/Dealer.h"
#include "game/WindowModel.h"

namespace morcel {

namespace {

// A code outside 1..2 (only a damaged saved game could hold one) is drawn as a flat side, and
// the bounds treat it the same way, so that the outline always fits its bitmap.
int SideCode(std::uint8_t code) {
    // The result also indexes the three-entry margin arrays in PieceBounds, so it must stay within
    // 0..2; a raw code of 7 would read past their end.
    return code == 1 || code == 2 ? code : 0;
}

// Callers must rule out a flat side first: any code but 1 yields the second curve, 0 included.
// Vertical works the same way.
const EdgeCurve& Horizontal(int code) {
    return code == 1 ? EdgeCurveH1 : EdgeCurveH2;
}
const EdgeCurve& Vertical(int code) {
    return code == 1 ? EdgeCurveV1 : EdgeCurveV2;
}

bool InTable(int row, int column) {
    return row >= 0 && row < kMaxGrid && column >= 0 && column < kMaxGrid;
}

}  // namespace

// Nominal cells are shifted left and up by one tab, so cell borders fall at column * cell - tab.
// With cell 40 and tab 10, column 0 spans -10 to 30, and a flat left side moves its bound back to
// 0, the picture's edge.
Rect PieceBounds(const BoardLayout& layout, const PieceTable& pieces, int row, int column) {
    if (!InTable(row, column)) return {};
    const PieceCell& p = pieces[row][column];
    const int cell = layout.CellSize;
    const int tab = layout.TabSize;
    const int level = layout.SizeLevel;
    const int nomL = column * cell - tab;
    const int nomT = row * cell - tab;
    const int nomR = nomL + cell;
    const int nomB = nomT + cell;

    // Outward margins per side, by code: flat, then the two curves.
    const int left[3] = {-tab, 2, tab + 2};
    // A code names the curve, not whether it is a knob or a hole, so the margins mirror on
    // opposite sides: curve 1 needs tab + 2 above a piece but only level + 2 below it, since there
    // it bends into the piece.
    const int top[3] = {-tab, tab + 2, level + 1};
    const int right[3] = {-tab, tab + 2, 2};
    const int bottom[3] = {-tab, level + 2, tab + 2};
    return {nomL - left[SideCode(p.LeftSide)], nomT - top[SideCode(p.TopSide)],
            nomR + right[SideCode(p.RightSide)], nomB + bottom[SideCode(p.BottomSide)]};
}

// Both ends are floored on the scaled picture before subtracting, so the result follows where the
// bitmap's first cell really lies. At scale 1.5 with bound 3 and at 0, the centre 3.5 falls in
// cell 5 and the bound in cell 4, which gives 1, not 0.
int DetailCell(int bound, int at, double scale) {
    if (scale == 1.0) return at;
    return int(std::floor((bound + at + 0.5) * scale)) - int(std::floor(bound * scale));
}

void DrawOutline(Canvas& canvas, const BoardLayout& layout, const PieceTable& pieces, int row,
                 int column, double scale) {
    if (!InTable(row, column)) return;
    const PieceCell& p = pieces[row][column];
    const Rect b = PieceBounds(layout, pieces, row, column);
    const auto x = [&](int at) { return DetailCell(b.left, at, scale); };
    const auto y = [&](int at) { return DetailCell(b.top, at, scale); };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x(x1), y(y1));
        canvas.LineTo(x(x2), y(y2));
    };
    // One start point and three more for each of three Bezier segments.
    std::array<Point, 10> points{};
    const auto curve = [&](int x0, int y0, const EdgeCurve& c) {
        for (std::size_t i = 0; i < c.size(); ++i)
            points[i] = {x(x0 + c[i].x * layout.SizeLevel), y(y0 + c[i].y * layout.SizeLevel)};
        canvas.PolyBezier(points.data(), int(points.size()));
    };
    // The nominal corner relative to the bitmap equals that side's margin: 2 for left code 1, but
    // -tab for a flat left side, so a curve along the top then starts outside the bitmap.
    const int nomL = column * layout.CellSize - layout.TabSize - b.left;
    const int nomT = row * layout.CellSize - layout.TabSize - b.top;
    const int nomR = nomL + layout.CellSize;
    const int nomB = nomT + layout.CellSize;
    // The bounds are inclusive, so these differences are the last column and row, not the width
    // and height.
    const int right = b.right - b.left;
    const int bottom = b.bottom - b.top;
    // Scaled up, a knob's curve meets a flat side a few pixels from the flat line's end: the
    // line runs the bitmap's whole side so that the outline stays closed.
    const bool full = scale != 1.0;

    if (const int code = SideCode(p.TopSide)) {
        curve(nomL, nomT, Horizontal(code));
    } else {
        line(full ? 0 : nomL, 0, full ? right : nomR, 0);
    }
    if (const int code = SideCode(p.BottomSide)) {
        curve(nomL, nomB, Horizontal(code));
    } else {
        line(full ? 0 : nomL, bottom, full ? right : nomR, bottom);
    }
    if (const int code = SideCode(p.LeftSide)) {
        curve(nomL, nomT, Vertical(code));
    } else {
        line(0, full ? 0 : nomT, 0, full ? bottom : nomB);
    }
    if (const int code = SideCode(p.RightSide)) {
        curve(nomR, nomT, Vertical(code));
    } else {
        line(right, full ? 0 : nomT, right, full ? bottom : nomB);
    }
}

// Works by elimination: floods the outside from the bitmap's edge, then paints whatever was
// neither reached nor outline. This needs no starting point inside the piece and fills separate
// pockets too.
void FillInsideOutline(Bitmap& shape, TColor outline, TColor fill) {
    const int w = shape.Width();
    const int h = shape.Height();
    if (w <= 0 || h <= 0) return;
    const std::uint32_t line = ColourToPixel(outline);
    std::vector<std::uint8_t> outside(std::size_t(w) * std::size_t(h), 0);
    // Does no range check, so callers must keep x and y within the bitmap. The top byte of a pixel
    // is ignored when it is compared with the outline.
    const auto open = [&](int x, int y) {
        return !outside[std::size_t(y) * std::size_t(w) + std::size_t(x)] &&
               (shape.Row(y)[x] & 0xFFFFFF) != line;
    };
    // Spans of the outside, each run out along its row and its open neighbours above and
    // below taken in turn.
    std::vector<Point> todo;
    const auto seed = [&](int x, int y) {
        if (open(x, y)) todo.push_back({x, y});
    };
    // The whole edge is seeded, because an outline touching the edge can split the outside into
    // regions that do not connect.
    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        // A pixel can be queued several times, or be covered by another span before its turn;
        // skipping it here also makes the loop end.
        if (!open(p.x, p.y)) continue;
        int left = p.x;
        int right = p.x;
        while (left > 0 && open(left - 1, p.y)) --left;
        while (right + 1 < w && open(right + 1, p.y)) ++right;
        std::uint8_t* row = outside.data() + std::size_t(p.y) * std::size_t(w);
        std::fill(row + left, row + right + 1, std::uint8_t(1));
        // Only direct neighbours are followed, never diagonal ones, so an outline whose pixels
        // touch just at their corners still holds the flood back.
        for (const int y : {p.y - 1, p.y + 1}) {
            if (y < 0 || y >= h) continue;
            // One seed for each run of open pixels beside the span.
            bool inRun = false;
            // For neighbours open, open, line, open, this queues the first and the fourth; the
            // second is reached when the first one's span is run out.
            for (int x = left; x <= right; ++x) {
                const bool o = open(x, y);
                if (o && !inRun) todo.push_back({x, y});
                inRun = o;
            }
        }
    }
    const std::uint32_t paint = ColourToPixel(fill);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = shape.Row(y);
        const std::uint8_t* out = outside.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            if (!out[x] && (row[x] & 0xFFFFFF) != line) row[x] = paint;
    }
}

// A cut with cells supplies its own bounds. A negative row or column goes to PieceBounds instead,
// which returns an empty rectangle for it.
Rect Dealer::GetPieceBounds(int row, int column) const {
    if (state_.table.Cut.HasCells() && row >= 0 && column >= 0) {
        return state_.table.Cut.InclusiveBounds(PieceNumber(row, column, state_.layout.Columns));
    }
    return PieceBounds(state_.layout, state_.table.Pieces, row, column);
}

// Unlike the curves in DrawOutline, these points stay in the picture's coordinates, with no piece
// bounds subtracted and no scale.
void Dealer::DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curvePoints_[i] = {x + curve[i].x * state_.layout.SizeLevel,
                           y + curve[i].y * state_.layout.SizeLevel};
    }
    canvas.PolyBezier(curvePoints_.data(), int(curvePoints_.size()));
}

void Dealer::DrawPieceOutline(Canvas& canvas, int row, int column) {
    DrawOutline(canvas, state_.layout, state_.table.Pieces, row, column, 1.0);
}

void Dealer::DrawCutGrid(bool show) {
    if (!state_.pictures.SourcePicture || !state_.pictures.BoardPicture) return;
    if (state_.table.Album)
        state_.table.Album->DrawBackground({0, 0, model_.BoardWidth(), model_.BoardHeight()});

    Canvas& canvas = state_.pictures.BoardPicture->GetCanvas();
    canvas.Mode = SRCCOPY;
    RestoreBoardPicture();

    // Any other shade, such as -1, leaves CutColour as it was last set, and the grid is drawn in
    // that colour.
    if (options_.Form2.CutShade == 0) {
        state_.pictures.CutColour = clGray;
    } else if (options_.Form2.CutShade == 1) {
        state_.pictures.CutColour = clSilver;
    }
    canvas.PenColor = state_.pictures.CutColour;

    const int w = state_.pictures.BoardPicture->Width();
    const int h = state_.pictures.BoardPicture->Height();
    // The frame stands in for the flat outer sides, which the loop below does not draw.
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);

    // Each inner side is drawn once, by the cell below it or to its right.
    const bool cells = state_.table.Cut.HasCells();
    // A cut with cells draws all its lines here, and the loop below then skips every column.
    if (cells) state_.table.Cut.DrawCutLines(canvas);
    // The side codes are read straight from the piece table, so the counts are capped at its size.
    const int rows = std::min(state_.layout.Rows, kMaxGrid);
    const int columns = std::min(state_.layout.Columns, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns && !cells; ++c) {
            const PieceCell& p = state_.table.Pieces[r][c];
            const int nomL = c * state_.layout.CellSize - state_.layout.TabSize;
            const int nomT = r * state_.layout.CellSize - state_.layout.TabSize;
            if (const int code = SideCode(p.TopSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Horizontal(code));
            }
            if (const int code = SideCode(p.LeftSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Vertical(code));
            }
        }
    }

    // Without show, the grid is left in BoardPicture alone and the board does not change.
    if (show && state_.table.Board) {
        Canvas& board = state_.table.Board->GetCanvas();
        board.Mode = SRCCOPY;
        board.Draw(state_.layout.PictureLeft, state_.layout.PictureTop,
                   *state_.pictures.BoardPicture);
    }
}

}  // namespace morcel
