// Piece shapes: the four edge curves, the bounds of a piece, its outline and the cut grid.
#include <algorithm>

#include "game/Game.h"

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

Rect Game::GetPieceBounds(int row, int column) const {
    if (!InTable(row, column)) return {};
    const PieceCell& p = Pieces[row][column];
    const int cell = CellSize;
    const int tab = TabSize;
    const int level = SizeLevel;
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

void Game::DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
        CurvePoints[i] = {x + curve[i].x * SizeLevel, y + curve[i].y * SizeLevel};
    }
    canvas.PolyBezier(CurvePoints.data(), int(CurvePoints.size()));
}

void Game::DrawEdgeLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void Game::DrawPieceOutline(Canvas& canvas, int row, int column) {
    if (!InTable(row, column)) return;
    const PieceCell& p = Pieces[row][column];
    const Rect b = GetPieceBounds(row, column);
    const int nomL = column * CellSize - TabSize - b.left;
    const int nomT = row * CellSize - TabSize - b.top;
    const int nomR = nomL + CellSize;
    const int nomB = nomT + CellSize;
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

void Game::DrawCutGrid(bool show) {
    if (!SourcePicture || !BoardPicture) return;
    if (Album) Album->DrawBackground({0, 0, BoardWidth(), BoardHeight()});

    Canvas& canvas = BoardPicture->GetCanvas();
    canvas.Mode = SRCCOPY;
    RestoreBoardPicture();

    if (Form2.CutShade == 0) {
        CutColour = clGray;
    } else if (Form2.CutShade == 1) {
        CutColour = clSilver;
    }
    canvas.PenColor = CutColour;

    const int w = BoardPicture->Width();
    const int h = BoardPicture->Height();
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);

    // Each inner side is drawn once, by the cell below it or to its right.
    const int rows = std::min(Rows, kMaxGrid);
    const int columns = std::min(Columns, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const PieceCell& p = Pieces[r][c];
            const int nomL = c * CellSize - TabSize;
            const int nomT = r * CellSize - TabSize;
            if (const int code = SideCode(p.TopSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Horizontal(code));
            }
            if (const int code = SideCode(p.LeftSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Vertical(code));
            }
        }
    }

    if (show && Board) {
        Canvas& board = Board->GetCanvas();
        board.Mode = SRCCOPY;
        board.Draw(PictureLeft, PictureTop, *BoardPicture);
    }
}

}  // namespace morcel
