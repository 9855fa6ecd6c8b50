// The time-of-day decomposition of date-times.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Clock.h"

namespace morcel {
namespace {

TEST(DecodeTime, RoundsToMillisecondsFirst) {
    struct Case {
        int h, m, s;
    };
    const Case cases[] = {{0, 0, 42}, {0, 5, 12}, {1, 0, 7}, {2, 3, 0}, {23, 59, 59}};
    for (const auto& c : cases) {
        for (double day : {0.0, 45000.0}) {
            const double t = day + EncodeTime(c.h, c.m, c.s, 0);
            const TimeOfDay d = DecodeTime(t);
            EXPECT_EQ(d.hours, c.h);
            EXPECT_EQ(d.minutes, c.m);
            EXPECT_EQ(d.seconds, c.s) << c.h << ":" << c.m << ":" << c.s;
        }
    }
    // A difference of two date-times loses bits; it must still read 5 min 12 s.
    const double start = 45123.123456789;
    const TimeOfDay d = DecodeTime((start + EncodeTime(0, 5, 12, 0)) - start);
    EXPECT_EQ(d.minutes, 5);
    EXPECT_EQ(d.seconds, 12);
}

TEST(DecodeTime, DropsWholeDaysAndBadValues) {
    const TimeOfDay d = DecodeTime(1.0 + EncodeTime(1, 3, 2, 0));  // 25 h 3 min 2 s
    EXPECT_EQ(d.hours, 1);
    EXPECT_EQ(d.minutes, 3);
    EXPECT_EQ(d.seconds, 2);
    EXPECT_EQ(DecodeTime(-0.5).hours, 0);
    EXPECT_EQ(DecodeTime(std::numeric_limits<double>::quiet_NaN()).seconds, 0);
}

}  // namespace
}  // namespace morcel
