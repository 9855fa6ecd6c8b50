// The view drawn from the pieces' detail: a copy of it at full detail, a reduction below, the
// engine's own pixels when the detail holds no more, and a partial redraw equal to a whole one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resample.h"
#include "sprites/Detail.h"
#include "sprites/Pool.h"
#include "sprites/Toon.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

using test::Scene;

// A picture pixel that is never black and differs from its neighbours.
std::uint32_t PicturePixel(int x, int y) {
    return (0x010101u + std::uint32_t((x * 37) & 0xFF) * 0x10000u +
            std::uint32_t((y * 53) & 0xFF) * 0x100u + std::uint32_t((x * y + 11) & 0xFF)) &
           0xFFFFFFu;
}

// A scene whose pieces lie side by side on a picture, and their detail at `scale`: a patterned
// picture, and each piece's shape its coarse mask at that scale.
struct DetailScene {
    Scene scene;
    TPool* pool = nullptr;
    DetailSet detail;

    DetailScene(double scale, int pieceCount, int w = 96, int h = 64) : scene(w, h) {
        pool = scene.album->NewPool(pieceCount);
        detail.Scale = scale;
        detail.Shapes.resize(std::size_t(pieceCount) + 1);
        const int pictureW = 22 * pieceCount + 2;
        const int pictureH = 16;
        auto picture = std::make_unique<Bitmap>(int(std::lround(pictureW * scale)),
                                                int(std::lround(pictureH * scale)));
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) picture->Row(y)[x] = PicturePixel(x, y);
        detail.Levels.push_back(std::move(picture));
        detail.MakeLevels();
        for (int n = 1; n <= pieceCount; ++n) {
            const int pw = 10 + 2 * n;
            const int ph = 12;
            pool->AddSprite(n, scene.AddPiece(pw, ph));
            pool->SetPosition(n, 6 + 11 * n, 5 + 7 * n);
            DetailShape& shape = detail.Shapes[std::size_t(n)];
            shape.stripLeft = 22 * (n - 1) + 1;
            shape.stripTop = 2;
            shape.frameWidth = pw;
            shape.frameHeight = ph;
            shape.left = int(std::floor(shape.stripLeft * scale));
            shape.top = int(std::floor(shape.stripTop * scale));
            shape.width = int(std::floor((shape.stripLeft + pw) * scale)) - shape.left + 1;
            shape.height = int(std::floor((shape.stripTop + ph) * scale)) - shape.top + 1;
            shape.cells.assign(std::size_t(shape.width) * std::size_t(shape.height), kDetailClear);
            const Bitmap& piece = *scene.pieces[std::size_t(n)];
            for (int cy = 0; cy < shape.height; ++cy) {
                for (int cx = 0; cx < shape.width; ++cx) {
                    const int px =
                        int(std::floor((shape.left + cx + 0.5) / scale)) - shape.stripLeft;
                    const int py = int(std::floor((shape.top + cy + 0.5) / scale)) - shape.stripTop;
                    if (px < 0 || py < 0 || px >= pw || py >= ph || piece.Row(py)[px] == 0)
                        continue;
                    shape.cells[std::size_t(cy) * std::size_t(shape.width) + std::size_t(cx)] =
                        kDetailInside;
                }
            }
        }
        scene.album->DrawBackground(scene.board.Bounds());
        pool->Update();
    }

    Rect Dest(double zoom) const {
        return {0, 0, int(std::lround(scene.board.Width() * zoom)),
                int(std::lround(scene.board.Height() * zoom))};
    }
    std::unique_ptr<Bitmap> View(double zoom, DetailComposer& composer) {
        const Rect dest = Dest(zoom);
        auto view = std::make_unique<Bitmap>(dest.Width(), dest.Height());
        composer.Compose(*view, dest, view->Bounds(), scene.board, *scene.album, *pool, detail);
        return view;
    }
};

int DifferingPixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differ += a.Row(y)[x] != b.Row(y)[x];
    return differ;
}

// The topmost sprite holding table point (x, y), or null.
const TSprite* TopmostAt(const TPool& pool, double x, double y) {
    const TSprite* found = nullptr;
    for (const TSprite* s = pool.First; s; s = s->Next) {
        const int fx = int(std::floor(x)) - s->Left;
        const int fy = int(std::floor(y)) - s->Top;
        if (fx < 0 || fy < 0 || fx >= s->Strip->FrameWidth || fy >= s->Strip->FrameHeight) continue;
        if ((s->Strip->Masks.front()->Row(fy)[fx] & 0xFFFFFF) == 0) found = s;
    }
    return found;
}

// At the detail's own scale each view pixel of a piece is one pixel of the detailed picture:
// the piece's pixels copied, whatever lies where on the table.
TEST(Detail, AtFullDetailTheViewCopiesThePiecesPixels) {
    DetailScene d(2.0, 3);
    DetailComposer composer;
    const std::unique_ptr<Bitmap> shown = d.View(2.0, composer);
    const Bitmap& view = *shown;
    const Bitmap& picture = *d.detail.Levels.front();
    int checked = 0;
    for (int vy = 0; vy < view.Height(); ++vy) {
        for (int vx = 0; vx < view.Width(); ++vx) {
            const TSprite* s = TopmostAt(*d.pool, (vx + 0.5) / 2, (vy + 0.5) / 2);
            if (!s) continue;
            const DetailShape& shape = d.detail.Shapes[std::size_t(s->Index)];
            const int dx = 2 * (shape.stripLeft - s->Left) + vx;
            const int dy = 2 * (shape.stripTop - s->Top) + vy;
            const std::uint8_t cell =
                shape.cells[std::size_t(dy - shape.top) * std::size_t(shape.width) +
                            std::size_t(dx - shape.left)];
            if (cell != kDetailInside) continue;
            ASSERT_EQ(view.Row(vy)[vx], picture.Row(dy)[dx]) << vx << ", " << vy;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
}

// A detail that holds no more than the table, each piece's shape its own mask: at any zoom
// above 1 the view is the table's pixels repeated, turned pieces and stacking order included.
TEST(Detail, AtTheTablesScaleTheViewIsTheEnginesOwn) {
    DetailScene d(1.0, 4);
    // The picture holds each piece's own pixels where its strip lies on it.
    Bitmap& picture = *d.detail.Levels.front();
    for (int n = 1; n <= 4; ++n) {
        const DetailShape& shape = d.detail.Shapes[std::size_t(n)];
        const Bitmap& piece = *d.scene.pieces[std::size_t(n)];
        for (int y = 0; y < piece.Height(); ++y)
            for (int x = 0; x < piece.Width(); ++x)
                picture.Row(shape.stripTop + y)[shape.stripLeft + x] = piece.Row(y)[x];
    }
    d.pool->SetPosition(2, 20, 12);  // over piece 1
    for (int n = 1; n <= 4; ++n) d.pool->SetRotation(n, n % 4);
    d.pool->Update();
    DetailComposer composer;
    for (const double zoom : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(zoom);
        const std::unique_ptr<Bitmap> shown = d.View(zoom, composer);
        const Bitmap& view = *shown;
        Bitmap expected(view.Width(), view.Height());
        PixelStretchPart(expected, d.Dest(zoom), d.scene.album->Work(), d.scene.board.Bounds());
        EXPECT_EQ(DifferingPixels(view, expected), 0);
    }
}

// A highlighted piece's ring, painted into its table frame in a mark colour, shows over its
// detail; the rest of the piece keeps the detail.
TEST(Detail, AHighlightedRingShowsOverTheDetail) {
    DetailScene d(2.0, 1);
    const std::uint32_t ring = 0x0078FF;
    d.detail.MarkColours = {RGB(0, 120, 255)};
    ASSERT_EQ(ColourToPixel(d.detail.MarkColours[0]), ring);
    TSprite& s = *d.pool->Sprite(1);
    Bitmap& frame = *s.Strip->Frames.front();
    for (int x = 0; x < frame.Width(); ++x)
        if (frame.Row(6)[x] != 0) frame.Row(6)[x] = ring;
    d.pool->MoveSprite(1);
    DetailComposer composer;
    const std::unique_ptr<Bitmap> view = d.View(2.0, composer);
    const int x = 2 * (s.Left + frame.Width() / 2);
    EXPECT_EQ(view->Row(2 * (s.Top + 6))[x], ring);
    EXPECT_EQ(view->Row(2 * (s.Top + 6) + 1)[x + 1], ring);
    EXPECT_NE(view->Row(2 * (s.Top + 8))[x], ring);
}

// The picture's frame keeps its line as many view pixels wide as it has table pixels: zoomed
// in, the rest of the table's line shows the frame's inside.
TEST(Detail, TheFramesLineStaysThin) {
    DetailScene d(4.0, 1);
    Bitmap& background = d.scene.album->Background();
    const Rect outer{40, 30, 90, 60};
    Canvas& canvas = background.GetCanvas();
    canvas.BrushColor = clRed;
    canvas.FillRect(outer);
    canvas.BrushColor = clSilver;
    canvas.FillRect({outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2});
    d.scene.album->DrawBackground(d.scene.board.Bounds());
    d.pool->Update();
    d.detail.Frame = {outer, 2, clRed, clSilver};
    DetailComposer composer;
    const std::unique_ptr<Bitmap> view = d.View(4.0, composer);
    const int y = 4 * 45;
    const int left = 4 * outer.left;
    for (int x = left; x < left + 2; ++x) EXPECT_EQ(view->Row(y)[x], ColourToPixel(clRed)) << x;
    for (int x = left + 2; x < left + 8; ++x)
        EXPECT_EQ(view->Row(y)[x], ColourToPixel(clSilver)) << x;
    EXPECT_EQ(view->Row(4 * outer.top)[4 * 60], ColourToPixel(clRed));
    EXPECT_EQ(view->Row(4 * outer.top + 5)[4 * 60], ColourToPixel(clSilver));
}

// Below the detail's scale a reduced copy serves, each of its pixels the average of four of the
// one above; the level is the smallest that still has a pixel for every view pixel.
TEST(Detail, ReducedCopiesHalveAndServeTheZoomsBelow) {
    DetailScene d(5.0, 1);
    ASSERT_EQ(d.detail.Levels.size(), 3u);  // 5, 2.5, 1.25 pixels a table pixel
    const Bitmap& top = *d.detail.Levels[0];
    const Bitmap& half = *d.detail.Levels[1];
    EXPECT_EQ(half.Width(), (top.Width() + 1) / 2);
    for (const Point p : {Point{0, 0}, Point{7, 3}, Point{20, 11}}) {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const std::uint32_t v = top.Row(2 * p.y + dy)[2 * p.x + dx];
                sum[0] += int(v >> 16) & 0xFF;
                sum[1] += int(v >> 8) & 0xFF;
                sum[2] += int(v) & 0xFF;
            }
        const std::uint32_t mean = std::uint32_t((sum[0] + 2) / 4) << 16 |
                                   std::uint32_t((sum[1] + 2) / 4) << 8 |
                                   std::uint32_t((sum[2] + 2) / 4);
        EXPECT_EQ(half.Row(p.y)[p.x], mean);
    }
    const struct {
        double zoom;
        int level;
    } cases[] = {{5.0, 0}, {4.0, 0}, {2.5, 1}, {2.0, 1}, {1.25, 2}, {1.1, 2}, {8.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(d.detail.LevelFor(c.zoom), c.level) << c.zoom;
}

// After a drag step, redrawing only the view pixels of the damaged table rectangles gives the
// view a whole redraw gives, at the detail's scale and at each reduced copy's; what the board
// shows above the pieces (a rubber band) shows through.
TEST(Detail, APartialRedrawEqualsAWholeOneAtEveryLevel) {
    for (const double zoom : {3.0, 2.2, 1.4, 1.05}) {
        SCOPED_TRACE(zoom);
        DetailScene d(3.0, 5);
        d.pool->SetRotation(3, 1);
        d.pool->Update();
        DetailComposer composer;
        const std::unique_ptr<Bitmap> shown = d.View(zoom, composer);
        Bitmap& view = *shown;
        const Rect dest = d.Dest(zoom);
        for (const Point to : {Point{30, 20}, Point{33, 24}, Point{60, 9}}) {
            d.scene.damage.clear();
            d.pool->SetPosition(2, to.x, to.y);
            d.pool->MoveSprite(2);
            ASSERT_FALSE(d.scene.damage.empty());
            for (const Rect& r : d.scene.damage) {
                const Rect clip = StretchedArea(dest, d.scene.board.Width(), d.scene.board.Height(),
                                                r, view.Bounds());
                composer.Compose(view, dest, clip, d.scene.board, *d.scene.album, *d.pool,
                                 d.detail);
            }
            DetailComposer fresh;
            EXPECT_EQ(DifferingPixels(view, *d.View(zoom, fresh)), 0);
        }
        // A band drawn on the board alone.
        Canvas& board = d.scene.board.GetCanvas();
        board.PenColor = clRed;
        board.MoveTo(2, 30);
        board.LineTo(90, 30);
        const std::unique_ptr<Bitmap> banded = d.View(zoom, composer);
        // The view pixel whose centre lies on table pixel (50, 30).
        const auto viewOf = [](int table, int tableSide, int viewSide) {
            int v = 0;
            while (int(std::floor((v + 0.5) * tableSide / viewSide)) < table) ++v;
            return v;
        };
        const int x = viewOf(50, d.scene.board.Width(), dest.Width());
        const int y = viewOf(30, d.scene.board.Height(), dest.Height());
        EXPECT_EQ(banded->Row(y)[x], ColourToPixel(clRed));
    }
}

}  // namespace
}  // namespace morcel
