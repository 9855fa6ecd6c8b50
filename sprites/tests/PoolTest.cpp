// Pools: slots and their bounds, creating and replacing sprites, the stacking order, accessors.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

using test::Scene;

// Indices from bottom to top, checked against the walk from the top.
std::vector<int> Order(const TPool& pool) {
    std::vector<int> up;
    for (const TSprite* s = pool.First; s; s = s->Next) up.push_back(s->Index);
    std::vector<int> down;
    // Inserting at the front reverses the walk from the top, so both lists run from bottom to top
    // and a broken Next or Prev shows as a difference.
    for (const TSprite* s = pool.Last; s; s = s->Prev) down.insert(down.begin(), s->Index);
    EXPECT_EQ(up, down) << "links disagree";
    return up;
}

// Three sprites of 12 x 10, each on its own strip, all at layer 0 and position (0, 0).
struct PoolTest : ::testing::Test {
    Scene scene;
    TPool* pool = nullptr;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) scene.AddPiece(12, 10);
        // A capacity of 3 gives slots 0 to 3; these tests leave slot 0 empty unless they fill it
        // themselves.
        pool = scene.album->NewPool(3);
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(pool->AddSprite(i, "P" + std::to_string(i)));
    }
};

TEST_F(PoolTest, StackingOrder) {
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 2, 1}));  // later goes below equal layers
    // Each change re-inserts the sprite at the bottom, since its new layer is the lowest so far:
    // 1,3,2, then 2,1,3, then 3,2,1 again.
    pool->SetLayer(1, -1);
    pool->SetLayer(2, -2);
    pool->SetLayer(3, -3);
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 2, 1}));
    pool->BringToTop(3, 5);
    EXPECT_EQ(Order(*pool), (std::vector<int>{2, 1, 3}));
    // Insertion walks from the bottom, whatever BringToTop did to the order above.
    pool->SetLayer(2, 0);
    // Sprite 2 at layer 0 passes sprite 1 at -1 and stops below sprite 3, which shows that
    // BringToTop also gave sprite 3 its new layer.
    EXPECT_EQ(Order(*pool), (std::vector<int>{1, 2, 3}));

    // With all layers equal, the last one set ends lowest: 1,2,3, then 3,1,2, then 2,3,1.
    pool->SetLayer(1, 0);
    pool->SetLayer(3, 0);
    pool->SetLayer(2, 0);
    EXPECT_EQ(Order(*pool).front(), 2);
}

TEST_F(PoolTest, StackingPrimitivesRefuseForeignOrDoubleLinks) {
    TSprite stranger;
    // 1 is a valid, occupied index, so the index alone cannot tell this object from the pool's own
    // sprite 1.
    stranger.Index = 1;
    pool->InsertByLayer(&stranger);
    pool->AppendOnTop(&stranger);
    pool->Unlink(&stranger);
    pool->InsertByLayer(pool->Sprite(2));  // already linked
    pool->AppendOnTop(nullptr);
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 2, 1}));

    // An unlinked sprite keeps its slot, so it can be appended again below; the second call must
    // not touch the neighbours.
    pool->Unlink(pool->Sprite(2));
    pool->Unlink(pool->Sprite(2));  // not linked any more
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 1}));
    pool->AppendOnTop(pool->Sprite(2));
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 1, 2}));
}

TEST_F(PoolTest, AddSpriteIndexAndNameEdges) {
    struct Case {
        int index;
        const char* strip;
        bool added;
    };
    // Strip names match in either case. Index 3 is replaced and index 0 filled, while the unknown
    // name on the occupied slot 2 must fail before anything is erased.
    const Case cases[] = {{3, "p1", true},       {4, "P1", false}, {-1, "P1", false},
                          {0, "P1", true},       {2, "P9", false}, {INT_MAX, "P1", false},
                          {INT_MIN, "P1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(pool->AddSprite(c.index, c.strip), c.added);
    }
    // The unknown name left sprite 2 as it was.
    ASSERT_NE(pool->Sprite(2), nullptr);
    EXPECT_EQ(pool->Sprite(2)->Strip, scene.album->FindStrip("P2"));
    EXPECT_EQ(pool->Sprite(3)->Strip, scene.album->FindStrip("P1"));
    // Sprites 0 to 3, with the replaced sprite 3 linked once.
    EXPECT_EQ(Order(*pool).size(), 4u);

    // A negative capacity leaves not even slot 0, and stepping or picking still works.
    TPool none(-5);
    EXPECT_FALSE(none.NewSprite(0));
    EXPECT_EQ(none.Sprite(0), nullptr);
    none.Update();
    EXPECT_EQ(none.SpriteAt({0, 0}, 0), -1);
}

TEST_F(PoolTest, AddSpriteOnAnOccupiedSlotErasesAndStartsAfresh) {
    pool->SetPosition(2, 30, 20);
    pool->SetLayer(2, 7);
    pool->SetTag(2, 1);
    pool->Update();
    // The sprite covers x 30 to 41 and y 20 to 29, so (36, 25) lies well inside it.
    EXPECT_NE(scene.board.Row(25)[36], test::FloorPixel(36, 25));
    scene.damage.clear();

    ASSERT_TRUE(pool->AddSprite(2, "P3"));
    // The floor is back without an Update, and the single damage rectangle is the old frame: the
    // new sprite is not drawn yet.
    EXPECT_EQ(scene.board.Row(25)[36], test::FloorPixel(36, 25));
    EXPECT_EQ(scene.damage, (std::vector<Rect>{{30, 20, 42, 30}}));
    const TSprite* s = pool->Sprite(2);
    EXPECT_EQ(s->Layer, 0);
    EXPECT_EQ(pool->PositionX(2), 0);
    EXPECT_EQ(pool->Tag(2), 0);
    EXPECT_EQ(s->Bounds, (Rect{0, 0, 64, 48}));
    // The limits reach one frame size beyond the left and top edges, 0 - 12 and 0 - 10.
    EXPECT_EQ(s->Limits, (Rect{-12, -10, 64, 48}));
    EXPECT_EQ(Order(*pool), (std::vector<int>{2, 3, 1}));
}

TEST_F(PoolTest, AccessorsAndEmptySlots) {
    pool->SetPosition(1, 100, 50);
    EXPECT_EQ(pool->PositionX(1), 100);
    EXPECT_EQ(pool->PositionY(1), 50);
    EXPECT_EQ(pool->Sprite(1)->Left, 0);  // drawn at its former place until the next step
    pool->Sprite(1)->PosX = -3.7f;
    // Truncated toward zero; rounding down would give -4.
    EXPECT_EQ(pool->PositionX(1), -3);

    scene.AddPiece(13, 9);
    ASSERT_TRUE(pool->AddSprite(1, "P4"));
    // Half the frame in whole pixels: 13 / 2 = 6 and 9 / 2 = 4.
    EXPECT_EQ(pool->HotSpotX(1), 6);
    EXPECT_EQ(pool->HotSpotY(1), 4);
    scene.album->SetStripOffset("p4", -7, 11);
    EXPECT_EQ(pool->StripOffsetX(1), -7);
    EXPECT_EQ(pool->StripOffsetY(1), 11);

    // Tag, position and layer survive losing the strip; the sprite is then neither drawn
    // nor found.
    pool->SetTag(1, 1);
    pool->SetPosition(1, 5, 6);
    pool->SetLayer(1, 9);
    pool->SetStrip(1, "nothing");
    const TSprite* s = pool->Sprite(1);
    EXPECT_EQ(s->Strip, nullptr);
    EXPECT_FALSE(TestBit(sfShown, s->Flags));
    EXPECT_EQ(pool->Tag(1), 1);
    EXPECT_EQ(pool->PositionX(1), 5);
    EXPECT_EQ(s->Layer, 9);
    EXPECT_EQ(pool->StripOffsetX(1), 0);
    pool->Update();
    // Sprite 1 is on top but has no strip, so the pick falls to sprite 2, which lies above sprite
    // 3 at the same place.
    EXPECT_EQ(pool->SpriteAt({8, 8}, -8), 2);

    ASSERT_TRUE(pool->NewSprite(3));
    EXPECT_FALSE(TestBit(sfShown, pool->Sprite(3)->Flags));
    EXPECT_TRUE(TestBit(sfResized, pool->Sprite(3)->Flags));
    EXPECT_EQ(pool->StripOffsetX(3), 0);

    pool->DeleteSprite(2);
    EXPECT_EQ(pool->Sprite(2), nullptr);
    EXPECT_EQ(Order(*pool), (std::vector<int>{3, 1}));
    // An empty slot, a negative index, one past the last slot and the lowest int: setters do
    // nothing, create no sprite, and getters return 0.
    for (int i : {2, -1, 4, INT_MIN}) {
        SCOPED_TRACE(i);
        pool->SetPosition(i, 1, 1);
        pool->SetTag(i, 1);
        pool->SetLayer(i, 1);
        pool->BringToTop(i, 1);
        pool->SetStrip(i, "P1");
        pool->SetVelocity(i, 1, 1);
        pool->GlideTo(i, 1, 1, 1);
        pool->SetCountdown(i, 3);
        pool->SetRotation(i, 1);
        pool->MoveSprite(i);
        pool->DeleteSprite(i);
        EXPECT_EQ(pool->Sprite(i), nullptr);
        const int got[] = {pool->PositionX(i),    pool->PositionY(i), pool->HotSpotX(i),
                           pool->HotSpotY(i),     pool->Tag(i),       pool->StripOffsetX(i),
                           pool->StripOffsetY(i), pool->Countdown(i)};
        for (int v : got) EXPECT_EQ(v, 0);
    }
}

TEST(PoolPositions, HugeAndNonFinitePositionsStaySafe) {
    Scene scene;
    scene.AddPiece(12, 10);
    TPool* pool = scene.album->NewPool(1);
    ASSERT_TRUE(pool->AddSprite(1, "P1"));
    pool->SetPosition(1, INT_MAX, INT_MIN);
    // In single precision INT_MAX rounds up to 2147483648, which no int holds, so only the signs
    // are checked.
    EXPECT_GT(pool->PositionX(1), 0);
    EXPECT_LT(pool->PositionY(1), 0);
    pool->Update();
    pool->MoveSprite(1);
    pool->Sprite(1)->PosX = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(pool->PositionX(1), 0);
    // NaN plus infinity is still NaN, so the step itself has to cope with a position that is not a
    // number.
    pool->SetVelocity(1, std::numeric_limits<float>::infinity(), 0);
    pool->Update();
    EXPECT_EQ(pool->SpriteAt({INT_MAX, INT_MIN}, INT_MIN), -1);
}

}  // namespace
}  // namespace morcel
