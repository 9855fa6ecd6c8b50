// Sprite motion: steps, wrap-around, glides and the step counter; quarter turns of the frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

using test::Scene;

// One sprite with a 30 x 20 frame on a 200 x 100 album.
struct MotionTest : ::testing::Test {
    Scene scene{200, 100};
    TPool* pool = nullptr;
    void SetUp() override {
        pool = scene.album->NewPool(1);
        ASSERT_TRUE(pool->AddSprite(1, scene.AddPiece(30, 20)));
    }
    TSprite& s() { return *pool->Sprite(1); }
};

TEST_F(MotionTest, GlideReachesTheTargetFromRestAndBendsFromASpeed) {
    struct Case {
        float startVelocity;
        std::vector<float> positions;
    };
    const Case cases[] = {{0, {25, 50, 75, 100}}, {2, {26, 51, 75, 98}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startVelocity);
        pool->SetPosition(1, 0, 10);
        pool->StopSprite(1);
        pool->SetVelocity(1, c.startVelocity, 0);
        pool->GlideTo(1, 100, 10, 4);
        for (float expected : c.positions) {
            pool->Update();
            EXPECT_FLOAT_EQ(s().PosX, expected);
            EXPECT_FLOAT_EQ(s().PosY, 10);
        }
    }
    EXPECT_FLOAT_EQ(s().AccX, -1);  // stays set after the glide
    const float vx = s().VelX;
    pool->GlideTo(1, 0, 0, 0);
    pool->GlideTo(1, 0, 0, -3);
    EXPECT_EQ(s().VelX, vx);
    pool->StopSprite(1);
    EXPECT_EQ(s().VelX, 0);
    EXPECT_EQ(s().AccX, 0);
}

TEST_F(MotionTest, GlideRoundsEachOperationToSingle) {
    // 2 / 3 rounds up in single precision and 1 + that rounds up again: 1.66666675, where
    // the sum taken once in double gives 1.66666663.
    pool->SetPosition(1, 0, 0);
    pool->StopSprite(1);
    pool->SetVelocity(1, 1.0f, 0.5f);
    pool->GlideTo(1, 2, 4, 3);
    EXPECT_EQ(s().VelX, 1.66666675f);
    EXPECT_EQ(s().VelY, 1.83333337f);
    EXPECT_EQ(s().AccX, -0.666666687f);
    EXPECT_EQ(s().AccY, -0.333333343f);
}

TEST_F(MotionTest, CountdownCyclesThroughItsPeriod) {
    struct Case {
        int count;
        std::vector<int> seen;  // after each step
    };
    const Case cases[] = {{3, {2, 1, 0, 3, 2, 1, 0, 3}},
                          {-4, {3, 2, 1, 0, 4}},
                          {0, {0, 0, 0}},
                          {INT_MIN, {INT_MAX - 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        pool->SetCountdown(1, c.count);
        EXPECT_EQ(pool->Countdown(1), c.count == INT_MIN ? INT_MAX : std::abs(c.count));
        for (std::size_t i = 0; i < c.seen.size(); ++i) {
            // Both compositions advance the counter.
            if (i % 2)
                pool->Update();
            else
                pool->MoveSprite(1);
            EXPECT_EQ(pool->Countdown(1), c.seen[i]) << "step " << i;
        }
    }
}

TEST_F(MotionTest, WrapsOnePixelAfterLeavingTheAlbum) {
    // Limits: (-30, -20, 200, 100).
    struct Case {
        float x, y, vx, vy;
        float x1, y1;  // after one step
        int left;
    };
    const Case cases[] = {
        {-29, 10, -1, 0, -30, 10, -30},  // touching the limit: no wrap yet
        {-30, 10, -1, 0, 200, 10, 200},  // Left would be -31
        {-50, 10, 0, 0, 200, 10, 200},
        {-20, 10, 0, 0, -20, 10, -20},
        {200, 10, 1, 0, -30, 10, -30},
        {5, -20.5f, 0, -1, 5, 100, 5},
        {5, 100, 0, 1, 5, -20, 5},
        {-31, -21, 0, 0, 200, -21, 200},  // only the first rule applies
        {-0.5f, 0, 0, 0, -0.5f, 0, 0},    // truncation toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        s().PosX = c.x;
        s().PosY = c.y;
        pool->SetVelocity(1, c.vx, c.vy);
        pool->Update();
        EXPECT_FLOAT_EQ(s().PosX, c.x1);
        EXPECT_FLOAT_EQ(s().PosY, c.y1);
        EXPECT_EQ(s().Left, c.left);
        EXPECT_EQ(s().VelX, c.vx);  // a wrap keeps the motion
    }

    // Moving left by one pixel per step: it wraps exactly once over 31 steps from 0.
    pool->SetPosition(1, 0, 10);
    pool->SetVelocity(1, -1, 0);
    std::vector<int> lefts;
    for (int i = 0; i < 32; ++i) {
        pool->Update();
        lefts.push_back(s().Left);
    }
    EXPECT_EQ(lefts[29], -30);
    EXPECT_EQ(lefts[30], 200);
    EXPECT_EQ(lefts[31], 199);
}

TEST_F(MotionTest, SetRotationTurnsTheStripFrameClockwise) {
    const Bitmap& piece = *scene.pieces[1];  // 30 x 20
    const Bitmap& frame = *s().Strip->Frames[0];
    const Rect limits = s().Limits;
    pool->SetRotation(1, 1);
    EXPECT_EQ(s().QuarterTurns, 1);
    ASSERT_EQ(frame.Width(), 20);
    ASSERT_EQ(frame.Height(), 30);
    EXPECT_EQ(s().Strip->FrameWidth, 20);
    EXPECT_EQ(s().Strip->FrameHeight, 30);
    EXPECT_EQ(frame.Row(0)[0], piece.Row(19)[0]);  // the former bottom-left
    EXPECT_EQ(frame.Row(29)[19], piece.Row(0)[29]);
    EXPECT_TRUE(TestBit(sfResized, s().Flags));
    EXPECT_EQ(pool->HotSpotX(1), 15);
    EXPECT_EQ(s().Limits, limits);
    // The mask follows: the corners, black, are transparent.
    const Bitmap& mask = *s().Strip->Masks[0];
    ASSERT_EQ(mask.Width(), 20);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(mask.Pixel(x, y), frame.Pixel(x, y) == clBlack ? clWhite : clBlack);
        }
    }

    pool->SetRotation(1, 3);  // two more turns: a quarter turn back from the cut
    EXPECT_EQ(s().QuarterTurns, 3);
    EXPECT_EQ(frame.Row(0)[0], piece.Row(0)[29]);  // the former top-right

    pool->SetRotation(1, 2);
    const auto before = test::PixelsOf(frame);
    pool->SetRotation(1, 2);  // four turns
    EXPECT_EQ(s().QuarterTurns, 2);
    EXPECT_EQ(test::PixelsOf(frame), before);

    pool->SetRotation(1, 9);  // as 3
    EXPECT_EQ(s().QuarterTurns, 3);
    pool->SetRotation(1, -2);  // as 0
    EXPECT_EQ(s().QuarterTurns, 0);
    EXPECT_EQ(frame.Row(5)[7], piece.Row(5)[7]);

    pool->SetStrip(1, "none");
    pool->SetRotation(1, 1);
    EXPECT_EQ(s().QuarterTurns, 0);
}

}  // namespace
}  // namespace morcel
