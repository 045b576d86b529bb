/*
 * Checks the playing field's measures on windows of several shapes. Building a Harness sets the
 * window, the design size and the scaling policy, and the GamePerferences getters are read after
 * that. Under FIXED_WIDTH the view is 1080 points wide and its height follows the window's shape.
 * The landscape test also hands over a scaled layer, and the short screens check how bubbles
 * shrink when eleven rows do not fit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "GamePerferences.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"

using engine::ResolutionPolicy;
using engine::Size;
using engine::testing::Harness;

namespace {

struct Expected {
    float top, down, left, right;
    int totalLines, initLines;
};

// The bubble measures are constants here because the field is 980 points wide in every caller: 980
// / 10.5 = 93.333 for the width, and 93.333 × 0.85 = 79.333 for the row pitch. A screen with too
// little height for eleven such rows needs its own checks.
void expectGeometry(const Expected& e) {
    EXPECT_NEAR(GamePerferences::getGameAreaTop(), e.top, 0.01);
    EXPECT_NEAR(GamePerferences::getGameAreaDown(), e.down, 0.01);
    EXPECT_NEAR(GamePerferences::getGameAreaLeft(), e.left, 0.01);
    EXPECT_NEAR(GamePerferences::getGameAreaRight(), e.right, 0.01);
    EXPECT_NEAR(GamePerferences::getBubblePosWidth(), 93.333, 0.001);
    EXPECT_NEAR(GamePerferences::getBubblePosHeight(), 79.333, 0.001);
    EXPECT_NEAR(GamePerferences::getBubbleShowRadius(), 46.667, 0.001);
    EXPECT_NEAR(GamePerferences::getBubbleCollideRadius(), 44.667, 0.001);
    EXPECT_NEAR(GamePerferences::getShakeDistance(), 46.667, 0.001);
    EXPECT_NEAR(GamePerferences::getShakeCollideRadius(), 44.0, 0.001);
    EXPECT_EQ(GamePerferences::getBubbleTotalLines(), e.totalLines);
    EXPECT_EQ(GamePerferences::getBubbleInitLines(), e.initLines);
}

} // namespace

TEST(GeometryTest, PortraitFullHeightScreen) {
    Harness harness(Size(1080, 1920), Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH);
    // The room for rows is 1811 − 310 − 110 = 1391 points, and 1391 / 79.333 = 17.5 gives 17 rows.
    // Nine fewer are filled at the start.
    expectGeometry({1811, 310, 50, 1030, 17, 8});
    engine::Rect area = GamePerferences::getGameAreaRect();
    // The area starts 70 above the lower edge, at 380, and its height of 1431 ends it at the
    // field's top, 1811.
    EXPECT_EQ(area, engine::Rect(0, 380, 1080, 1811 - 310 - 70));
    EXPECT_FLOAT_EQ(GamePerferences::getShowAllScale(), 1.0f);
    // The panel rest position: 100 + diameter + 590 below the top.
    EXPECT_NEAR(GamePerferences::getPanelFinalPosition().y, 1920 - 100 - 93.333 - 590, 0.01);
}

TEST(GeometryTest, FourByThreeScreenKeepsFiveStartingRows) {
    Harness harness(Size(1080, 1440), Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH);
    // 11.48 rows fit; the count is truncated, and 11 − 9 is raised to 5.
    expectGeometry({1331, 310, 50, 1030, 11, 5});
    // This comes to 656.7, still above the lowest rest position of 600, so no limit applies.
    EXPECT_NEAR(GamePerferences::getPanelFinalPosition().y, 1440 - 100 - 93.333 - 590, 0.01);
}

TEST(GeometryTest, PanelsRestAtLeastSixHundredAboveTheBottom) {
    Harness harness(Size(1080, 1200), Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH);
    // 1200 − 783.3 would leave less than 600 below the panel.
    EXPECT_FLOAT_EQ(GamePerferences::getPanelFinalPosition().y, 600);
}

TEST(GeometryTest, LandscapeColumnInALayerScaledAboutTheCentre) {
    Harness harness(Size(1920, 1080), Size(1920, 1080), ResolutionPolicy::NO_BORDER);
    Helper::setIsHorizontallyScreen(true);
    Helper::setHorizontallyScale(0.7f);
    // Half the column's width is 1080 × 0.7 / 2 = 378, measured from the screen's centre at 960.
    EXPECT_FLOAT_EQ(HorizontalScreenUtil::getHorizontalLeftBottom().x, 960 - 378);
    EXPECT_FLOAT_EQ(HorizontalScreenUtil::getHorizontalRightTop().x, 960 + 378);
    engine::Layer* layer = engine::Layer::create();
    layer->setScale(0.7f);
    GamePerferences::resetPreferencesToHorizontalScreen(layer);
    // These are layer coordinates. Scaled by 0.7 about its centre, the layer shows heights from
    // 540 − 771.43 to 540 + 771.43. The top is 1311.43 − 109 = 1202.43 and the lower edge −231.43
    // + 310 = 78.57. That leaves room for 12 rows, and 12 − 9 = 3 is raised to 5.
    expectGeometry({1202.43f, 78.57f, 470, 1450, 12, 5});
    engine::Rect area = GamePerferences::getGameAreaRect();
    EXPECT_NEAR(area.origin.x, 470, 0.01);
    EXPECT_NEAR(area.size.width, 980, 0.01);
    // The lower margin shrinks with the layer: 70 × 0.7 = 49.
    EXPECT_NEAR(area.size.height, 1202.43 - 78.57 - 49, 0.02);
}

// A screen too short for a round, given without the window's shape limits: the geometry
// alone must still keep a round playable.
struct ShortScreen {
    const char* name;
    Size frame;
    float rowRoom; // top − down − 110, in points
};

// Makes GoogleTest show the screen's name in failure messages instead of the raw bytes of the
// struct.
void PrintTo(const ShortScreen& screen, std::ostream* out) { *out << screen.name; }

class ShortFieldTest : public testing::TestWithParam<ShortScreen> {};

TEST_P(ShortFieldTest, GetsSmallerBubblesNotFewerRows) {
    const ShortScreen& screen = GetParam();
    Harness harness(screen.frame, Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH);
    // The row counts stay at their minimum however little room there is; the bubble size gives way
    // instead.
    EXPECT_EQ(GamePerferences::getBubbleTotalLines(), 11);
    EXPECT_EQ(GamePerferences::getBubbleInitLines(), 5);
    const float rowPitch = GamePerferences::getBubblePosHeight();
    EXPECT_GT(rowPitch, 0);
    // Eleven rows fill the room there is, down to bubbles that can still be hit.
    EXPECT_NEAR(rowPitch, std::max(screen.rowRoom / 11, 8.0f), 0.001);
    // Width and pitch must shrink together to keep the honeycomb's shape. On the first screen 281
    // / 11 = 25.55 is the pitch and 25.55 / 0.85 = 30.05 the width.
    EXPECT_NEAR(GamePerferences::getBubblePosWidth() * 0.85f, rowPitch, 0.001);
    EXPECT_GT(GamePerferences::getBubbleCollideRadius(), 0);
    // The narrower honeycomb hangs in the middle.
    EXPECT_NEAR(GamePerferences::getGameAreaLeft() + GamePerferences::getGameAreaRight(), 1080, 0.01);
    // With a width of 30.05 the field is about 315.6 points wide, so it runs from about 382 to
    // 698.
    EXPECT_NEAR(GamePerferences::getGameAreaRight() - GamePerferences::getGameAreaLeft(),
                GamePerferences::getBubblePosWidth() * 10.5f, 0.01);
    GamePerferences::lazyInit(); // computed once, so reported once
    EXPECT_EQ(harness.log().count("fewer than the 11 a round needs"), 1u);
}

// The first number of each rowRoom is the view's height at 1080 points of width, such as 1440 ×
// 1080 / 1920 = 810, and 529 is 109 + 310 + 110. Only the first screen has a pitch above the floor
// of 8: the second gives 78.5 / 11 = 7.1, and the last two have negative room.
INSTANTIATE_TEST_SUITE_P(Screens, ShortFieldTest,
                         testing::Values(ShortScreen{"FourByThreeLying", Size(1920, 1440), 810 - 529},
                                         ShortScreen{"SixteenByNine", Size(1920, 1080), 607.5f - 529},
                                         ShortScreen{"ThreeByOne", Size(1920, 640), 360 - 529},
                                         ShortScreen{"NoRoomAtAll", Size(1080, 100), 100 - 529}),
                         [](const testing::TestParamInfo<ShortScreen>& info) { return std::string(info.param.name); });
