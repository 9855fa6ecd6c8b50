// The random table, the two draws, the integer distance and the bit flags.
#include <gtest/gtest.h>

#include <cmath>

#include "sprites/Random.h"

namespace morcel {
namespace {

TEST(RandomTable, EntriesStayBelowOneAndRepeatEvery1024Draws) {
    InitTables(12345u);
    for (float r : RandomTable) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    const int first = RandomInt(0, 1000000);
    for (int i = 1; i < kRandomTableSize - 1; ++i) RandomReal(0, 1);
    EXPECT_EQ(RandomCursor, kRandomTableSize - 1);
    RandomReal(0, 1);
    EXPECT_EQ(RandomCursor, 0);
    EXPECT_EQ(RandomInt(0, 1000000), first);  // the 1025th draw uses the first entry
}

TEST(RandomTable, BoundsInEitherOrder) {
    InitTables(7u);
    const float a = RandomReal(0.3f, -0.3f);
    RandomCursor = 0;
    const float b = RandomReal(-0.3f, 0.3f);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, -0.3f);
    EXPECT_LE(a, 0.3f);

    RandomCursor = 5;
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomCursor, 6);  // equal bounds still use an entry
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomInt(3, 0);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 3);
    }
}

TEST(RandomTable, TopEntryNeverGivesUpperBoundPlusOne) {
    RandomTable[0] = std::nextafter(1.0f, 0.0f);
    RandomCursor = 0;
    EXPECT_EQ(RandomInt(0, 3), 3);
}

TEST(Distance, NewtonIterationAsIs) {
    struct Case {
        int x2, y2, expected;
    };
    // Large distances stop before converging: 2000 reads 2001, sqrt(5e6) = 2236 reads 2238.
    const Case cases[] = {{3, 4, 5}, {0, 0, 0}, {1, 1, 1}, {2000, 0, 2001}, {2000, 1000, 2238}};
    for (const auto& c : cases) EXPECT_EQ(Distance(0, 0, c.x2, c.y2), c.expected) << c.x2;
}

TEST(Distance, FarPointsStayDefined) {
    // Beyond 32 767 per axis the 32-bit sum of squares would overflow; the result stays a
    // large positive distance.
    EXPECT_GT(Distance(-2000000000, 0, 2000000000, 0), 2000000000);
    EXPECT_GT(Distance(0, 0, 40000, 40000), 56000);
    EXPECT_EQ(Distance(5, 5, 5, 5), 0);
}

TEST(Bits, SetAndTest) {
    std::uint8_t f = 0;
    SetBit(3, true, f);
    EXPECT_EQ(f, 8);
    f = 9;
    SetBit(3, false, f);
    EXPECT_EQ(f, 1);
    EXPECT_TRUE(TestBit(1, 2));
    EXPECT_FALSE(TestBit(0, 2));
}

}  // namespace
}  // namespace morcel
