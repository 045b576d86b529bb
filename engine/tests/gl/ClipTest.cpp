#include <gtest/gtest.h>

#include <cmath>

#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::OffscreenTest;
using engine::testing::regionIs;

namespace {

class ClipTest : public OffscreenTest {};

const Color4B BACKGROUND(0, 0, 255, 255);
const Color4B CONTENT(0, 255, 0, 255);
const Rect LEFT_HALF(0, 0, OffscreenTest::WIDTH / 2, OffscreenTest::HEIGHT);
const Rect RIGHT_HALF(OffscreenTest::WIDTH / 2, 0, OffscreenTest::WIDTH / 2, OffscreenTest::HEIGHT);
const Rect WHOLE_FRAME(0, 0, OffscreenTest::WIDTH, OffscreenTest::HEIGHT);

} // namespace

TEST_F(ClipTest, ContentShowsOnlyWhereTheStencilIsOpaqueOrOnlyOutsideWhenInverted) {
    // A stencil picture opaque on its left half and transparent on its right, over the frame.
    Texture2D* stencil = halvesTexture(WIDTH, HEIGHT, Color4B::WHITE, Color4B::TRANSPARENT);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        beginFrame(Color4F(BACKGROUND));
        renderer().beginClipMask(0.5f, inverted);
        fill(WHOLE_FRAME, Color4B::WHITE, stencil);
        renderer().beginClippedContent();
        fill(WHOLE_FRAME, CONTENT);
        renderer().endClip();
        Image frame = endFrame();
        EXPECT_TRUE(regionIs(frame, LEFT_HALF, inverted ? BACKGROUND : CONTENT));
        EXPECT_TRUE(regionIs(frame, RIGHT_HALF, inverted ? CONTENT : BACKGROUND));
    }
}

TEST_F(ClipTest, WithoutAlphaThresholdTheWholeStencilShapeClips) {
    Texture2D* stencil = halvesTexture(WIDTH, HEIGHT, Color4B::WHITE, Color4B::TRANSPARENT);
    beginFrame(Color4F(BACKGROUND));
    renderer().beginClipMask(1.0f, false);
    fill(Rect(0, 0, WIDTH, HEIGHT / 2), Color4B::WHITE, stencil);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, CONTENT);
    renderer().endClip();
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH, HEIGHT / 2), CONTENT));
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT / 2, WIDTH, HEIGHT / 2), BACKGROUND));
}

TEST_F(ClipTest, NestedClipsIntersectAndTheOuterOneHoldsAfterTheInnerEnds) {
    const Color4B LATER(255, 0, 0, 255);
    beginFrame(Color4F(BACKGROUND));
    renderer().beginClipMask(1.0f, false);
    fill(LEFT_HALF, Color4B::WHITE);
    renderer().beginClippedContent();
    renderer().beginClipMask(1.0f, true); // inner: everything but the top half
    fill(Rect(0, HEIGHT / 2, WIDTH, HEIGHT / 2), Color4B::WHITE);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, CONTENT);
    renderer().endClip();
    fill(Rect(0, HEIGHT - 8, WIDTH, 8), LATER); // only the outer clip applies again
    renderer().endClip();
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH / 2, HEIGHT / 2), CONTENT));
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT / 2, WIDTH / 2, HEIGHT / 2 - 8), BACKGROUND));
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT - 8, WIDTH / 2, 8), LATER));
    EXPECT_TRUE(regionIs(frame, RIGHT_HALF, BACKGROUND));
}

TEST_F(ClipTest, BarUnderAnInvertedStencilAtWidthTimesFractionShowsExactlyThatFraction) {
    const int BAR_Y = 10;
    const int BAR_HEIGHT = 12;
    for (float fraction : {0.0f, 0.25f, 0.5f, 0.8125f, 1.0f}) {
        SCOPED_TRACE(fraction);
        beginFrame(Color4F(BACKGROUND));
        renderer().beginClipMask(0.05f, true);
        fill(Rect(WIDTH * fraction, 0, WIDTH, HEIGHT), Color4B::WHITE);
        renderer().beginClippedContent();
        fill(Rect(0, BAR_Y, WIDTH, BAR_HEIGHT), CONTENT);
        renderer().endClip();
        Image frame = endFrame();
        int shown = 0;
        for (int x = 0; x < WIDTH; ++x) {
            shown += frame.getPixel(x, HEIGHT - 1 - (BAR_Y + BAR_HEIGHT / 2)) == CONTENT;
        }
        EXPECT_EQ(shown, static_cast<int>(std::lround(WIDTH * fraction)));
        if (shown > 0) {
            EXPECT_TRUE(regionIs(frame, Rect(0, BAR_Y, static_cast<float>(shown), BAR_HEIGHT), CONTENT, 0));
        }
    }
}
