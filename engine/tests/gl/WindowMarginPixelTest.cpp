#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/tests/gl/PixelCheck.h"
#include "engine/tests/gl/SceneOffscreenTest.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A 64 × 48 frame showing a design limited to half as wide as high: a 24-pixel column in
// the middle, margins of 20 pixels on either side.
class WindowMarginPixelTest : public SceneOffscreenTest {
protected:
    void SetUp() override {
        SceneOffscreenTest::SetUp();
        _harness->view()->setSupportedAspectRatios(0.25f, 0.5f);
        _harness->view()->setDesignResolutionSize(24, 48, ResolutionPolicy::FIXED_WIDTH);
    }
    void TearDown() override {
        Director::getInstance()->getWindowBackdrop().setPicture(nullptr);
        SceneOffscreenTest::TearDown();
    }

    // A red sprite far larger than the screen: whatever of it lies outside the design
    // area must not show in the margins.
    static Scene* oversizedRedScene() {
        Scene* scene = Scene::create();
        Sprite* red = Sprite::createWithTexture(Texture2D::createWithImage(Image(400, 400, Color4B::WHITE)));
        red->setColor(Color3B::RED);
        red->setPosition(12, 24);
        scene->addChild(red);
        return scene;
    }
};

} // namespace

TEST_F(WindowMarginPixelTest, TheSceneStaysInsideItsColumnAndTheBackdropFillsTheMargins) {
    Director::getInstance()->getWindowBackdrop().setPicture(
        Texture2D::createWithImage(Image(24, 48, Color4B(0, 255, 0, 255))));
    Image frame = drawScene(oversizedRedScene(), Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(20, 0, 24, HEIGHT), OPAQUE_RED));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 20, HEIGHT), OPAQUE_GREEN));
    EXPECT_TRUE(regionIs(frame, Rect(44, 0, 20, HEIGHT), OPAQUE_GREEN));
}

TEST_F(WindowMarginPixelTest, WithoutABackdropTheMarginsKeepTheClearColour) {
    Image frame = drawScene(oversizedRedScene(), Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(20, 0, 24, HEIGHT), OPAQUE_RED));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 20, HEIGHT), OPAQUE_BLUE));
    EXPECT_TRUE(regionIs(frame, Rect(44, 0, 20, HEIGHT), OPAQUE_BLUE));
}
