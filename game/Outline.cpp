// Piece shapes: the four edge curves, the bounds of a piece, its outline and the cut grid.
#include <algorithm>

#include "game/Game.h"

namespace morcel {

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
    if (table_.Cut.HasCells()) {
        return table_.Cut.InclusiveBounds(PieceNumber(row, column, layout_.Columns));
    }
    const PieceCell& p = table_.Pieces[row][column];
    const int cell = layout_.CellSize;
    const int tab = layout_.TabSize;
    const int level = layout_.SizeLevel;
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
        curvePoints_[i] = {x + curve[i].x * layout_.SizeLevel, y + curve[i].y * layout_.SizeLevel};
    }
    canvas.PolyBezier(curvePoints_.data(), int(curvePoints_.size()));
}

void Game::DrawEdgeLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void Game::DrawPieceOutline(Canvas& canvas, int row, int column) {
    if (!InTable(row, column)) return;
    const PieceCell& p = table_.Pieces[row][column];
    const Rect b = GetPieceBounds(row, column);
    const int nomL = column * layout_.CellSize - layout_.TabSize - b.left;
    const int nomT = row * layout_.CellSize - layout_.TabSize - b.top;
    const int nomR = nomL + layout_.CellSize;
    const int nomB = nomT + layout_.CellSize;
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
    if (!pictures_.SourcePicture || !pictures_.BoardPicture) return;
    if (table_.Album) table_.Album->DrawBackground({0, 0, BoardWidth(), BoardHeight()});

    Canvas& canvas = pictures_.BoardPicture->GetCanvas();
    canvas.Mode = SRCCOPY;
    RestoreBoardPicture();

    if (Form2.CutShade == 0) {
        pictures_.CutColour = clGray;
    } else if (Form2.CutShade == 1) {
        pictures_.CutColour = clSilver;
    }
    canvas.PenColor = pictures_.CutColour;

    const int w = pictures_.BoardPicture->Width();
    const int h = pictures_.BoardPicture->Height();
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);

    // Each inner side is drawn once, by the cell below it or to its right.
    if (table_.Cut.HasCells()) table_.Cut.DrawCutLines(canvas);
    const int rows = std::min(layout_.Rows, kMaxGrid);
    const int columns = std::min(layout_.Columns, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns && !table_.Cut.HasCells(); ++c) {
            const PieceCell& p = table_.Pieces[r][c];
            const int nomL = c * layout_.CellSize - layout_.TabSize;
            const int nomT = r * layout_.CellSize - layout_.TabSize;
            if (const int code = SideCode(p.TopSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Horizontal(code));
            }
            if (const int code = SideCode(p.LeftSide)) {
                DrawEdgeCurve(canvas, nomL, nomT, Vertical(code));
            }
        }
    }

    if (show && table_.Board) {
        Canvas& board = table_.Board->GetCanvas();
        board.Mode = SRCCOPY;
        board.Draw(layout_.PictureLeft, layout_.PictureTop, *pictures_.BoardPicture);
    }
}

}  // namespace morcel
