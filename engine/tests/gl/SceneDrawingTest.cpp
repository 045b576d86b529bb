/*
 * Draws small scenes of sprites, draw nodes and render textures offscreen and checks regions of
 * the resulting pixels. Each test builds its nodes and has drawScene run one frame over a blue
 * background, except the saving test, which draws into a render texture and reads the PNG back.
 * Points are pixels here and y grows upwards, so expected regions follow directly from the nodes'
 * positions.
 */
#include <gtest/gtest.h>

#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/tests/gl/PixelCheck.h"
#include "engine/tests/gl/SceneOffscreenTest.h"

using namespace engine;
using engine::testing::loadRgbPng;
using engine::testing::regionIs;
using engine::testing::SceneOffscreenTest;

namespace {

class SceneDrawingTest : public SceneOffscreenTest {};

const Color4B BLUE(0, 0, 255, 255);
const Color4B RED(255, 0, 0, 255);
const Color4B GREEN(0, 255, 0, 255);

Sprite* whiteSprite(int width, int height) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(width, height, Color4B::WHITE)));
}

} // namespace

TEST_F(SceneDrawingTest, SpriteAtOpacity128BlendsHalfwayOverItsBackground) {
    Scene* scene = Scene::create();
    Sprite* sprite = whiteSprite(20, 20);
    sprite->setColor(Color3B::RED);
    // Opacity 128 gives red 255 * 128 / 255 = 128 and leaves 255 - 128 = 127 of the blue behind
    // it.
    sprite->setOpacity(128);
    sprite->setPosition(20, 24); // anchored at its centre: covers x 10..30, y 14..34
    scene->addChild(sprite);
    Image frame = drawScene(scene, Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(10, 14, 20, 20), Color4B(128, 0, 127, 255)));
    // Starts at x 31, leaving out the column next to the sprite's right edge at x 30.
    EXPECT_TRUE(regionIs(frame, Rect(31, 0, WIDTH - 31, HEIGHT), BLUE));
}

TEST_F(SceneDrawingTest, DrawNodeDrawsItsShapesInItsOwnSpaceAndFadesWithItsOpacity) {
    Scene* scene = Scene::create();
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(8, 4);
    shapes->drawSolidRect(Vec2(0, 0), Vec2(16, 10), Color4F::RED);
    shapes->drawSegment(Vec2(20, 5), Vec2(40, 5), 3, Color4F::GREEN);
    // With the node at y 4 the line lies at y 34.5, the middle of pixel row 34, so it fills that
    // row and leaves row 35 blue.
    shapes->drawLine(Vec2(0, 30.5f), Vec2(40, 30.5f), Color4F::WHITE);
    scene->addChild(shapes);
    DrawNode* faded = DrawNode::create();
    faded->drawSolidRect(Vec2(50, 30), Vec2(60, 40), Color4F::RED);
    // Set after the rectangle was added, so the opacity has to act on shapes already recorded.
    faded->setOpacity(128);
    scene->addChild(faded);

    Image frame = drawScene(scene, Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(8, 4, 16, 10), RED));
    EXPECT_TRUE(regionIs(frame, Rect(28, 6, 20, 6), GREEN)); // 3 points each side of y 9
    EXPECT_TRUE(regionIs(frame, Rect(28, 13, 20, 2), BLUE));
    // The line runs from x 8 to 48; the pixel at either end is left out.
    EXPECT_TRUE(regionIs(frame, Rect(9, 34, 38, 1), Color4B::WHITE));
    EXPECT_TRUE(regionIs(frame, Rect(9, 35, 38, 1), BLUE));
    EXPECT_TRUE(regionIs(frame, Rect(50, 30, 10, 10), Color4B(128, 0, 127, 255)));
}

TEST_F(SceneDrawingTest, RenderTextureSavedWithoutAlphaIsAnRgbPngOfItsSizeAndColours) {
    RenderTexture* picture = RenderTexture::create(40, 30);
    ASSERT_NE(picture, nullptr);
    Sprite* left = whiteSprite(20, 30);
    left->setColor(Color3B::RED);
    left->setPosition(10, 15);
    DrawNode* right = DrawNode::create();
    right->drawSolidRect(Vec2(20, 0), Vec2(40, 30), Color4F(0, 1, 0, 0.5f));
    // Cleared to transparent, so the right half keeps its alpha of one half until the picture is
    // saved. Drawing into the texture goes between this call and end().
    picture->beginWithClear(0, 0, 0, 0);
    picture->render(left);
    picture->render(right);
    picture->end();

    std::string path = _harness->writablePath() + "/gameResult.png";
    ASSERT_TRUE(picture->saveToFile(path, false));
    Image saved;
    ASSERT_TRUE(loadRgbPng(path, 40, 30, saved));
    EXPECT_TRUE(regionIs(saved, Rect(0, 0, 20, 30), RED));
    // Dropping alpha composites over black: 0.5 * 255 rounds to 128, and the pixel reads back as
    // opaque.
    EXPECT_TRUE(regionIs(saved, Rect(20, 0, 20, 30), Color4B(0, 128, 0, 255)));
}

TEST_F(SceneDrawingTest, RenderTextureShowsItsPictureUprightWhereItIsPlaced) {
    RenderTexture* picture = RenderTexture::create(20, 20);
    ASSERT_NE(picture, nullptr);
    DrawNode* top = DrawNode::create();
    // Only the upper half is green. If the texture were shown upside down, the red and green
    // regions checked below would change places.
    top->drawSolidRect(Vec2(0, 10), Vec2(20, 20), Color4F::GREEN);
    picture->beginWithClear(1, 0, 0, 1);
    picture->render(top);
    picture->end();
    Scene* scene = Scene::create();
    picture->setPosition(30, 20); // anchored at its centre: covers x 20..40, y 10..30
    scene->addChild(picture);
    Image frame = drawScene(scene, Color4F::BLUE);
    EXPECT_TRUE(regionIs(frame, Rect(20, 10, 20, 10), RED));
    EXPECT_TRUE(regionIs(frame, Rect(20, 20, 20, 10), GREEN));
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 20, HEIGHT), BLUE));
}
