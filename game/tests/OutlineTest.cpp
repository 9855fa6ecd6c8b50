// Piece bounds, the closed outlines of every kind of piece, and the cut grid's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/tests/GameFixture.h"

namespace morcel {
namespace {

void SetLevel(Game& g, int level, int rows, int columns) {
    Internals(g).Layout().SizeLevel = level;
    Internals(g).Layout().CellSize = 15 * level;
    Internals(g).Layout().TabSize = 4 * level;
    Internals(g).Layout().Rows = rows;
    Internals(g).Layout().Columns = columns;
}

void SetCodes(PieceCell& p, int left, int top, int right, int bottom) {
    p.LeftSide = std::uint8_t(left);
    p.TopSide = std::uint8_t(top);
    p.RightSide = std::uint8_t(right);
    p.BottomSide = std::uint8_t(bottom);
}

TEST(GetPieceBounds, MovesEachSideByItsCodesMargin) {
    struct Case {
        int level, row, column, left, top, right, bottom;
        Rect expected;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 1, 2, {0, 0, 32, 32}},
        {2, 1, 1, 2, 1, 1, 2, {12, 12, 62, 62}},
        {3, 1, 2, 1, 2, 2, 1, {76, 29, 125, 83}},
        {5, 0, 0, 0, 0, 1, 2, {0, 0, 77, 77}},
        // Last column and row of an 8 x 6 grid: flat on the picture's right and bottom edges.
        {5, 5, 7, 1, 2, 0, 0, {503, 349, 560, 410}},
    };
    GameFixture f;
    for (const Case& t : cases) {
        SCOPED_TRACE("level " + std::to_string(t.level) + " cell " + std::to_string(t.row) + "," +
                     std::to_string(t.column));
        SetLevel(f.game, t.level, 6, 8);
        SetCodes(Internals(f.game).Table().Pieces[t.row][t.column], t.left, t.top, t.right,
                 t.bottom);
        EXPECT_EQ(Internals(f.game).GetPieceBounds(t.row, t.column), t.expected);
    }
    EXPECT_EQ(Internals(f.game).GetPieceBounds(-1, 0), Rect{});
    EXPECT_EQ(Internals(f.game).GetPieceBounds(0, kMaxGrid), Rect{});
}

// Points of one cubic segment of a curve placed at (x, y) and scaled by level.
template <typename Visit>
void SampleCurve(const EdgeCurve& curve, int x, int y, int level, Visit visit) {
    for (int s = 0; s < 3; ++s) {
        const Point* p = &curve[std::size_t(3 * s)];
        for (int i = 0; i <= 64; ++i) {
            const double t = i / 64.0, u = 1 - t;
            const double bx = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x +
                              t * t * t * p[3].x;
            const double by = u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y +
                              t * t * t * p[3].y;
            visit(x + bx * level, y + by * level);
        }
    }
}

struct ShapeCase {
    int level, left, top, right, bottom;
    std::string Name() const {
        return "level " + std::to_string(level) + " codes " + std::to_string(left) +
               std::to_string(top) + std::to_string(right) + std::to_string(bottom);
    }
};

// Every shape a grid of at least 3 x 3 cells can give: a side is flat exactly on the border,
// and no piece is flat on two opposite sides.
std::vector<ShapeCase> AllShapes() {
    const int pairs[8][2] = {{0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    std::vector<ShapeCase> shapes;
    for (int level = 2; level <= 6; ++level) {
        for (const auto& h : pairs) {
            for (const auto& v : pairs) shapes.push_back({level, h[0], v[0], h[1], v[1]});
        }
    }
    return shapes;
}

// Lays out a 3 x 3 grid at the case's level and gives the case's codes to the cell of the grid
// whose flat sides they fit; returns that cell.
Point PlaceShape(Game& g, const ShapeCase& t) {
    SetLevel(g, t.level, 3, 3);
    const int row = t.top == 0 ? 0 : t.bottom == 0 ? 2 : 1;
    const int column = t.left == 0 ? 0 : t.right == 0 ? 2 : 1;
    SetCodes(Internals(g).Table().Pieces[row][column], t.left, t.top, t.right, t.bottom);
    return {column, row};
}

TEST(DrawPieceOutline, CurvesStayInsideTheBounds) {
    GameFixture f;
    Game& g = f.game;
    for (const ShapeCase& t : AllShapes()) {
        SCOPED_TRACE(t.Name());
        const Point cell = PlaceShape(g, t);
        const int row = cell.y;
        const int column = cell.x;
        const Rect b = Internals(g).GetPieceBounds(row, column);
        const int nomL = column * g.Layout().CellSize - g.Layout().TabSize;
        const int nomT = row * g.Layout().CellSize - g.Layout().TabSize;
        const auto& h = [](int code) { return code == 1 ? EdgeCurveH1 : EdgeCurveH2; };
        const auto& v = [](int code) { return code == 1 ? EdgeCurveV1 : EdgeCurveV2; };
        // Across its side a curve must fit the bitmap; along it, it may run past a flat
        // neighbour, which clips it.
        const auto inRows = [&](double, double y) {
            ASSERT_GE(std::lround(y), b.top);
            ASSERT_LE(std::lround(y), b.bottom);
        };
        const auto inColumns = [&](double x, double) {
            ASSERT_GE(std::lround(x), b.left);
            ASSERT_LE(std::lround(x), b.right);
        };
        if (t.top) SampleCurve(h(t.top), nomL, nomT, t.level, inRows);
        if (t.bottom) SampleCurve(h(t.bottom), nomL, nomT + g.Layout().CellSize, t.level, inRows);
        if (t.left) SampleCurve(v(t.left), nomL, nomT, t.level, inColumns);
        if (t.right) SampleCurve(v(t.right), nomL + g.Layout().CellSize, nomT, t.level, inColumns);
    }
}

TEST(DrawPieceOutline, FloodFillFromTheCentreFillsTheInsideOnly) {
    GameFixture f;
    Game& g = f.game;
    for (const ShapeCase& t : AllShapes()) {
        SCOPED_TRACE(t.Name());
        const Point cell = PlaceShape(g, t);
        const int row = cell.y;
        const int column = cell.x;
        const Rect b = Internals(g).GetPieceBounds(row, column);
        const int w = b.right - b.left + 1;
        const int h = b.bottom - b.top + 1;

        Bitmap outline(w, h);
        outline.GetCanvas().PenColor = clWhite;
        Internals(g).DrawPieceOutline(outline.GetCanvas(), row, column);
        Bitmap filled(w, h);
        filled.GetCanvas().Draw(0, 0, outline);
        ASSERT_EQ(filled.Pixel(w / 2, h / 2), clBlack) << "the centre lies on the outline";
        filled.GetCanvas().BrushColor = clWhite;
        filled.GetCanvas().FloodFill(w / 2, h / 2, clWhite, FillStyle::fsBorder);

        // The fill reaches the bitmap's edge only where the piece is flat.
        int fill = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (outline.Pixel(x, y) != clBlack || filled.Pixel(x, y) != clWhite) continue;
                ++fill;
                const bool leaks = (x == 0 && t.left) || (y == 0 && t.top) ||
                                   (x == w - 1 && t.right) || (y == h - 1 && t.bottom);
                ASSERT_FALSE(leaks) << x << "," << y;
            }
        }
        // The middle of the cell, clear of every knob, is wholly inside.
        const int reach = 5 * t.level;
        const int nomL = column * g.Layout().CellSize - g.Layout().TabSize - b.left;
        const int nomT = row * g.Layout().CellSize - g.Layout().TabSize - b.top;
        const int x0 = t.left ? nomL + reach : 1;
        const int x1 = t.right ? nomL + g.Layout().CellSize - reach : w - 2;
        const int y0 = t.top ? nomT + reach : 1;
        const int y1 = t.bottom ? nomT + g.Layout().CellSize - reach : h - 2;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) ASSERT_EQ(filled.Pixel(x, y), clWhite) << x << "," << y;
        }
        EXPECT_GT(fill, (x1 - x0 + 1) * (y1 - y0 + 1) - 1);
    }
}

// A picture of one colour, so that every other colour in BoardPicture is a cut line.
std::unique_ptr<Bitmap> PlainPicture(int w, int h, TColor colour) {
    auto b = std::make_unique<Bitmap>(w, h);
    std::fill(b->Bits(), b->Bits() + std::size_t(w) * std::size_t(h), ColourToPixel(colour));
    return b;
}

TEST(DrawCutGrid, DrawsFrameAndInnerCutsInTheChosenShade) {
    constexpr TColor kPicture = 0x203040;
    GameFixture f;
    f.LayOut(PlainPicture(300, 300, kPicture));  // 6 x 6 pieces of 75, picture 410 x 410
    Game& g = f.game;
    ASSERT_EQ(g.Layout().Columns, 6);
    const int w = g.Pictures().BoardPicture->Width();
    const int h = g.Pictures().BoardPicture->Height();

    g.Options().Form2.CutShade = 1;
    Internals(g).DrawCutGrid(true);
    EXPECT_EQ(g.Pictures().CutColour, clSilver);
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(g.Pictures().BoardPicture->Pixel(x, 0), clSilver);
        ASSERT_EQ(g.Pictures().BoardPicture->Pixel(x, h - 1), clSilver);
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(g.Pictures().BoardPicture->Pixel(0, y), clSilver);
        ASSERT_EQ(g.Pictures().BoardPicture->Pixel(w - 1, y), clSilver);
    }
    // Every inner side begins at its nominal corner; the middle of each cell is untouched.
    for (int r = 1; r < g.Layout().Rows; ++r) {
        for (int c = 1; c < g.Layout().Columns; ++c) {
            const int x = c * g.Layout().CellSize - g.Layout().TabSize;
            const int y = r * g.Layout().CellSize - g.Layout().TabSize;
            EXPECT_EQ(g.Pictures().BoardPicture->Pixel(x, y), clSilver) << r << "," << c;
            EXPECT_EQ(g.Pictures().BoardPicture->Pixel(x - g.Layout().CellSize / 2,
                                                       y - g.Layout().CellSize / 2),
                      kPicture);
        }
    }
    Bitmap silver(w, h);
    int cutPixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TColor p = g.Pictures().BoardPicture->Pixel(x, y);
            ASSERT_TRUE(p == kPicture || p == clSilver) << x << "," << y;
            if (p == clSilver) {
                silver.SetPixel(x, y, clWhite);
                ++cutPixels;
            }
            ASSERT_EQ(g.Table().Board->Pixel(g.Layout().PictureLeft + x, g.Layout().PictureTop + y),
                      p);
        }
    }
    EXPECT_GT(cutPixels, 2 * (w + h) + 30 * g.Layout().CellSize);  // frame and 60 inner curves

    // Back to dark grey: the same lines over a fresh copy of the picture.
    g.Options().Form2.CutShade = 0;
    Internals(g).DrawCutGrid(false);
    EXPECT_EQ(g.Pictures().CutColour, clGray);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TColor expected = silver.Pixel(x, y) == clWhite ? clGray : kPicture;
            ASSERT_EQ(g.Pictures().BoardPicture->Pixel(x, y), expected) << x << "," << y;
        }
    }
    // Not shown: the board shows the plain background, without the picture.
    EXPECT_EQ(g.Table().Board->Pixel(g.Layout().PictureLeft + 40, g.Layout().PictureTop + 40),
              f.window.buttonFace);

    // No item selected keeps the colour.
    g.Options().Form2.CutShade = -1;
    Internals(g).DrawCutGrid(false);
    EXPECT_EQ(g.Pictures().CutColour, clGray);
}

}  // namespace
}  // namespace morcel
