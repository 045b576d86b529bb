#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/tests/gl/PixelCheck.h"
#include "engine/tests/gl/SceneOffscreenTest.h"

using namespace engine;
using engine::testing::regionIs;
using namespace engine::testing;
using engine::testing::SceneOffscreenTest;

namespace {

class SpriteFramePixelTest : public SceneOffscreenTest {};

// An 8 × 4 picture in quadrants (red top left, green top right, blue bottom left, white
// bottom right), stored upright or turned a quarter clockwise, at (2, 1) of a 12 × 10 sheet.
Texture2D* sheetWithPicture(bool rotated) {
    Image sheet(12, 10, Color4B::TRANSPARENT);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color4B color = y < 2 ? (x < 4 ? OPAQUE_RED : OPAQUE_GREEN) : (x < 4 ? OPAQUE_BLUE : OPAQUE_WHITE);
            // Turning clockwise takes the picture's left column to the stored top row.
            int sheetX = rotated ? 3 - y : x;
            int sheetY = rotated ? x : y;
            sheet.setPixel(2 + sheetX, 1 + sheetY, color);
        }
    }
    return Texture2D::createWithImage(std::move(sheet));
}

} // namespace

TEST_F(SpriteFramePixelTest, RotatedAndFlippedFramesShowThePictureTheRightWayRound) {
    struct Case {
        bool rotated;
        bool flippedX;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "rotated " << c.rotated << ", flipped " << c.flippedX);
        SpriteFrame* frame =
            SpriteFrame::create(sheetWithPicture(c.rotated), Rect(2, 1, 8, 4), c.rotated, Vec2::ZERO, Size(8, 4));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setFlippedX(c.flippedX);
        sprite->setScale(5); // 40 × 20 points, one quadrant 20 × 10
        sprite->setPosition(32, 24);
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        Image shown = drawScene(scene, Color4F::BLACK);
        // Quadrant centres, away from the blending at texel edges: x 12..52, y 14..34.
        Color4B topLeft = c.flippedX ? OPAQUE_GREEN : OPAQUE_RED;
        Color4B topRight = c.flippedX ? OPAQUE_RED : OPAQUE_GREEN;
        Color4B bottomLeft = c.flippedX ? OPAQUE_WHITE : OPAQUE_BLUE;
        Color4B bottomRight = c.flippedX ? OPAQUE_BLUE : OPAQUE_WHITE;
        EXPECT_TRUE(regionIs(shown, Rect(16, 27, 12, 4), topLeft));
        EXPECT_TRUE(regionIs(shown, Rect(36, 27, 12, 4), topRight));
        EXPECT_TRUE(regionIs(shown, Rect(16, 17, 12, 4), bottomLeft));
        EXPECT_TRUE(regionIs(shown, Rect(36, 17, 12, 4), bottomRight));
        EXPECT_TRUE(regionIs(shown, Rect(0, 0, 10, HEIGHT), OPAQUE_BLACK));
    }
}

TEST_F(SpriteFramePixelTest, TrimmedFrameDrawsItsPartWhereTheUntrimmedPictureHadIt) {
    // The 8 × 4 quadrant picture is all that was kept of a 20 × 12 original; its centre sat
    // 3 points right of and 2 points above the original's centre.
    SpriteFrame* frame =
        SpriteFrame::create(sheetWithPicture(false), Rect(2, 1, 8, 4), false, Vec2(3, 2), Size(20, 12));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(2);
    sprite->setPosition(10, 10);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Image shown = drawScene(scene, Color4F::BLACK);
    // Kept part in the original's points: x (20 - 8) / 2 + 3 = 9 .. 17, y (12 - 4) / 2 + 2 = 6 .. 10;
    // on screen, scaled 2 from (10, 10): x 28 .. 44, y 22 .. 30.
    EXPECT_TRUE(regionIs(shown, Rect(29, 27, 6, 2), OPAQUE_RED));
    EXPECT_TRUE(regionIs(shown, Rect(37, 23, 6, 2), OPAQUE_WHITE));
    EXPECT_TRUE(regionIs(shown, Rect(10, 10, 17, 24), OPAQUE_BLACK));
    EXPECT_TRUE(regionIs(shown, Rect(45, 10, 5, 24), OPAQUE_BLACK));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 12));
}

TEST_F(SpriteFramePixelTest, AFlipOrFrameChangedAfterASpriteWasDrawnShowsOnTheNextFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(sheetWithPicture(false), Rect(2, 1, 8, 4), false, Vec2::ZERO, Size(8, 4)));
    sprite->setScale(5);
    sprite->setPosition(32, 24);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    const Rect topLeft(16, 27, 12, 4);
    EXPECT_TRUE(regionIs(drawScene(scene, Color4F::BLACK), topLeft, OPAQUE_RED));
    sprite->setFlippedX(true);
    EXPECT_TRUE(regionIs(drawScene(scene, Color4F::BLACK), topLeft, OPAQUE_GREEN));
    // The same picture stored on its side, drawn unflipped again.
    sprite->setSpriteFrame(SpriteFrame::create(sheetWithPicture(true), Rect(2, 1, 8, 4), true, Vec2::ZERO, Size(8, 4)));
    sprite->setFlippedX(false);
    Image shown = drawScene(scene, Color4F::BLACK);
    EXPECT_TRUE(regionIs(shown, topLeft, OPAQUE_RED));
    EXPECT_TRUE(regionIs(shown, Rect(36, 17, 12, 4), OPAQUE_WHITE));
}
