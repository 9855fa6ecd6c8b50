// Picking: the sprite whose own pixels lie under a point or within the margin of it, topmost
// first, against a slow reference that reads every mask whole.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

using test::Scene;

// A w x h frame opaque inside the ellipse that touches its four sides, black elsewhere, so
// that its corners are wide and transparent.
std::unique_ptr<Bitmap> Disc(int w, int h, std::uint32_t colour) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
            const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            b->Row(y)[x] = dx * dx + dy * dy <= 1.0 ? colour + std::uint32_t(x + y) : 0u;
        }
    }
    return b;
}

// A w x h right triangle with its right angle at the bottom left: a quarter turn shows.
std::unique_ptr<Bitmap> Wedge(int w, int h, std::uint32_t colour) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) b->Row(y)[x] = x * h <= y * w ? colour : 0u;
    }
    return b;
}

// The reference: every sprite from the top down, every pixel of its mask.
int ReferenceAt(const TPool& pool, Point p, int inset, std::optional<int> skipTag) {
    const std::int64_t i = inset;
    for (const TSprite* s = pool.Last; s; s = s->Prev) {
        if (!s->Strip || (skipTag && s->Tag == *skipTag) || s->Strip->Masks.empty()) continue;
        const Bitmap& mask = *s->Strip->Masks.front();
        const std::int64_t left = s->Left, top = s->Top;
        const std::int64_t right = left + s->Strip->FrameWidth;
        const std::int64_t bottom = top + s->Strip->FrameHeight;
        // A pixel's grown square lies inside the grown frame: only the frame's test is quick.
        if (!(left + i < p.x && p.x + i < right && top + i < p.y && p.y + i < bottom)) continue;
        for (int y = 0; y < mask.Height() && y < s->Strip->FrameHeight; ++y) {
            for (int x = 0; x < mask.Width() && x < s->Strip->FrameWidth; ++x) {
                if (mask.Row(y)[x] == 0xFFFFFFu) continue;
                const std::int64_t qx = left + x, qy = top + y;
                const bool hit =
                    inset < 0 ? qx + i < p.x && p.x + i < qx + 1 && qy + i < p.y && p.y + i < qy + 1
                              : qx == p.x && qy == p.y;
                if (hit) return s->Index;
            }
        }
    }
    return -1;
}

void ExpectSameAsReference(const TPool& pool, const Rect& area, int step) {
    for (int inset : {3, 0, -1, -4, -8}) {
        for (int y = area.top; y < area.bottom; y += step) {
            for (int x = area.left; x < area.right; x += step) {
                ASSERT_EQ(pool.SpriteAt({x, y}, inset), ReferenceAt(pool, {x, y}, inset, {}))
                    << x << "," << y << " inset " << inset;
                ASSERT_EQ(pool.SpriteAt({x, y}, inset, 1), ReferenceAt(pool, {x, y}, inset, 1))
                    << x << "," << y << " inset " << inset << ", skipping tag 1";
            }
        }
    }
}

// Discs A (bottom) and B (top, overlapping A's right half), a wedge C apart, and a plain
// rectangle D partly off the album's left edge.
struct PickScene {
    Scene scene{120, 90};
    std::vector<std::unique_ptr<Bitmap>> sources;
    TPool* pool = nullptr;

    PickScene() {
        pool = scene.album->NewPool(4);
        Add(1, *Disc(30, 30, 0x402000u), 10, 10);   // A
        Add(2, *Disc(30, 30, 0x004020u), 30, 10);   // B
        Add(3, *Wedge(40, 20, 0x204060u), 60, 50);  // C
        Add(4, *Disc(30, 30, 0x606060u), -12, 50);  // D, cut by the album's edge
        for (int n = 1; n <= 4; ++n) pool->BringToTop(n, 0);
        scene.album->DrawBackground(scene.board.Bounds());
        pool->Update();
    }
    void Add(int n, const Bitmap& source, int x, int y) {
        const std::string name = "S" + std::to_string(n);
        scene.album->AddStrip(name, source, 1, 1, 1, source.Width(), source.Height(), 0, clBlack);
        ASSERT_TRUE(pool->AddSprite(n, name));
        pool->SetPosition(n, x, y);
    }
};

TEST(SpriteAt, PicksTheShapeUnderThePointOrWithinTheMargin) {
    PickScene p;
    TPool& pool = *p.pool;
    struct Case {
        const char* what;
        int x, y, inset, expected;
    };
    const Case cases[] = {
        {"B's transparent corner over A's face", 32, 12, 0, 1},
        {"the same with the margin: B's face is near", 32, 12, -8, 2},
        {"B's face over A's", 38, 25, 0, 2},
        {"A's face where B's rectangle does not reach", 15, 25, 0, 1},
        {"beside A's leftmost pixel, within the margin", 3, 25, -8, 1},
        {"beside A's leftmost pixel, beyond the margin", 2, 25, -8, -1},
        {"beside A's leftmost pixel, without a margin", 9, 25, 0, -1},
        {"A's empty corner, the shape beyond a margin of 3", 10, 10, -3, -1},
        {"A's empty corner, the shape within a margin of 8", 10, 10, -8, 1},
        {"the wedge's empty upper right", 98, 51, 0, -1},
        {"the wedge's face", 62, 68, 0, 3},
        {"the board far from every shape", 100, 10, -8, -1},
        {"D's face off the album", -5, 65, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pool.SpriteAt({c.x, c.y}, c.inset), c.expected) << c.what;
        EXPECT_EQ(ReferenceAt(pool, {c.x, c.y}, c.inset, {}), c.expected) << c.what;
    }
    ExpectSameAsReference(pool, {-20, -10, 130, 100}, 1);

    // A quarter turn clockwise puts the wedge's right angle at the top left: (75, 65) was on
    // its face and is now on its empty side.
    EXPECT_EQ(pool.SpriteAt({75, 65}, 0), 3);
    pool.SetRotation(3, 1);
    pool.MoveSprite(3);
    EXPECT_EQ(pool.SpriteAt({75, 65}, 0), -1);
    EXPECT_EQ(pool.SpriteAt({62, 80}, 0), 3);
    // Placed pieces (tag 1) let a press through to what lies under them.
    pool.SetTag(2, 1);
    EXPECT_EQ(pool.SpriteAt({38, 25}, 0, 1), 1);
    ExpectSameAsReference(pool, {-20, -10, 130, 100}, 1);
}

// Many sprites, turned, re-stacked, moved off the album and back, some losing their strip:
// the grid that finds them agrees with a walk of the whole stack.
TEST(SpriteAt, ManySpritesAgreeWithTheReference) {
    Scene scene(160, 120);
    constexpr int kCount = 150;
    TPool* pool = scene.album->NewPool(kCount);
    InitTables(77u);
    for (int n = 1; n <= kCount; ++n) {
        ASSERT_TRUE(pool->AddSprite(n, scene.AddPiece(8 + n % 5 * 4, 6 + n % 7 * 3)));
        pool->SetPosition(n, RandomInt(-20, 170), RandomInt(-20, 130));
        pool->SetLayer(n, RandomInt(0, 9));
        pool->SetTag(n, n % 3 == 0 ? 1 : 0);
    }
    pool->Update();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 40; ++k) {
            const int n = RandomInt(1, kCount);
            switch (k % 4) {
                case 0:
                    pool->SetRotation(n, RandomInt(0, 3));
                    break;
                case 1:
                    pool->BringToTop(n, RandomInt(0, 12));
                    break;
                case 2:
                    pool->SetLayer(n, RandomInt(-3, 12));
                    break;
                default:
                    pool->SetPosition(n, RandomInt(-40, 190), RandomInt(-40, 150));
                    break;
            }
            pool->MoveSprite(n);
        }
        pool->SetStrip(round + 1, "none");
        ExpectSameAsReference(*pool, {-30, -30, 190, 150}, 2);
    }
    // A larger album: every sprite is filed again over the new area.
    scene.album->Resize(400, 300);
    pool->SetPosition(5, 300, 250);
    pool->MoveSprite(5);
    ExpectSameAsReference(*pool, {-30, -30, 330, 290}, 3);
}

}  // namespace
}  // namespace morcel
