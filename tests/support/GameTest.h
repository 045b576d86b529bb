#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/base/Clock.h"
#include "engine/testing/TemporaryDirectory.h"

// Each test gets the real resources, its own empty writable directory (so a fresh settings
// store) and a wall clock it moves by hand.
class GameTest : public ::testing::Test {
protected:
    // Past January 2038, where a 32-bit count of seconds has run out.
    static constexpr std::int64_t kStartOfClock = 2'200'000'000;

    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(TUVIK_RESOURCES_DIR);
        engine::FileUtils::getInstance()->setWritablePath(_folder.path().string());
        engine::Clock::setSource([this] { return _now; });
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Clock::setSource({});
    }

    void setNow(std::int64_t epochSeconds) { _now = epochSeconds; }
    void advanceClock(std::int64_t seconds) { _now += seconds; }
    std::int64_t now() const { return _now; }

private:
    TemporaryDirectory _folder;
    std::int64_t _now = kStartOfClock;
};
