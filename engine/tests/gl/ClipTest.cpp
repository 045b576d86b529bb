/*
 * Draws small offscreen frames with the renderer's clipping calls and checks the resulting pixels
 * by region. A clip has a fixed order of calls: beginClipMask, the drawing that forms the mask,
 * beginClippedContent, the content, then endClip. What is drawn as mask does not appear in the
 * frame; it decides where the content may. The tests vary the alpha threshold, inversion, nesting
 * and the shape of the mask, and look at what remains after a clip has ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/testing/LogCapture.h"
#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::OffscreenTest;
using engine::testing::regionIs;
using namespace engine::testing;

namespace {

class ClipTest : public OffscreenTest {};

// Rectangles count y from the bottom of the frame, whereas getPixel counts rows from the top. That
// is why the pixel reads below turn y into HEIGHT - 1 - y.
const Rect LEFT_HALF(0, 0, OffscreenTest::WIDTH / 2, OffscreenTest::HEIGHT);
const Rect RIGHT_HALF(OffscreenTest::WIDTH / 2, 0, OffscreenTest::WIDTH / 2, OffscreenTest::HEIGHT);
const Rect WHOLE_FRAME(0, 0, OffscreenTest::WIDTH, OffscreenTest::HEIGHT);

} // namespace

TEST_F(ClipTest, ContentShowsOnlyWhereTheStencilIsOpaqueOrOnlyOutsideWhenInverted) {
    // A stencil picture opaque on its left half and transparent on its right, over the frame.
    Texture2D* stencil = halvesTexture(WIDTH, HEIGHT, Color4B::WHITE, Color4B::TRANSPARENT);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        beginFrame(Color4F(OPAQUE_BLUE));
        // The threshold of 0.5 lies between the two alphas of the picture, so its opaque half
        // belongs to the mask and its transparent half does not.
        renderer().beginClipMask(0.5f, inverted);
        fill(WHOLE_FRAME, Color4B::WHITE, stencil);
        renderer().beginClippedContent();
        fill(WHOLE_FRAME, OPAQUE_GREEN);
        renderer().endClip();
        Image frame = endFrame();
        EXPECT_TRUE(regionIs(frame, LEFT_HALF, inverted ? OPAQUE_BLUE : OPAQUE_GREEN));
        EXPECT_TRUE(regionIs(frame, RIGHT_HALF, inverted ? OPAQUE_GREEN : OPAQUE_BLUE));
    }
}

TEST_F(ClipTest, WithoutAlphaThresholdTheWholeStencilShapeClips) {
    Texture2D* stencil = halvesTexture(WIDTH, HEIGHT, Color4B::WHITE, Color4B::TRANSPARENT);
    beginFrame(Color4F(OPAQUE_BLUE));
    // At a threshold of 1 the picture's alpha plays no part. The transparent right half counts as
    // mask too, so green fills the bottom half over its whole width.
    renderer().beginClipMask(1.0f, false);
    fill(Rect(0, 0, WIDTH, HEIGHT / 2), Color4B::WHITE, stencil);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, OPAQUE_GREEN);
    renderer().endClip();
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH, HEIGHT / 2), OPAQUE_GREEN));
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT / 2, WIDTH, HEIGHT / 2), OPAQUE_BLUE));
}

TEST_F(ClipTest, NestedClipsIntersectAndTheOuterOneHoldsAfterTheInnerEnds) {
    beginFrame(Color4F(OPAQUE_BLUE));
    renderer().beginClipMask(1.0f, false);
    fill(LEFT_HALF, Color4B::WHITE);
    renderer().beginClippedContent();
    renderer().beginClipMask(1.0f, true); // inner: everything but the top half
    fill(Rect(0, HEIGHT / 2, WIDTH, HEIGHT / 2), Color4B::WHITE);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, OPAQUE_GREEN);
    renderer().endClip();
    // This strip lies in the top half, which the inner clip had shut out. It now appears, but in
    // the left half alone, since the outer clip is still open.
    fill(Rect(0, HEIGHT - 8, WIDTH, 8), OPAQUE_RED); // only the outer clip applies again
    renderer().endClip();
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH / 2, HEIGHT / 2), OPAQUE_GREEN));
    // The part of the top left quarter below the red strip stays blue, because the inner clip kept
    // the green content out of it.
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT / 2, WIDTH / 2, HEIGHT / 2 - 8), OPAQUE_BLUE));
    EXPECT_TRUE(regionIs(frame, Rect(0, HEIGHT - 8, WIDTH / 2, 8), OPAQUE_RED));
    EXPECT_TRUE(regionIs(frame, RIGHT_HALF, OPAQUE_BLUE));
}

TEST_F(ClipTest, BarUnderAnInvertedStencilAtWidthTimesFractionShowsExactlyThatFraction) {
    const int BAR_Y = 10;
    const int BAR_HEIGHT = 12;
    // A threshold below 1 clips by the stencil, 1 by the scissor: both cut at the same pixel.
    for (auto [threshold, fraction] : {std::pair(0.05f, 0.0f), std::pair(0.05f, 0.25f), std::pair(0.05f, 0.8125f),
                                       std::pair(1.0f, 0.0f), std::pair(1.0f, 0.25f), std::pair(1.0f, 0.5f),
                                       std::pair(1.0f, 0.8125f), std::pair(1.0f, 1.0f), std::pair(1.0f, 0.3f)}) {
        SCOPED_TRACE(::testing::Message() << "threshold " << threshold << ", fraction " << fraction);
        beginFrame(Color4F(OPAQUE_BLUE));
        renderer().beginClipMask(threshold, true);
        // The mask starts at the fraction and runs past the right edge of the frame, so the
        // inverted clip leaves the columns to its left. At fraction 0 it covers the frame and
        // nothing shows; at 1 it lies wholly outside and the entire bar shows.
        fill(Rect(WIDTH * fraction, 0, WIDTH, HEIGHT), Color4B::WHITE);
        renderer().beginClippedContent();
        fill(Rect(0, BAR_Y, WIDTH, BAR_HEIGHT), OPAQUE_GREEN);
        renderer().endClip();
        Image frame = endFrame();
        int shown = 0;
        for (int x = 0; x < WIDTH; ++x) {
            // Counts along one row through the middle of the bar, at y = 10 + 6 = 16 from the
            // bottom. Each comparison adds 0 or 1.
            shown += frame.getPixel(x, HEIGHT - 1 - (BAR_Y + BAR_HEIGHT / 2)) == OPAQUE_GREEN;
        }
        // The cut falls on the nearest pixel edge: on a frame 64 wide, 0.3 gives 19.2 and so 19
        // columns.
        EXPECT_EQ(shown, static_cast<int>(std::lround(WIDTH * fraction)));
        if (shown > 0) {
            // The count alone would accept green columns anywhere in the row; this demands that
            // they start at the left edge and fill the bar's height.
            EXPECT_TRUE(regionIs(frame, Rect(0, BAR_Y, static_cast<float>(shown), BAR_HEIGHT), OPAQUE_GREEN, 0));
        }
    }
}

TEST_F(ClipTest, ClipsDeeperThanTheStencilHoldsAreLoggedOnceAndDrawUnclipped) {
    engine::testing::LogCapture log;
    beginFrame(Color4F(OPAQUE_BLUE));
    // Two levels more than the eight that can be held. All levels use the same half as mask, so
    // leaving out the last two does not change the visible result.
    const int depth = 10;
    for (int level = 0; level < depth; ++level) {
        renderer().beginClipMask(1.0f, false);
        fill(LEFT_HALF, Color4B::WHITE);
        renderer().beginClippedContent();
    }
    fill(WHOLE_FRAME, OPAQUE_GREEN); // the eight real levels still clip it to the left half
    // Begins and ends must pair up for the levels beyond the limit as well: ten of each. An
    // unmatched one would leave a clip open for the red strip.
    for (int level = 0; level < depth; ++level) {
        renderer().endClip();
    }
    fill(Rect(0, 0, WIDTH, 4), OPAQUE_RED); // and every clip has ended
    Image frame = endFrame();
    // Two levels go over the limit, but the message may appear just once.
    EXPECT_EQ(log.count("clips nested deeper than 8"), 1u);
    EXPECT_TRUE(regionIs(frame, Rect(0, 4, WIDTH / 2, HEIGHT - 4), OPAQUE_GREEN));
    EXPECT_TRUE(regionIs(frame, Rect(WIDTH / 2, 4, WIDTH / 2, HEIGHT - 4), OPAQUE_BLUE));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH, 4), OPAQUE_RED));
}

TEST_F(ClipTest, AClipByShapeMidFrameKeepsWhatWasDrawnAndTheFramesAfterItDrawAsBefore) {
    Texture2D* stencil = halvesTexture(WIDTH, HEIGHT, Color4B::WHITE, Color4B::TRANSPARENT);
    const Rect bottom(0, 0, WIDTH, HEIGHT / 2);
    const Rect top(0, HEIGHT / 2, WIDTH, HEIGHT / 2);
    // The window has no stencil: the first clip by shape moves the frame onto one, the frame
    // after it starts there, and the one after that goes back to the window.
    for (bool clipped : {true, true, false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "plain");
        beginFrame(Color4F(OPAQUE_BLUE));
        // Drawn before the clip starts, so the red has to survive the move of the frame onto a
        // target with a stencil.
        fill(top, OPAQUE_RED);
        if (clipped) {
            renderer().beginClipMask(0.5f, false);
            fill(WHOLE_FRAME, Color4B::WHITE, stencil);
            renderer().beginClippedContent();
            fill(bottom, OPAQUE_GREEN);
            renderer().endClip();
        } else {
            fill(bottom, OPAQUE_GREEN);
        }
        Image frame = endFrame();
        EXPECT_TRUE(regionIs(frame, top, OPAQUE_RED));
        EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH / 2, HEIGHT / 2), OPAQUE_GREEN));
        // The clip is the sole difference between the two kinds of frame: it keeps green out of
        // the bottom right quarter, which a plain frame fills. The fourth turn clips again after a
        // plain frame.
        EXPECT_TRUE(regionIs(frame, Rect(WIDTH / 2, 0, WIDTH / 2, HEIGHT / 2), clipped ? OPAQUE_BLUE : OPAQUE_GREEN));
    }
}

TEST_F(ClipTest, MasksThatAreNoRowOfSeparateUprightRectanglesClipByTheirShape) {
    // A diamond: its bounding box's corners lie outside it.
    Quad diamond = Quad::make(Rect(-12, -12, 24, 24),
                              AffineTransform::translation(32, 24) * AffineTransform::rotationClockwise(45),
                              Rect(0, 0, 1, 1), Color4B::WHITE);
    // Two overlapping squares: content drawn once per square would blend twice where they meet.
    Quad overlapping[] = {Quad::make(Rect(8, 8, 24, 24), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE),
                          Quad::make(Rect(20, 8, 24, 24), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE)};
    // Half transparent, so that blending twice gives another colour than blending once. With an
    // opaque red the overlap would look right either way.
    const Color4B halfRed = Quad::tintColor(Color3B::RED, 128, true);

    beginFrame(Color4F(OPAQUE_BLUE));
    renderer().beginClipMask(1.0f, false);
    renderer().drawQuads(nullptr, &diamond, 1);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, OPAQUE_GREEN);
    renderer().endClip();
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(30, 22, 4, 4), OPAQUE_GREEN));
    // The square of side 24 turned by 45 degrees reaches about 17 from its centre at (32, 24), so
    // its box starts near (15, 7). Clipping by that box instead of the shape would turn this
    // corner green.
    EXPECT_TRUE(regionIs(frame, Rect(15, 7, 4, 4), OPAQUE_BLUE)) << "a corner of the diamond's box shows";

    beginFrame(Color4F(OPAQUE_BLUE));
    renderer().beginClipMask(1.0f, false);
    renderer().drawQuads(nullptr, overlapping, 2);
    renderer().beginClippedContent();
    fill(WHOLE_FRAME, halfRed);
    renderer().endClip();
    frame = endFrame();
    // A reference pixel at (12, 12), inside the first square but left of the second, which starts
    // at x = 20. The squares share x from 20 to 32, and the region compared below lies within
    // that.
    Color4B once = frame.getPixel(12, HEIGHT - 1 - 12);
    // Without this check a frame in which no content was drawn would pass the comparison of the
    // overlap.
    EXPECT_NE(once, OPAQUE_BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(22, 10, 8, 20), once)) << "the overlap blends twice";
    EXPECT_TRUE(regionIs(frame, Rect(46, 0, 18, HEIGHT), OPAQUE_BLUE));
}
