/*
 * Checks the Common helpers: random draws, number and time texts, stored time stamps, texture
 * preloading and label width. The fixture's clock moves only when a test advances it, so time
 * stamps can be compared with exact values. Results that Common stores are read back through
 * Settings, and preloaded pictures through the director's texture cache.
 */
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/testing/ExpectedAsserts.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "tests/support/GameTest.h"

using CommonTest = GameTest;

namespace {
std::vector<int> draws(int count, int low, int high) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Common::getRandomNumber(low, high));
    }
    return values;
}
} // namespace

// The upper bound is exclusive: 0 to 6 gives 0 through 5. With even draws, the chance that 600 of
// them miss one of six values is below one in 10^46, so the coverage check does not fail by bad
// luck.
TEST_F(CommonTest, RandomNumbersStayInTheirRangeAndCoverIt) {
    std::set<int> seen;
    for (int value : draws(600, 0, 6)) {
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
    for (int value : draws(200, 4, 11)) {
        ASSERT_GE(value, 4);
        ASSERT_LT(value, 11);
    }
}

// Equal bounds and reversed bounds both count as empty. Each of the two calls logs once and
// asserts once, hence the counts of 2.
TEST_F(CommonTest, AnEmptyRangeIsReportedAndGivesItsLowEnd) {
    engine::testing::LogCapture log;
    engine::testing::ExpectedAsserts asserts;
    EXPECT_EQ(Common::getRandomNumber(3, 3), 3);
    EXPECT_EQ(Common::getRandomNumber(5, 2), 5);
    EXPECT_EQ(log.count("random range is empty"), 2u);
    EXPECT_EQ(asserts.count("random range is empty"), 2u);
}

TEST_F(CommonTest, SeededOnceSoDrawsInOneSecondStillDiffer) {
    // The clock stands still: reseeding from it on every call would repeat one value.
    std::vector<int> values = draws(20, 1, 50);
    EXPECT_GT(std::set<int>(values.begin(), values.end()).size(), 1u);
}

// Setting the seed restarts the sequence, whatever was drawn before.
TEST_F(CommonTest, AFixedSeedReplaysTheSameSequence) {
    Common::setRandomSeed(42);
    std::vector<int> first = draws(50, 0, 6);
    Common::setRandomSeed(42);
    EXPECT_EQ(draws(50, 0, 6), first);
    Common::setRandomSeed(43);
    EXPECT_NE(draws(50, 0, 6), first);
}

// A null separator turns grouping off. The minus sign is not counted as a digit, so -999 gets no
// separator while -1000 does. INT_MIN has no positive counterpart in an int, so an int negation
// would overflow on it.
TEST_F(CommonTest, SplitsNumbersIntoGroupsOfThree) {
    const struct {
        int n;
        const char* separator;
        const char* text;
    } cases[] = {
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1234567, ",", "1,234,567"},
        {123456, ".", "123.456"},
        {0, ",", "0"},
        {1000, nullptr, "1000"},
        {-42, nullptr, "-42"},
        {-123456, ",", "-123,456"},
        {-1000, ",", "-1,000"},
        {-999, ",", "-999"},
        {INT_MIN, ",", "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::getNumberSplitedString(c.n, c.separator), c.text) << c.n;
    }
}

// A single character that is not a digit turns the whole text into 0, as does an empty text or an
// overflow; a caller cannot tell these from a real "0". 2200000000 lies above the signed 32-bit
// limit of 2147483647.
TEST_F(CommonTest, ReadsOnlyPlainDecimalTimeStamps) {
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"1700000000", 1700000000},
        {"2200000000", 2200000000},
        {"0", 0},
        {"", 0},
        {"17000a0000", 0},
        {"-5", 0},
        {" 12", 0},
        {"12 ", 0},
        {"+12", 0},
        {"99999999999999999999", 0}, // beyond 64 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::getLongIntFormString(c.text), c.value) << '"' << c.text << '"';
    }
}

// The dots in "v1.2" and "panel.blue" have to survive.
TEST_F(CommonTest, FontPictureReplacesOnlyTheLastExtension) {
    EXPECT_EQ(Common::getBMFontPNGName("fonts/panel_pink.fnt"), "fonts/panel_pink.png");
    EXPECT_EQ(Common::getBMFontPNGName("fonts/v1.2/panel.blue.fnt"), "fonts/v1.2/panel.blue.png");
}

TEST_F(CommonTest, TimeStampsAreStoredAsDecimalSecondsPast2038) {
    // Starts at 3 so that the reset to 0 below is visible.
    Settings::setInteger("ElixierNumberUsed", 3);
    Common::saveElixierNowTime();
    EXPECT_EQ(Settings::getString("ElixierTotalSeconds"), "2200000000");
    EXPECT_EQ(Settings::getString("ElixierNumberUsed"), "0");
    EXPECT_EQ(Common::getNowTimeTotal(), 2200000000);

    // 2200000000 + 3600 gives the 2200003600 expected below.
    advanceClock(3600);
    Common::saveFreeNowTime();
    EXPECT_EQ(Settings::getString("FreeTotalSeconds"), "2200003600");
}

// The fields are those of struct tm: years count from 1900, so 139 is 2039, and months from 0, so
// 8 is September. They hold local time, which is why the zone is fixed first.
TEST_F(CommonTest, ShareTimeIsStoredAsRawLocalTimeFields) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Common::saveGetElixierBySharedTwitterTime(); // 2039-09-18 23:06:40 UTC
    const std::pair<const char*, int> fields[] = {
        {"TwitterElixierYears", 139}, {"TwitterElixierMonths", 8},  {"TwitterElixierDays", 18},
        {"TwitterElixierHours", 23},  {"TwitterElixierMinutes", 6}, {"TwitterElixierSeconds", 40},
    };
    for (const auto& [key, value] : fields) {
        EXPECT_EQ(Settings::getInteger(key), value) << key;
    }
}

TEST_F(CommonTest, PreloadingFillsTheTextureCacheInTheBackground) {
    engine::testing::Harness harness;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    Common::preloadResourceAsyncMain();
    Common::preloadResourceAsyncShop();
    EXPECT_EQ(cache->getTextureForKey("titleScreen/background.png"), nullptr); // not on this thread
    // Frames deliver what the worker decoded; bounded, since decoding takes its own time.
    for (int frame = 0; frame < 2000 && cache->getPendingLoadCount() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        harness.step();
    }
    for (const char* picture :
         {"titleScreen/background.png", "titleScreen/rahmen.png", "shopScreen/shopscreen_new_rubine_tab.png",
          "shopScreen/shopscreen_new_elixier_tab.png", "shopScreen/blue_henggang.png",
          "shopScreen/shopscreen_emptybutton.png", "shopScreen/shopscreen_emptybutton_pressed.png",
          "shopScreen/buy_empty.png", "shopScreen/buy_empty_pressed.png", "fonts/panel_pink.png"}) {
        EXPECT_NE(cache->getTextureForKey(picture), nullptr) << picture;
    }
}

TEST_F(CommonTest, LabelWidthCountsItsScale) {
    engine::testing::Harness harness;
    engine::Label* label = engine::Label::createWithBMFont("fonts/panel_pink.fnt", "1234");
    ASSERT_NE(label, nullptr);
    label->setScaleX(0.5f);
    EXPECT_FLOAT_EQ(Common::getLabelWidth(label), label->getContentSize().width / 2);
    // An empty label would pass the comparison above with 0 on both sides.
    EXPECT_GT(Common::getLabelWidth(label), 0);
}
