#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LostContext.h"
#include "engine/testing/SamePicture.h"
#include "pixels/HeadlessRound.h"
#include "screens/ResultPanel.h"

using engine::Image;
using engine::Vec2;

// The game's screens when Android takes the GL context while the game is away: the frame
// after the new context is the frame the same moment shows without the loss, to the byte.
class ContextLossPixelTest : public HeadlessRoundTest {
protected:
    // The context goes and a new one comes on a surface holding anything (a loud magenta).
    void loseContext() {
        ASSERT_TRUE(_backend->replaceContext());
        engine::testing::paintNewSurface();
    }
    // Frames that stop the clock: the screen as it stands, drawn again.
    Image frameOfThisMoment() {
        harness.step(0);
        return frame();
    }
    void expectTheSameFrameAfterALoss(const char* screenshot) {
        const Image before = frameOfThisMoment();
        ASSERT_EQ(frameOfThisMoment().getData(), before.getData()) << "the moment does not stand still";
        loseContext();
        const Image after = frameOfThisMoment();
        EXPECT_TRUE(engine::testing::samePicture(after, before));
        EXPECT_NE(after.getPixel(after.getWidth() / 2, 5), engine::Color4B(255, 0, 255, 255));
        ASSERT_TRUE(_backend->saveScreenshot(screenshotPath(screenshot)));
    }
};

TEST_F(ContextLossPixelTest, InARoundWhileAiming) {
    const Vec2 arrow = field()->getArrow()->getPosition();
    harness.touchBegin(harness.screenPointOf(arrow + Vec2(-300, 900)));
    harness.advance(1.0f);
    expectTheSameFrameAfterALoss("context-loss-round.png");
}

TEST_F(ContextLossPixelTest, OnTheResultPanelWithTheSharePictureDrawn) {
    game()->addScore(12340);
    game()->showGameOver();
    waitForSharePicture();
    harness.advance(0.5f);
    expectTheSameFrameAfterALoss("context-loss-result-panel.png");
}

// The result panel's pictures decode in the background when the context goes; the panel
// they make is the one a run without the loss shows.
TEST_F(ContextLossPixelTest, DuringTheResultPanelsBackgroundDecodes) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    auto resultPanelAt = [&](bool lose) {
        Common::setRandomSeed(7);
        NotificationShop::getInstance()->setElixierNum(NotificationShop::kMaxElixier); // a round takes one
        engine::Director::getInstance()->replaceScene(GameScene::createScene());
        harness.advance(2.5f);
        cache->removeUnusedTextures(); // the last panel's pictures decode again
        ResultPanel::preloadPictures();
        if (lose) {
            loseContext();
        }
        game()->addScore(700);
        game()->showGameOver();
        harness.advance(0.5f);
        return frame();
    };
    Settings::setInteger("BestSocre", 90000); // neither round beats it
    const Image without = resultPanelAt(false);
    const Image with = resultPanelAt(true);
    EXPECT_TRUE(engine::testing::samePicture(with, without));
    ASSERT_TRUE(_backend->saveScreenshot(screenshotPath("context-loss-result-decoding.png")));
}
