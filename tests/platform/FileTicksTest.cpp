/*
 * Tests the conversion between 100 ns ticks counted from 1601 and Unix seconds with nanoseconds,
 * in both directions. Nanoseconds stay at 0 or above, so times before 1970 round down, and
 * TicksOfTime holds its result between 0 and the largest signed 64-bit value.
 */
#include "platform/FileTicks.h"

#include <gtest/gtest.h>

#include <limits>

namespace dorimo {
namespace {

constexpr std::int64_t kEpochTicks = 116'444'736'000'000'000;  // 1970-01-01 00:00:00 UTC

// One tick before 1970 is -100 ns, written as second -1 plus 999,999,900 ns.
TEST(FileTicks, TicksBecomeTimeRoundedDownBefore1970Too) {
    const struct {
        std::int64_t ticks;
        UnixTime time;
    } cases[] = {
        {kEpochTicks, {0, 0}},
        {kEpochTicks + 1, {0, 100}},
        {kEpochTicks + 10'000'000, {1, 0}},
        {kEpochTicks - 1, {-1, 999'999'900}},          // short of 1970: still 1969
        {kEpochTicks - 5'000'000, {-1, 500'000'000}},  // half a second before
        {kEpochTicks - 10'000'000, {-1, 0}},
        {kEpochTicks - 10'000'001, {-2, 999'999'900}},
        {0, {-11'644'473'600, 0}},             // 1601-01-01
        {-1, {-11'644'473'601, 999'999'900}},  // before 1601
        {133'000'000'123'456'789, {1'655'526'412, 345'678'900}},
    };
    for (const auto& c : cases) {
        const UnixTime time = TimeOfTicks(c.ticks);
        EXPECT_EQ(time.seconds, c.time.seconds) << c.ticks;
        EXPECT_EQ(time.nanoseconds, c.time.nanoseconds) << c.ticks;
        // Negative ticks do not come back, since TicksOfTime gives 0 for times before 1601.
        if (c.ticks >= 0) {
            EXPECT_EQ(TicksOfTime(time.seconds, time.nanoseconds), c.ticks) << c.ticks;
        }
    }
}

TEST(FileTicks, TimeBecomesTicksWithinTheirRange) {
    EXPECT_EQ(TicksOfTime(0, 99), kEpochTicks);  // less than a tick
    EXPECT_EQ(TicksOfTime(-1, 999'999'999), kEpochTicks - 1);
    EXPECT_EQ(TicksOfTime(-11'644'473'600, 0), 0);
    EXPECT_EQ(TicksOfTime(-11'644'473'601, 0), 0);  // before 1601
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    EXPECT_LT(TicksOfTime(910'692'730'084, 999'999'999), kMost);  // the last second that fits
    // Second 910,692,730,085 has room for only 4,775,807 of its 10,000,000 ticks, so even its
    // start gives the maximum.
    EXPECT_EQ(TicksOfTime(910'692'730'085, 0), kMost);
    EXPECT_EQ(TicksOfTime(kMost, 0), kMost);
}

}  // namespace
}  // namespace dorimo
