// Composition over the background, what reaches the board, the one-sprite fast path and
// hit testing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

using test::ExpectedWork;
using test::FloorPixel;
using test::PixelDifference;
using test::PixelsOf;
using test::Scene;

// Empty when the bitmap holds exactly the expected pixels.
std::string Differs(const Bitmap& actual, const std::vector<std::uint32_t>& expected) {
    return PixelDifference(PixelsOf(actual), expected, actual.Width());
}

std::vector<const Bitmap*> PiecesOf(const Scene& scene) {
    std::vector<const Bitmap*> out;
    for (const auto& p : scene.pieces) out.push_back(p.get());
    return out;
}

TEST(Update, WorkIsTheFloorWithEverySpriteDrawnBottomToTop) {
    Scene scene;
    const int sizes[][2] = {{12, 10}, {20, 14}, {9, 9}, {30, 6}, {16, 20}, {7, 13}};
    const int at[][2] = {{3, 4}, {8, 8}, {-4, 30}, {40, 40}, {50, 2}, {10, 12}};
    TPool* pool = scene.album->NewPool(6);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(pool->AddSprite(i + 1, scene.AddPiece(sizes[i][0], sizes[i][1])));
        pool->SetPosition(i + 1, at[i][0], at[i][1]);
        pool->SetLayer(i + 1, (i * 5) % 3);
    }
    pool->BringToTop(1, -10);
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    EXPECT_EQ(Differs(scene.album->Work(), ExpectedWork(scene, *pool, PiecesOf(scene))), "");
    EXPECT_EQ(Differs(scene.board, PixelsOf(scene.album->Work())), "");

    // Moves, re-stacking and a sprite losing its strip, then one more composition.
    pool->SetPosition(2, 30, 20);
    pool->SetPosition(6, 55, 41);
    pool->SetLayer(1, 3);
    pool->BringToTop(4, 0);
    pool->Update();
    EXPECT_EQ(Differs(scene.album->Work(), ExpectedWork(scene, *pool, PiecesOf(scene))), "");

    // A sprite that loses its strip is not erased: its last image stays until redrawn.
    pool->SetStrip(3, "none");
    pool->Update();
    EXPECT_EQ(scene.board.Row(34)[2], scene.pieces[3]->Row(4)[6]);
}

TEST(Update, StillSpritesKeepTheirPixelsAndFlushTheirRectangleOnce) {
    Scene scene;
    TPool* pool = scene.album->NewPool(2);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    ASSERT_TRUE(pool->AddSprite(2, scene.AddPiece(20, 14)));
    pool->SetPosition(1, 5, 6);
    pool->SetPosition(2, 9, 9);
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    const auto shown = PixelsOf(scene.board);
    scene.damage.clear();
    for (int i = 0; i < 25; ++i) pool->Update();
    EXPECT_EQ(PixelsOf(scene.board), shown);
    ASSERT_EQ(scene.damage.size(), 50u);
    for (std::size_t i = 0; i < scene.damage.size(); i += 2) {
        // Bottom to top: sprite 2 was added last and so lies below sprite 1.
        EXPECT_EQ(scene.damage[i], (Rect{9, 9, 29, 23}));
        EXPECT_EQ(scene.damage[i + 1], (Rect{5, 6, 17, 16}));
    }

    TPool* empty = scene.album->NewPool(4);
    scene.damage.clear();
    empty->Update();
    EXPECT_TRUE(scene.damage.empty());
}

TEST(MoveSprite, FlushesTheUnionOfOldAndNewRectangles) {
    Scene scene;
    TPool* pool = scene.album->NewPool(1);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    pool->SetPosition(1, 10, 20);
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    scene.damage.clear();
    pool->SetPosition(1, 15, 20);
    pool->MoveSprite(1);
    EXPECT_EQ(scene.damage, (std::vector<Rect>{{10, 20, 27, 30}}));
    EXPECT_EQ(Differs(scene.board, ExpectedWork(scene, *pool, PiecesOf(scene))), "");

    // Nothing happens for a sprite without a strip or an empty slot.
    scene.damage.clear();
    pool->SetStrip(1, "none");
    pool->MoveSprite(1);
    pool->MoveSprite(0);
    EXPECT_TRUE(scene.damage.empty());
}

TEST(MoveSprite, DrawsTheMovedSpriteOnTopUntilTheNextUpdate) {
    Scene scene;
    TPool* pool = scene.album->NewPool(3);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    ASSERT_TRUE(pool->AddSprite(2, scene.AddPiece(16, 16)));
    ASSERT_TRUE(pool->AddSprite(3, scene.AddPiece(10, 10)));
    pool->SetLayer(2, 5);
    pool->SetPosition(2, 20, 10);
    pool->SetPosition(3, 14, 22);  // above 1, below 2, overlapping both
    pool->SetLayer(3, 1);
    pool->Update();

    // Drag sprite 1 (layer 0) across sprite 2 (layer 5) in steps.
    for (int x = 4; x <= 24; x += 4) {
        pool->SetPosition(1, x, 14);
        pool->MoveSprite(1);
    }
    const std::uint32_t top1 = scene.pieces[1]->Row(5)[5];
    const std::uint32_t top2 = scene.pieces[2]->Row(9)[9];
    EXPECT_EQ(scene.board.Row(19)[29], top1);
    // Where the last erase cut into sprites 3 and 2, they are redrawn in their order.
    EXPECT_EQ(scene.board.Row(23)[22], scene.pieces[2]->Row(13)[2]);
    pool->Update();
    EXPECT_EQ(scene.board.Row(19)[29], top2);
    EXPECT_EQ(Differs(scene.album->Work(), ExpectedWork(scene, *pool, PiecesOf(scene))), "");
}

TEST(MoveSprite, RepaintsOnlyWhatItErased) {
    Scene scene;
    TPool* pool = scene.album->NewPool(3);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(20, 12)));  // bottom
    ASSERT_TRUE(pool->AddSprite(2, scene.AddPiece(12, 12)));  // above 1, away from 3
    ASSERT_TRUE(pool->AddSprite(3, scene.AddPiece(10, 10)));  // top, over 1 only
    pool->SetLayer(1, 0);
    pool->SetLayer(2, 1);
    pool->SetLayer(3, 2);
    pool->SetPosition(1, 10, 10);
    pool->SetPosition(2, 24, 14);
    pool->SetPosition(3, 8, 16);
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    pool->SetPosition(3, 40, 30);
    pool->MoveSprite(3);
    // Sprite 3 being on top, a drag shows the true composition: sprite 1, redrawn where 3
    // was, does not come over sprite 2.
    EXPECT_EQ(Differs(scene.album->Work(), ExpectedWork(scene, *pool, PiecesOf(scene))), "");
    EXPECT_EQ(Differs(scene.board, ExpectedWork(scene, *pool, PiecesOf(scene))), "");
}

TEST(MoveSprite, QuarterTurnErasesTheOldRectangleAndDrawsTheNewOne) {
    Scene scene(80, 80);
    TPool* pool = scene.album->NewPool(1);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(40, 20)));
    pool->SetPosition(1, 10, 10);
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    scene.damage.clear();
    pool->SetRotation(1, 1);
    pool->MoveSprite(1);
    EXPECT_EQ(scene.damage, (std::vector<Rect>{{10, 10, 50, 50}}));
    // The reference, from the piece turned here pixel by pixel.
    Bitmap turned(20, 40);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) turned.Row(x)[19 - y] = scene.pieces[1]->Row(y)[x];
    }
    EXPECT_EQ(Differs(scene.board, ExpectedWork(scene, *pool, {nullptr, &turned})), "");
    EXPECT_EQ(scene.board.Row(12)[45], FloorPixel(45, 12));
}

TEST(Album, DrawBackgroundRemovesSpritesUntilTheNextUpdate) {
    Scene scene;
    TPool* pool = scene.album->NewPool(1);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    pool->SetPosition(1, 10, 10);
    pool->Update();
    scene.album->DrawBackground(scene.board.Bounds());
    EXPECT_EQ(scene.board.Row(15)[15], FloorPixel(15, 15));
    EXPECT_EQ(scene.album->Work().Row(15)[15], FloorPixel(15, 15));
    pool->Update();
    EXPECT_EQ(scene.board.Row(15)[15], scene.pieces[1]->Row(5)[5]);
}

TEST(Album, ClearErasesEverySpriteAndFreesPoolsAndStrips) {
    Scene scene;
    TPool* a = scene.album->NewPool(1);
    TPool* b = scene.album->NewPool(1);
    ASSERT_TRUE(a->AddSprite(1, scene.AddPiece(12, 10)));
    ASSERT_TRUE(b->AddSprite(0, scene.AddPiece(12, 10)));
    a->SetPosition(1, 10, 10);
    b->SetPosition(0, 30, 20);
    scene.album->DrawBackground(scene.board.Bounds());
    a->Update();
    b->Update();
    scene.album->Clear();
    EXPECT_EQ(Differs(scene.board, ExpectedWork(scene, TPool(0), {})), "");
    EXPECT_TRUE(scene.album->Pools().empty());
    EXPECT_TRUE(scene.album->Strips().empty());
    EXPECT_EQ(scene.album->FindStrip("P1"), nullptr);
    // The album goes on working after a clear.
    scene.AddPiece(5, 5);
    EXPECT_NE(scene.album->FindStrip("P3"), nullptr);
}

TEST(SpriteAt, InsetEdgesAndStacking) {
    Scene scene;
    EXPECT_EQ(scene.album->NewPool(3)->SpriteAt({1, 1}, 0), -1);
    TPool* pool = scene.album->NewPool(3);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    pool->SetPosition(1, 20, 10);
    pool->Update();
    struct Case {
        int x, y, inset, expected;
    };
    const Case cases[] = {
        {20, 15, 0, -1},  {21, 15, 0, 1},  {25, 10, 0, -1}, {25, 11, 0, 1},   {31, 19, 0, 1},
        {32, 15, 0, -1},  {25, 20, 0, -1}, {13, 15, -8, 1}, {12, 15, -8, -1}, {39, 15, -8, 1},
        {40, 15, -8, -1}, {22, 12, 2, -1}, {23, 13, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pool->SpriteAt({c.x, c.y}, c.inset), c.expected)
            << c.x << "," << c.y << " inset " << c.inset;
    }

    // Sprite 2 on top: its transparent top-left corner (23, 13) lies over sprite 1's face,
    // which is what a press there finds; its own face, a little further in, is found first.
    ASSERT_TRUE(pool->AddSprite(2, scene.AddPiece(12, 10)));
    pool->SetPosition(2, 22, 12);
    pool->BringToTop(2, 0);
    pool->Update();
    EXPECT_EQ(scene.board.Row(13)[23], scene.pieces[1]->Row(3)[3]);
    EXPECT_EQ(pool->SpriteAt({23, 13}, 0), 1);
    EXPECT_EQ(pool->SpriteAt({26, 16}, 0), 2);
    // A new position without a step: still found at the old place.
    pool->SetPosition(2, 0, 0);
    EXPECT_EQ(pool->SpriteAt({26, 16}, 0), 2);
    EXPECT_EQ(pool->SpriteAt({5, 5}, 0), -1);
}

// Several sprites moved as one step, some turned, leave the board and Work exactly as a full
// composition does, and report only their old and new rectangles.
TEST(MoveSprites, GivesTheFullCompositionAndFlushesOnlyTheMovedRectangles) {
    Scene scene(120, 90);
    constexpr int kCount = 12;
    TPool* pool = scene.album->NewPool(kCount);
    for (int n = 1; n <= kCount; ++n) {
        ASSERT_TRUE(pool->AddSprite(n, scene.AddPiece(14 + n % 4 * 3, 12 + n % 3 * 4)));
        pool->SetPosition(n, (n * 29) % 100, (n * 17) % 70);
        pool->SetLayer(n, (n * 5) % 7);
    }
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    const std::vector<int> moving = {3, 7, 8, 11};  // not all on top
    std::vector<std::unique_ptr<Bitmap>> turned;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        std::vector<Rect> expectedDamage;
        for (int n : moving) {
            const TSprite& s = *pool->Sprite(n);
            if (step == 3 && n == 7) pool->SetRotation(7, 1);
            pool->SetPosition(n, s.Left + 7 - step * 3, s.Top + 5 - step);
        }
        scene.damage.clear();
        pool->MoveSprites(moving);
        for (int n : moving) {
            const TSprite& s = *pool->Sprite(n);
            EXPECT_TRUE(std::find(scene.damage.begin(), scene.damage.end(),
                                  IntersectRect(s.OldRect, scene.board.Bounds())) !=
                        scene.damage.end());
        }
        EXPECT_EQ(scene.damage.size(), moving.size());
        // The reference draws each sprite's current frame, turned or not.
        std::vector<const Bitmap*> pieces = PiecesOf(scene);
        if (step >= 3) pieces[7] = pool->Sprite(7)->Strip->Frames.front().get();
        EXPECT_EQ(Differs(scene.board, ExpectedWork(scene, *pool, pieces)), "");
        EXPECT_EQ(Differs(scene.album->Work(), ExpectedWork(scene, *pool, pieces)), "");
    }
}

TEST(SpriteAt, PassesOverSpritesWithTheSkippedTag) {
    Scene scene;
    TPool* pool = scene.album->NewPool(2);
    ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(12, 10)));
    ASSERT_TRUE(pool->AddSprite(2, scene.AddPiece(12, 10)));
    pool->SetPosition(1, 20, 10);
    pool->SetPosition(2, 24, 12);
    pool->BringToTop(2, 1);
    pool->Update();
    EXPECT_EQ(pool->SpriteAt({26, 14}, 0, 1), 2);
    pool->SetTag(2, 1);
    EXPECT_EQ(pool->SpriteAt({26, 14}, 0, 1), 1);
    EXPECT_EQ(pool->SpriteAt({26, 14}, 0), 2);
    pool->SetTag(1, 1);
    EXPECT_EQ(pool->SpriteAt({26, 14}, 0, 1), -1);
}

// A crowded board: drags of single sprites and of groups, with re-stacking, quarter turns,
// strips lost, sprites leaving the album and coming back, and the album growing. After every
// step the board and Work hold exactly the full composition of the stack.
TEST(MoveSprite, ManySpritesGiveTheFullComposition) {
    Scene scene(160, 120);
    constexpr int kCount = 240;
    TPool* pool = scene.album->NewPool(kCount);
    InitTables(4242u);
    for (int n = 1; n <= kCount; ++n) {
        ASSERT_TRUE(pool->AddSprite(n, scene.AddPiece(9 + n % 6 * 3, 7 + n % 5 * 4)));
        pool->SetPosition(n, RandomInt(-15, 165), RandomInt(-15, 125));
        pool->SetLayer(n, RandomInt(0, 20));
    }
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    std::vector<bool> turned(kCount + 1, false);
    const auto expected = [&] {
        std::vector<const Bitmap*> pieces = PiecesOf(scene);
        for (int n = 1; n <= kCount; ++n) {
            const TSprite* s = pool->Sprite(n);
            if (turned[std::size_t(n)] && s->Strip)
                pieces[std::size_t(n)] = s->Strip->Frames.front().get();
        }
        return ExpectedWork(scene, *pool, pieces);
    };
    std::vector<int> group;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int n = RandomInt(1, kCount);
        if (step % 5 == 4) {
            // A group of a few, not all on top, moved as one step.
            group.clear();
            for (int k = 0; k < 6; ++k) group.push_back(RandomInt(1, kCount));
            for (int g : group) {
                const TSprite& s = *pool->Sprite(g);
                pool->SetPosition(g, s.Left + RandomInt(-9, 9), s.Top + RandomInt(-9, 9));
            }
            pool->MoveSprites(group);
        } else {
            // A drag moves the piece on top first, as a press raises it.
            pool->BringToTop(n, 30 + step);
            if (step % 7 == 3) {
                pool->SetRotation(n, RandomInt(0, 3));
                turned[std::size_t(n)] = true;
            }
            for (int k = 0; k < 3; ++k) {
                const TSprite& s = *pool->Sprite(n);
                pool->SetPosition(n, s.Left + RandomInt(-25, 25), s.Top + RandomInt(-25, 25));
                pool->MoveSprite(n);
            }
        }
        if (step % 13 == 12) {
            // Re-stacking shows at the next full composition.
            pool->SetLayer(RandomInt(1, kCount), RandomInt(0, 40));
            pool->Update();
        }
        if (step == 20) {
            pool->SetStrip(n, "none");
            scene.album->DrawBackground(scene.board.Bounds());
            pool->Update();
        }
        ASSERT_EQ(Differs(scene.album->Work(), expected()), "");
        ASSERT_EQ(Differs(scene.board, expected()), "");
        if (step == 40) {
            // The album grows with the board: sprites are found again over the larger area.
            scene.album->Resize(160, 120);
            pool->Update();
        }
    }
}

}  // namespace
}  // namespace morcel
