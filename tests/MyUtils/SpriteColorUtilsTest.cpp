/*
 * Checks the nodes createWhiteSprite builds: a picture sprite with one clipping child, whose
 * stencil has the picture's size and whose single child is the overlay. A picture that cannot be
 * found must still give a usable, empty sprite.
 */
#include "MyUtils/SpriteColorUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "tests/support/GameTest.h"

using SpriteColorUtilsTest = GameTest;

TEST_F(SpriteColorUtilsTest, TheOverlayCoversThePictureClippedByItsOwnShape) {
    engine::testing::Harness harness;
    engine::Sprite* button = SpriteColorUtils::createWhiteSprite("shopScreen/buy_empty.png");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    auto* clipper = dynamic_cast<engine::ClippingNode*>(button->getChildren().at(0));
    ASSERT_NE(clipper, nullptr);
    EXPECT_EQ(clipper->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 0.8f);

    auto* stencil = dynamic_cast<engine::Sprite*>(clipper->getStencil());
    ASSERT_NE(stencil, nullptr);
    // Anchored at its corner, the stencil extends from the clipper's origin instead of being
    // centred on it.
    EXPECT_EQ(stencil->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(stencil->getContentSize(), button->getContentSize());

    ASSERT_EQ(clipper->getChildrenCount(), 1u);
    engine::Node* overlay = clipper->getChildren().at(0);
    const engine::Size size = button->getContentSize();
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    // The overlay's own size does not matter, only its size after scaling: one 10 points wide over
    // a picture of 200 needs a scale of 20.
    EXPECT_FLOAT_EQ(overlay->getContentSize().width * overlay->getScaleX(), size.width);
    EXPECT_FLOAT_EQ(overlay->getContentSize().height * overlay->getScaleY(), size.height);
}

TEST_F(SpriteColorUtilsTest, AMissingPictureGivesAnEmptySpriteAndOneLine) {
    engine::testing::Harness harness;
    engine::Sprite* button = SpriteColorUtils::createWhiteSprite("shopScreen/no_such_button.png");
    // Callers get a sprite even on failure, so they can add it to a scene without a null check.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(harness.log().count("shopScreen/no_such_button.png"), 1u);
}
