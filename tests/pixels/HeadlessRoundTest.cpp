#include "pixels/HeadlessRound.h"
#include "CollimationLine.h"
#include "DotSprite.h"
#include "engine/scene/Label.h"

using engine::Vec2;

// Aim, fire, land, burst.
TEST_F(HeadlessRoundTest, AimFireLandBurstAndTheScoreRises) {
    // Two reds wait in the second row; a red shot straight up lands under them.
    layOut({"yyyyyyyyyy", "bbbbrrbbbb"});
    field()->getWaitBubble()->resetBubbleType(BubbleType::Red);
    const Vec2 arrow = field()->getArrow()->getPosition();

    harness.touchBegin(harness.screenPointOf(arrow + Vec2(0, 900)));
    harness.touchMove(harness.screenPointOf(arrow + Vec2(0, 1000)));
    harness.step();
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("round-aiming.png")));
    // The aiming line: its first dot is drawn above the arrow.
    engine::Image aiming = frame();
    DotSprite* firstDot = field()->getCollimationLine()->getDots().at(0);
    ASSERT_TRUE(firstDot->isVisible());
    Vec2 dot = harness.screenPointOf(firstDot->getPosition());
    engine::Color4B pixel = aiming.getPixel(static_cast<int>(dot.x), static_cast<int>(dot.y));
    EXPECT_GT(pixel.r + pixel.g + pixel.b, 3 * 150) << "no bright dot where the aiming line starts";

    const int scoreBefore = game()->getScore();
    harness.touchEnd(harness.screenPointOf(arrow + Vec2(0, 1000)));
    harness.advance(1.5f);
    EXPECT_EQ(game()->getScore(), scoreBefore + 30);
    EXPECT_EQ(field()->getBubbleAtIndex(1, 4), nullptr);
    EXPECT_EQ(field()->getBubbleAtIndex(1, 5), nullptr);
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("round-after-burst.png")));
    EXPECT_EQ(game()->getScoreLabel()->getString(), std::to_string(scoreBefore + 30));
}
