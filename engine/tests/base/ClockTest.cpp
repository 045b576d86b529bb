#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Clock.h"

using engine::Clock;

TEST(ClockTest, TestSourceDrivesEpochAndLocalTimeBeyond2038) {
    setenv("TZ", "UTC", 1);
    tzset();
    constexpr std::int64_t afterRollover = 4102444800; // 2100-01-01 00:00:00 UTC, past 32-bit seconds
    Clock::setSource([] { return afterRollover; });
    EXPECT_EQ(Clock::nowEpochSeconds(), afterRollover);
    std::tm local = Clock::localNow();
    EXPECT_EQ(local.tm_year, 200);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    Clock::setSource(nullptr);
    EXPECT_GT(Clock::nowEpochSeconds(), 1700000000);
}
