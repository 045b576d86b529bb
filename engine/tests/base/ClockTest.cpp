#include <gtest/gtest.h>

#include <array>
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

// Where time_t has 32 bits these moments are past its end; the zone's rule still applies.
TEST(ClockTest, LocalTimePastTheEndOf32BitSecondsFollowsTheZonesRule) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const struct {
        std::int64_t epochSeconds;
        int year, month, day, hour, minute, second, weekday, dayOfYear, summer;
    } cases[] = {
        {2147483648, 138, 0, 19, 4, 14, 8, 2, 18, 0}, // 2038-01-19 03:14:08 UTC, one past the end
        {2209032000, 140, 0, 1, 13, 0, 0, 0, 0, 0},   // 2040-01-01 12:00 UTC
        {2224756800, 140, 6, 1, 14, 0, 0, 0, 182, 1}, // 2040-07-01 12:00 UTC, summer time
        {4102443000, 200, 0, 1, 0, 30, 0, 5, 0, 0},   // 2099-12-31 23:30 UTC, a new year locally
        {4107544200, 200, 2, 1, 1, 30, 0, 1, 59, 0},  // 2100-03-01 00:30 UTC, 2100 is no leap year
    };
    for (const auto& c : cases) {
        const std::tm local = Clock::localTime(c.epochSeconds);
        const std::array<int, 9> got = {local.tm_year, local.tm_mon,  local.tm_mday, local.tm_hour, local.tm_min,
                                        local.tm_sec,  local.tm_wday, local.tm_yday, local.tm_isdst};
        const std::array<int, 9> wanted = {c.year,   c.month,   c.day,       c.hour,  c.minute,
                                           c.second, c.weekday, c.dayOfYear, c.summer};
        EXPECT_EQ(got, wanted) << c.epochSeconds;
    }
    setenv("TZ", "UTC", 1);
    tzset();
}
