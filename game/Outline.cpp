// Piece shapes: the four edge curves, the bounds of a piece, its outline and the cut grid.
#include <algorithm>

#include "game/Dealer.h"
#include "game/WindowModel.h"

namespace morcel {

const EdgeCurve EdgeCurveH1{
    {{0, 0}, {1, -2}, {6, 2}, {6, 0}, {4, -6}, {11, -4}, {9, 0}, {9, 1}, {15, -1}, {15, 0}}};
const EdgeCurve EdgeCurveV1{
    {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {6, 4}, {5, 11}, {0, 9}, {0, 12}, {0, 13}, {0, 15}}};
const EdgeCurve EdgeCurveH2{
    {{0, 0}, {0, 1}, {6, -2}, {6, 0}, {3, 6}, {10, 5}, {9, 0}, {9, -2}, {15, 0}, {15, 0}}};
const EdgeCurve EdgeCurveV2{
    {{0, 0}, {0, 2}, {0, 3}, {0, 6}, {-6, 4}, {-5, 11}, {0, 9}, {0, 10}, {0, 13}, {0, 15}}};

namespace {

// A code outside 1..2 (only a damaged saved game could hold one) is drawn as a flat side, and
// the bounds treat it the same way, so that the outline always fits its bitmap.
int SideCode(std::uint8_t code) {
    return code == 1 || code == 2 ? code : 0;
}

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

Rect Dealer::GetPieceBounds(int row, int column) const {
    if (!InTable(row, column)) return {};
    const PieceCell& p = state_.table.Pieces[row][column];
    const int cell = state_.layout.CellSize;
    const int tab = state_.layout.TabSize;
    const int level = state_.layout.SizeLevel;
    const int nomL = column * cell - tab;
    const int nomT = row * cell - tab;
    const int nomR = nomL + cell;
    const int nomB = nomT + cell;

    // Outward margins per side, by code: flat, then the two curves.
    const int left[3] = {-tab, 2, tab + 2};
    const int top[3] = {-tab, tab + 2, level + 1};
    const int right[3] = {-tab, tab + 2, 2};
    const int bottom[3] = {-tab, level + 2, tab + 2};
    return {nomL - left[SideCode(p.LeftSide)], nomT - top[SideCode(p.TopSide)],
            nomR + right[SideCode(p.RightSide)], nomB + bottom[SideCode(p.BottomSide)]};
}

void Dealer::DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curvePoints_[i] = {x + curve[i].x * state_.layout.SizeLevel,
                           y + curve[i].y * state_.layout.SizeLevel};
    }
    canvas.PolyBezier(curvePoints_.data(), int(curvePoints_.size()));
}

void Dealer::DrawEdgeLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void Dealer::DrawPieceOutline(Canvas& canvas, int row, int column) {
    if (!InTable(row, column)) return;
    const PieceCell& p = state_.table.Pieces[row][column];
    const Rect b = GetPieceBounds(row, column);
    const int nomL = column * state_.layout.CellSize - state_.layout.TabSize - b.left;
    const int nomT = row * state_.layout.CellSize - state_.layout.TabSize - b.top;
    const int nomR = nomL + state_.layout.CellSize;
    const int nomB = nomT + state_.layout.CellSize;
    const int right = b.right - b.left;
    const int bottom = b.bottom - b.top;

    if (const int code = SideCode(p.TopSide)) {
        DrawEdgeCurve(canvas, nomL, nomT, Horizontal(code));
    } else {
        DrawEdgeLine(canvas, nomL, 0, nomR, 0);
    }
    if (const int code = SideCode(p.BottomSide)) {
        DrawEdgeCurve(canvas, nomL, nomB, Horizontal(code));
    } else {
        DrawEdgeLine(canvas, nomL, bottom, nomR, bottom);
    }
    if (const int code = SideCode(p.LeftSide)) {
        DrawEdgeCurve(canvas, nomL, nomT, Vertical(code));
    } else {
        DrawEdgeLine(canvas, 0, nomT, 0, nomB);
    }
    if (const int code = SideCode(p.RightSide)) {
        DrawEdgeCurve(canvas, nomR, nomT, Vertical(code));
    } else {
        DrawEdgeLine(canvas, right, nomT, right, nomB);
    }
}

void Dealer::DrawCutGrid(bool show) {
    if (!state_.pictures.SourcePicture || !state_.pictures.BoardPicture) return;
    if (state_.table.Album)
        state_.table.Album->DrawBackground({0, 0, model_.BoardWidth(), model_.BoardHeight()});

    Canvas& canvas = state_.pictures.BoardPicture->GetCanvas();
    canvas.Mode = SRCCOPY;
    RestoreBoardPicture();

    if (options_.Form2.CutShade == 0) {
        state_.pictures.CutColour = clGray;
    } else if (options_.Form2.CutShade == 1) {
        state_.pictures.CutColour = clSilver;
    }
    canvas.PenColor = state_.pictures.CutColour;

    const int w = state_.pictures.BoardPicture->Width();
    const int h = state_.pictures.BoardPicture->Height();
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);

    // Each inner side is drawn once, by the cell below it or to its right.
    const int rows = std::min(state_.layout.Rows, kMaxGrid);
    const int columns = std::min(state_.layout.Columns, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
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

    if (show && state_.table.Board) {
        Canvas& board = state_.table.Board->GetCanvas();
        board.Mode = SRCCOPY;
        board.Draw(state_.layout.PictureLeft, state_.layout.PictureTop,
                   *state_.pictures.BoardPicture);
    }
}

}  // namespace morcel
