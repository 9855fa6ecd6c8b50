// The pieces' detail: every piece's shape at the detail's scale lies where its strip's own
// pixels lie, at the four sizes' units and at a chosen count's finer ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/PieceDetail.h"
#include "game/tests/GameFixture.h"
#include "sprites/Toon.h"

namespace morcel {
namespace {

TEST(PieceDetail, EachShapeCoversItsStripsOwnPixels) {
    struct Case {
        const char* what;
        int pieceSize, count;
        double scale;
    };
    const Case cases[] = {
        {"Difficile", 0, 0, 2.5},
        {"Facile", 3, 0, 1.7},
        {"a chosen count at one pixel a unit", kChosenCountItem, 1000, 3.28},
        {"ten thousand pieces", kChosenCountItem, 10000, 3.28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture f(1920, 1080, 1920);
        f.game.Options().Form2.ChosenCount = c.count;
        f.Deal(2000, 1500, c.pieceSize);
        const BoardLayout& l = f.game.Layout();
        auto photo = std::make_unique<Bitmap>(int(std::lround(l.PictureRect.Width() * c.scale)),
                                              int(std::lround(l.PictureRect.Height() * c.scale)));
        const std::unique_ptr<DetailSet> detail =
            PieceDetail::CutFrom(l, f.game.Table().Pieces, std::move(photo), c.scale, clGray);
        ASSERT_EQ(detail->Shapes.size(), std::size_t(l.PieceCount) + 1);
        for (int n = 1; n <= l.PieceCount; ++n) {
            const DetailShape& shape = detail->Shapes[std::size_t(n)];
            ASSERT_FALSE(shape.cells.empty()) << n;
            const TToon& strip = *f.game.Table().Album->FindStrip("P" + std::to_string(n));
            const Bitmap& mask = *strip.Masks.front();
            // Each shape cell on the table pixel that holds its centre: inside cells on the
            // strip's opaque pixels, and most opaque pixels under some cell of the shape.
            int inside = 0, onOpaque = 0;
            for (int cy = 0; cy < shape.height; ++cy) {
                for (int cx = 0; cx < shape.width; ++cx) {
                    const std::uint8_t cell =
                        shape.cells[std::size_t(cy) * std::size_t(shape.width) + std::size_t(cx)];
                    if (cell != kDetailInside) continue;
                    const int px =
                        int(std::floor((shape.left + cx + 0.5) / c.scale)) - shape.stripLeft;
                    const int py =
                        int(std::floor((shape.top + cy + 0.5) / c.scale)) - shape.stripTop;
                    ++inside;
                    onOpaque += (mask.Pixel(px, py) & 0xFFFFFF) == 0;
                }
            }
            ASSERT_GT(inside, 0) << n;
            EXPECT_GE(onOpaque, inside * 97 / 100) << n;
            int opaque = 0;
            for (int y = 0; y < mask.Height(); ++y)
                for (int x = 0; x < mask.Width(); ++x) opaque += (mask.Pixel(x, y) & 0xFFFFFF) == 0;
            // The shape's inside is about the strip's opaque area at the scale, less half a
            // table pixel along its outline (the shape runs through the outline's middle) and
            // its own outline, a pixel wide.
            const double area = opaque * c.scale * c.scale;
            EXPECT_GT(inside, area * 0.6) << n;
            EXPECT_LT(inside, area * 1.05) << n;
        }
    }
}

}  // namespace
}  // namespace morcel
