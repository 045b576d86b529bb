#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/app/WindowBackdrop.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01);
}

// A design, its fit policy and the shapes its layout supports.
struct Fit {
    Size design;
    ResolutionPolicy policy;
    float narrowest, widest;
};

struct Shape {
    Size frame;
    Fit fit;
    Rect content;       // pixels from the bottom left
    Rect visible;       // design points
    Rect frameInPoints; // design points
};

const Fit kPortrait{{1080, 1920}, ResolutionPolicy::FIXED_WIDTH, 9.0f / 21, 3.0f / 4};
const Fit kLandscape{{1920, 1080}, ResolutionPolicy::NO_BORDER, 4.0f / 3, 16.0f / 9};

} // namespace

TEST(ViewShapeTest, TheDesignIsFittedIntoTheNearestSupportedShapeCentred) {
    const float tall = 400 * 21 / 9.0f; // a 9:21 content 400 pixels wide
    const Shape shapes[] = {
        // 16:9 monitor, portrait limited to 3:4: a column with margins left and right
        {{1920, 1080}, kPortrait, {555, 0, 810, 1080}, {0, 0, 1080, 1440}, {-740, 0, 2560, 1440}},
        // 1:3 window, limited to 9:21: margins above and below
        {{400, 1200}, kPortrait, {0, (1200 - tall) / 2, 400, tall}, {0, 0, 1080, 2520}, {0, -360, 1080, 3240}},
        // a supported shape has no margins
        {{540, 960}, kPortrait, {0, 0, 540, 960}, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
        // 21:9 TV, landscape limited to 16:9: the no-border fit no longer crops the height
        {{2560, 1080}, kLandscape, {320, 0, 1920, 1080}, {0, 0, 1920, 1080}, {-320, 0, 2560, 1080}},
        // 4:3 TV inside the range: cropped at the sides as before
        {{1440, 1080}, kLandscape, {0, 0, 1440, 1080}, {240, 0, 1440, 1080}, {240, 0, 1440, 1080}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(::testing::Message() << s.frame.width << "x" << s.frame.height);
        Harness harness(s.frame, s.fit.design, s.fit.policy);
        GLView* view = harness.view();
        view->setSupportedAspectRatios(s.fit.narrowest, s.fit.widest);
        view->setDesignResolutionSize(s.fit.design.width, s.fit.design.height, s.fit.policy);
        expectRect(view->getContentRect(), s.content);
        expectRect(view->getVisibleRect(), s.visible);
        expectRect(view->getFrameRectInPoints(), s.frameInPoints);
        EXPECT_EQ(view->hasMargins(), s.content.size != s.frame);
        // Touches land where the content is drawn, margins included.
        Vec2 corner = view->convertToDesign(Vec2(s.content.getMinX(), s.frame.height - s.content.getMinY()));
        EXPECT_NEAR(corner.x, s.visible.getMinX(), 0.01);
        EXPECT_NEAR(corner.y, s.visible.getMinY(), 0.01);
        Vec2 screen = harness.screenPointOf(s.visible.origin);
        EXPECT_NEAR(screen.x, s.content.getMinX(), 0.01);
    }
}

TEST(ViewShapeTest, ALaterFrameSizeKeepsTheShapeTheLayoutWasMadeFor) {
    Harness harness(Size(540, 960), Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH);
    GLView* view = harness.view();
    view->setSupportedAspectRatios(9.0f / 21, 3.0f / 4);
    view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
    // Maximised on a 16:9 screen: the 9:16 layout is scaled up, not re-fitted to 3:4.
    view->setFrameSize(Size(1920, 1080));
    expectRect(view->getContentRect(), Rect(656.25f, 0, 607.5f, 1080));
    expectRect(view->getVisibleRect(), Rect(0, 0, 1080, 1920));
    EXPECT_TRUE(view->hasMargins());
    // And back: no margins again.
    view->setFrameSize(Size(270, 480));
    expectRect(view->getContentRect(), Rect(0, 0, 270, 480));
    EXPECT_FALSE(view->hasMargins());
}

TEST(ViewShapeTest, TheBackdropCoversTheWindowWithThePictureAndItsEdgesDrawnOn) {
    Harness harness;
    WindowBackdrop backdrop;
    EXPECT_TRUE(backdrop.quadsFor(Rect(-740, 0, 2560, 1440), Rect(0, 0, 1080, 1440)).empty()) << "no picture";
    backdrop.setPicture(Texture2D::createWithImage(Image(1080, 2400, Color4B::WHITE)));

    // The picture at its own size centred on the visible area, then its left edge column
    // drawn on to the window's left side and its right one to the right side.
    std::vector<Quad> quads = backdrop.quadsFor(Rect(-740, 0, 2560, 1440), Rect(0, 0, 1080, 1440));
    ASSERT_EQ(quads.size(), 3u);
    const Quad& middle = quads[0];
    EXPECT_EQ(middle.bottomLeft.position, Vec2(0, -480));
    EXPECT_EQ(middle.topRight.position, Vec2(1080, 1920));
    EXPECT_EQ(middle.bottomLeft.texCoord, Vec2(0, 1));
    EXPECT_EQ(middle.topRight.texCoord, Vec2(1, 0));
    const Quad& left = quads[1];
    EXPECT_EQ(left.bottomLeft.position, Vec2(-740, -480));
    EXPECT_EQ(left.topRight.position, Vec2(0, 1920));
    EXPECT_EQ(left.bottomLeft.texCoord.x, 0);
    EXPECT_EQ(left.bottomRight.texCoord.x, 0) << "one column, not a copy";
    const Quad& right = quads[2];
    EXPECT_EQ(right.bottomLeft.position, Vec2(1080, -480));
    EXPECT_EQ(right.topRight.position, Vec2(1820, 1920));
    EXPECT_EQ(right.bottomLeft.texCoord.x, 1);
    EXPECT_EQ(right.bottomRight.texCoord.x, 1);

    // A window taller than the picture scales it up to cover the window, which it does alone.
    quads = backdrop.quadsFor(Rect(0, -360, 1080, 3240), Rect(0, 0, 1080, 2520));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].bottomLeft.position.y, -360, 0.01);
    EXPECT_NEAR(quads[0].topLeft.position.y, 2880, 0.01);
}
