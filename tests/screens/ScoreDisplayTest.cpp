/*
 * Checks the pop-up that shows the points won, with an optional rubine icon, by advancing time and
 * reading scale, position and opacity at chosen moments. The pop-up hangs on a common layer in a
 * running scene, since its animations and its removal depend on frames passing there. The text is
 * finished by 1.7 s and the icon by 2.0 s, but the pop-up stays attached until 5 s. Pausing the
 * layer must stop all of this together.
 */
#include "screens/ScoreDisplay.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "screens/GameCommonLayer.h"
#include "tests/support/GameTest.h"

using engine::Vec2;

// Pop-ups on a pop-up layer of a running scene, as the game screen holds them.
class ScoreDisplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        popups = GameCommonLayer::create();
        scene->addChild(popups);
        harness.runScene(scene);
    }

    ScoreDisplay* show(int points, bool rubine) {
        ScoreDisplay* popup = ScoreDisplay::create(points, rubine);
        popup->setPosition(Vec2(300, 900));
        popups->addChild(popup);
        return popup;
    }
    // Returns the first label among the direct children, or null if there is none.
    static engine::Label* text(ScoreDisplay* popup) {
        for (engine::Node* child : popup->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label;
            }
        }
        return nullptr;
    }
    // Reads through the pointer, so a test that expects the removal must retain the pop-up first.
    bool attached(ScoreDisplay* popup) const { return popup->getParent() == popups; }

    engine::testing::Harness harness;
    GameCommonLayer* popups = nullptr;
};

TEST_F(ScoreDisplayTest, ZeroPointsWithoutRubineShowPlusZeroAndNoIcon) {
    ScoreDisplay* popup = show(0, false);
    ASSERT_NE(text(popup), nullptr);
    EXPECT_EQ(text(popup)->getString(), "+0");
    EXPECT_EQ(popup->getRubineSprite(), nullptr);
    EXPECT_EQ(popup->getChildrenCount(), 1u);
    popup->rubineMoveEnd(); // nothing to hide, nothing to crash on
}

TEST_F(ScoreDisplayTest, TheTextSpringsUpRisesAndFades) {
    ScoreDisplay* popup = show(76, false);
    engine::Label* label = text(popup);
    EXPECT_EQ(label->getString(), "+76");
    EXPECT_FLOAT_EQ(label->getScale(), 0.1f);
    harness.advance(1.0f);
    EXPECT_EQ(label->getOpacity(), 255); // held until 1.1 s
    harness.advance(0.15f);              // the spring has settled, the rise has begun
    EXPECT_NEAR(label->getScale(), 1.0f, 1e-4);
    // This is 1.7 s after the start: the text has risen by 30 and faded. An opacity of 1 is let
    // through for rounding in the last step.
    harness.advance(0.55f);
    EXPECT_NEAR(label->getPositionY(), 30, 1e-3);
    EXPECT_LE(label->getOpacity(), 1);
}

TEST_F(ScoreDisplayTest, TheRubineIconRisesUnderTheTextAndHidesAtItsEnd) {
    ScoreDisplay* popup = show(84, true);
    engine::Sprite* icon = popup->getRubineSprite();
    ASSERT_NE(icon, nullptr);
    // The icon starts half its unscaled height below -30, so at full size its upper edge would lie
    // on that line. By 2.0 s it has risen 30 from there.
    const float below = -30 - icon->getContentSize().height * 0.5f;
    EXPECT_FLOAT_EQ(icon->getPositionY(), below);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.05f);
    ASSERT_EQ(icon->getChildrenCount(), 1u);
    engine::Node* glow = icon->getChildren().at(0);
    EXPECT_EQ(glow->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(glow->getScale(), 2.4f);

    harness.advance(1.5f);
    EXPECT_NEAR(icon->getScale(), 0.6f, 1e-4);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_NE(glow->getRotation(), 0);
    harness.advance(0.5f); // 2.0 s: past the icon's fade
    EXPECT_NEAR(icon->getPositionY(), below + 30, 1e-3);
    EXPECT_FALSE(icon->isVisible());
}

TEST_F(ScoreDisplayTest, ItIsRemovedFiveSecondsAfterCreation) {
    ScoreDisplay* popup = show(30, true);
    // The layer gives up its hold when the pop-up is removed. The extra reference keeps the object
    // alive for the last attached() call and is returned at the end.
    popup->retain();
    harness.advance(4.9f);
    EXPECT_TRUE(attached(popup));
    harness.advance(0.2f);
    EXPECT_FALSE(attached(popup));
    popup->release();
}

TEST_F(ScoreDisplayTest, APauseFreezesEveryAnimationAndLengthensItsLife) {
    ScoreDisplay* popup = show(120, true);
    popup->retain();
    engine::Node* glow = popup->getRubineSprite()->getChildren().at(0);
    harness.advance(0.5f);
    const float textScale = text(popup)->getScale();
    const float iconScale = popup->getRubineSprite()->getScale();
    const float glowTurn = glow->getRotation();

    // Only the layer is paused, so the pause has to reach down to the pop-up, its text, its icon
    // and the glow inside the icon. Ten seconds are twice the normal life, so a removal timer that
    // kept running would show at once.
    popups->pause();
    harness.advance(10.0f);
    EXPECT_TRUE(attached(popup));
    EXPECT_FLOAT_EQ(text(popup)->getScale(), textScale);
    EXPECT_FLOAT_EQ(popup->getRubineSprite()->getScale(), iconScale);
    EXPECT_FLOAT_EQ(glow->getRotation(), glowTurn);

    popups->resume();
    harness.advance(2.0f);
    EXPECT_LE(text(popup)->getOpacity(), 1); // the animation ran to its end
    EXPECT_FALSE(popup->getRubineSprite()->isVisible());
    // With 0.5 s lived before the pause, 2.0 + 2.4 s make 4.9 s, just before the end; the next 0.2
    // s pass the 5 s mark.
    harness.advance(2.4f);
    EXPECT_TRUE(attached(popup));
    harness.advance(0.2f); // 4.5 s after the resume
    EXPECT_FALSE(attached(popup));
    popup->release();
}
