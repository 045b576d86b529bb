#include <filesystem>

#include "CollimationLine.h"
#include "DotSprite.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "field/FieldFixture.h"

using engine::Vec2;

namespace {

// The pictures the round leaves behind, for a person to look at.
std::string screenshotPath(const char* name) { return (std::filesystem::path(TUVIK_SCREENSHOT_DIR) / name).string(); }

} // namespace

// A round on a real GL context through Mesa: aim, fire, land, burst.
class HeadlessRoundTest : public FieldFixture {
protected:
    void SetUp() override {
        _backend = engine::OffscreenBackend::create(1080, 1920);
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        harness.useRenderer(&_backend->getRenderer());
        FieldFixture::SetUp();
    }
    void TearDown() override { harness.useRenderer(nullptr); }

    engine::Image frame() { return _backend->getRenderer().readFrame(); }

    std::unique_ptr<engine::OffscreenBackend> _backend;
};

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
