/*
 * Checks how far a picture is halved for the scale it is shown at, first by the size chosen and
 * then by reducing real pixels to that size.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawnLevel.h"

using namespace engine;

namespace {

struct LevelCase {
    const char* name;
    int width;
    int height;
    float pixelsPerPoint;
    int levelWidth;
    int levelHeight;
};

} // namespace

// A side is halved only while the result still has a pixel for each one shown: 0.51 keeps 1080,
// 0.5 and 0.3 give 540, 0.25 gives 270. A scale of zero leaves the size alone.
TEST(DrawnLevelTest, PicturesAreHalvedToTheSurfacesScale) {
    const LevelCase cases[] = {
        {"one pixel per point", 1080, 2400, 1.0f, 1080, 2400},
        {"just above a half", 1080, 2400, 0.51f, 1080, 2400},
        {"half a pixel per point", 1080, 2400, 0.5f, 540, 1200},
        {"between a quarter and a half", 1080, 2400, 0.3f, 540, 1200},
        {"a quarter", 1080, 2400, 0.25f, 270, 600},
        {"odd sides round up", 1025, 3, 0.5f, 513, 2},
        {"a small picture too", 180, 120, 0.5f, 90, 60},
        {"a single pixel stays one", 1, 1, 0.25f, 1, 1},
        {"no scale known", 1080, 2400, 0.0f, 1080, 2400},
    };
    for (const LevelCase& c : cases) {
        DrawnLevel level = DrawnLevel::of(c.width, c.height, c.pixelsPerPoint);
        EXPECT_EQ(level.width, c.levelWidth) << c.name;
        EXPECT_EQ(level.height, c.levelHeight) << c.name;
    }
}

TEST(DrawnLevelTest, ReducingHalvesUntilTheLevelHoldsThePicture) {
    const Color4B teal(0, 128, 128, 255);
    Image full(1030, 8, teal);
    // Two halvings, rounding up: 1030 to 515 to 258, and 8 to 4 to 2.
    DrawnLevel level = DrawnLevel::of(1030, 8, 0.25f);
    ASSERT_FALSE(level.holds(full));

    Image reduced = level.reduce(full);
    EXPECT_EQ(reduced.getWidth(), 258);
    EXPECT_EQ(reduced.getHeight(), 2);
    EXPECT_TRUE(level.holds(reduced));
    // The last pixel of the last row, so the rounded-up column is checked too.
    EXPECT_EQ(reduced.getPixel(257, 1), teal);
    // Pixels already halved once need one more.
    EXPECT_EQ(level.reduce(full.halved()).getWidth(), 258);
}
