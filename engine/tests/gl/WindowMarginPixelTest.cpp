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

TEST_F(WindowMarginPixelTest, TheMarginsGoOnInThePicturesEdgeColoursAndShowNoCopyOfIt) {
    // Green at the left edge, blue at the right, a red band between that the column hides.
    Image picture(24, 48, OPAQUE_RED);
    for (int y = 0; y < 48; ++y) {
        picture.setPixel(0, y, OPAQUE_GREEN);
        picture.setPixel(23, y, OPAQUE_BLUE);
    }
    Director::getInstance()->getWindowBackdrop().setPicture(Texture2D::createWithImage(std::move(picture)));
    Scene* scene = Scene::create();
    Sprite* white = Sprite::createWithTexture(Texture2D::createWithImage(Image(400, 400, Color4B::WHITE)));
    white->setPosition(12, 24);
    scene->addChild(white);
    Image frame = drawScene(scene, Color4F::BLACK);
    EXPECT_TRUE(regionIs(frame, Rect(20, 0, 24, HEIGHT), OPAQUE_WHITE));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 20, HEIGHT), OPAQUE_GREEN)) << "a copy of the picture shows on the left";
    EXPECT_TRUE(regionIs(frame, Rect(44, 0, 20, HEIGHT), OPAQUE_BLUE)) << "a copy of the picture shows on the right";
}

TEST_F(WindowMarginPixelTest, WithoutABackdropTheMarginsKeepTheClearColour) {
    Image frame = drawScene(oversizedRedScene(), Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(20, 0, 24, HEIGHT), OPAQUE_RED));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 20, HEIGHT), OPAQUE_BLUE));
    EXPECT_TRUE(regionIs(frame, Rect(44, 0, 20, HEIGHT), OPAQUE_BLUE));
}
