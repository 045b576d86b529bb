/*
 * Checks 2D transforms and rectangle arithmetic against results worked out by hand, then the path
 * of a log call to an installed sink. The geometry tests are pure computations on values, while
 * the log test swaps the shared sink and has to restore it.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/testing/ExpectedAsserts.h"

using namespace engine;

TEST(GeometryTest, TransformComposesRightToLeftAndInverts) {
    AffineTransform move = AffineTransform::translation(10, 0);
    AffineTransform scale = AffineTransform::scaling(2, 3);
    // scale first, then move
    Vec2 p = (move * scale).apply(Vec2(1, 1));
    // (1, 1) is scaled to (2, 3) and then moved to (12, 3); moving first would give x = 22.
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 3);
    Vec2 back = (move * scale).inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(GeometryTest, RotationIsClockwiseInDegrees) {
    Vec2 p = AffineTransform::rotationClockwise(90).apply(Vec2(0, 1));
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
}

TEST(GeometryTest, RectangleBoundsAfterRotationAndUnion) {
    // A clockwise quarter turn takes (x, y) to (y, -x), so corner (4, 2) lands on (2, -4) and the
    // bounds become 2 wide and 4 high.
    Rect r = AffineTransform::rotationClockwise(90).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(r.size.width, 2, 1e-5);
    EXPECT_NEAR(r.size.height, 4, 1e-5);
    Rect u = Rect(0, 0, 1, 1).unionWithRect(Rect(2, -1, 1, 1));
    EXPECT_EQ(u, Rect(0, -1, 3, 2));
    // (3, 1) is the union's top right corner, so points on the edge count as inside.
    EXPECT_TRUE(u.containsPoint(Vec2(3, 1)));
    EXPECT_FALSE(u.containsPoint(Vec2(3.01f, 1)));
}

TEST(LogTest, CaptureSeesLevelCategoryAndFormattedText) {
    std::vector<LogRecord> seen;
    LogSink previous = setLogSink([&seen](const LogRecord& r) { seen.push_back(r); });
    engine::testing::ExpectedAsserts asserts;
    logMessage(LogLevel::Error, LogCategory::Render, "missing %s (%d)", "a.png", 3);
    log("horizontal screen scale : %f", 0.7);
    ENGINE_ASSERT(1 + 1 == 3, "not find bubble type");
    // The sink holds a reference to the local `seen`, so it must be gone before the test returns.
    setLogSink(previous);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, LogLevel::Error);
    EXPECT_EQ(seen[0].category, LogCategory::Render);
    EXPECT_EQ(seen[0].message, "missing a.png (3)");
    EXPECT_EQ(seen[1].message, "horizontal screen scale : 0.700000");
    EXPECT_EQ(seen[2].level, LogLevel::Assert);
    EXPECT_NE(seen[2].message.find("not find bubble type"), std::string::npos);
    EXPECT_EQ(asserts.count("not find bubble type"), 1u); // heard besides the sink
}
