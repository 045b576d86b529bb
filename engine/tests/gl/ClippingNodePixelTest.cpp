/*
 * Checks clipping at the level of scene nodes by drawing whole scenes offscreen and reading back
 * their pixels. One test clips a plain picture by a half-opaque stencil, both plain and inverted.
 * The other slides an inverted stencil across a bar, as a time display would, and compares the
 * frame column by column with a drawing of the unclipped bar.
 */
#include <gtest/gtest.h>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/tests/gl/PixelCheck.h"
#include "engine/tests/gl/SceneOffscreenTest.h"

using namespace engine;
using engine::testing::regionIs;
using engine::testing::SceneOffscreenTest;

namespace {

const Color4B BLUE(0, 0, 255, 255);

// The time bar of the game screen: the bar picture (220 × 44) on a 240 × 64 frame.
class ClippingNodePixelTest : public SceneOffscreenTest {
protected:
    // The 220 wide bar is centred on a frame 240 wide, which leaves 10 columns on either side: it
    // covers columns 10 to 229.
    static constexpr float BAR_LEFT = 10;
    static constexpr float BAR_WIDTH = 220;
    ClippingNodePixelTest() { _frame = Size(240, 64); }

    // The bar in a clipping node at the frame's centre; `stencil` (or none) clips it inverted.
    Scene* barScene(Sprite* stencil) {
        Scene* scene = Scene::create();
        // Without a stencil the bar is drawn whole, even though the node is set to inverted; that
        // drawing serves as the reference.
        ClippingNode* clipper = stencil ? ClippingNode::create(stencil) : ClippingNode::create();
        clipper->setAlphaThreshold(1.0f);
        clipper->setInverted(true);
        // The bar and the stencil are both placed relative to this point, so a stencil at (0, 0)
        // lies exactly over the bar.
        clipper->setPosition(120, 32);
        clipper->addChild(Sprite::create("countDown/changtiao_red.png"));
        scene->addChild(clipper);
        return scene;
    }
};

} // namespace

TEST_F(ClippingNodePixelTest, ContentShowsOnlyWhereTheStencilIsOpaqueAndInvertedOnlyOutside) {
    const Color4B GREEN(0, 255, 0, 255);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        // A stencil picture opaque on its left half only, covering the whole frame.
        Sprite* stencil = Sprite::createWithTexture(halvesTexture(240, 64, Color4B::WHITE, Color4B::TRANSPARENT));
        // With this anchor the picture reaches from the node's origin over the whole frame instead
        // of being centred on the corner.
        stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setAlphaThreshold(0.5f);
        clipper->setInverted(inverted);
        Sprite* content = Sprite::createWithTexture(Texture2D::createWithImage(Image(240, 64, GREEN)));
        content->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        clipper->addChild(content);
        Scene* scene = Scene::create();
        scene->addChild(clipper);

        Image frame = drawScene(scene, Color4F::BLUE);
        EXPECT_TRUE(regionIs(frame, Rect(0, 0, 120, 64), inverted ? BLUE : GREEN));
        EXPECT_TRUE(regionIs(frame, Rect(120, 0, 120, 64), inverted ? GREEN : BLUE));
    }
}

TEST_F(ClippingNodePixelTest, BarUnderAnInvertedStencilMovedToWidthTimesFractionShowsThatFraction) {
    Image wholeBar = drawScene(barScene(nullptr), Color4F::BLUE);
    // Stops here if the bar is missing; otherwise the columns below would compare background with
    // background and pass.
    ASSERT_FALSE(regionIs(wholeBar, Rect(BAR_LEFT + 10, 30, 1, 4), BLUE)) << "the bar picture did not draw";
    for (float fraction : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(fraction);
        Sprite* stencil = Sprite::create("countDown/changtiao_red.png");
        // At 0.25 the stencil moves by 55 and covers the bar from column 65 on, so columns 10 to
        // 64 stay visible.
        stencil->setPosition(BAR_WIDTH * fraction, 0);
        Image frame = drawScene(barScene(stencil), Color4F::BLUE);
        // Columns left of the stencil show the bar exactly; the rest shows the background.
        int shownColumns = 0;
        for (int x = 0; x < 240; ++x) {
            bool shown = x >= BAR_LEFT && x < BAR_LEFT + BAR_WIDTH * fraction;
            bool sameAsBar = true;
            for (int row = 0; row < 64 && sameAsBar; ++row) {
                Color4B wanted = shown ? wholeBar.getPixel(x, row) : BLUE;
                sameAsBar = frame.getPixel(x, row) == wanted;
            }
            EXPECT_TRUE(sameAsBar) << "column " << x;
            shownColumns += shown && sameAsBar;
        }
        // The fractions give whole numbers of columns (0, 55, 110, 165 and 220), so the cast loses
        // nothing.
        EXPECT_EQ(shownColumns, static_cast<int>(BAR_WIDTH * fraction));
    }
}
