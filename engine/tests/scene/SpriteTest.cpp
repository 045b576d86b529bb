/*
 * Writes a small sprite sheet to disk, loads it through SpriteFrameCache and compares the sizes,
 * picture rectangles and drawn quads of sprites made from it; a second test covers pictures,
 * frames and sheets that cannot be found. QuadRecorder stands in as the renderer and keeps the
 * vertices of a frame. The resource root must point at the harness's writable folder before the
 * sheet is loaded, and the recorder must be set before the scene runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Keeps the quads a frame draws.
class QuadRecorder : public NullRenderer {
public:
    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) override {
        NullRenderer::drawQuads(texture, quads, count);
        // Copies the quads, so they can be read after the frame without relying on the caller's
        // array.
        recorded.insert(recorded.end(), quads, quads + count);
    }
    std::vector<Quad> recorded;
};

// An 8 × 4 picture and a sheet with a plain, a trimmed and a rotated frame.
void writeSheet(const std::string& folder) {
    // With 8 × 4 pixels, texture coordinates are simple fractions: x / 8 and y / 4.
    Image picture(8, 4, Color4B(200, 10, 10, 255));
    // The file name is appended directly, so the folder must end in a separator.
    ASSERT_TRUE(picture.saveToFile(folder + "sheet.png", true));
    // A rotated frame gives its size as shown, 4 × 2, though it fills 2 × 4 pixels of the sheet.
    // The trimmed and turned frames therefore read the same pixels, x 4 to 6.
    std::ofstream(folder + "sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>plain.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
  <key>trimmed.png</key><dict><key>frame</key><string>{{4,0},{2,4}}</string><key>offset</key><string>{1,0}</string>
   <key>rotated</key><false/><key>sourceColorRect</key><string>{{2,0},{2,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
  <key>turned.png</key><dict><key>frame</key><string>{{4,0},{4,2}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{4,2}}</string><key>sourceSize</key><string>{4,2}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
}

} // namespace

TEST(SpriteTest, SheetFramesKeepTheirUntrimmedSizeAndSampleTheirRectangle) {
    Harness harness;
    writeSheet(harness.writablePath());
    FileUtils::getInstance()->setResourceRoot(harness.writablePath());
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), 3u);

    QuadRecorder recorder;
    harness.useRenderer(&recorder);
    Scene* scene = Scene::create();
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(trimmed, nullptr);
    ASSERT_NE(turned, nullptr);
    trimmed->setPosition(100, 100);
    turned->setPosition(200, 100);
    turned->setFlippedX(true);
    scene->addChild(trimmed);
    scene->addChild(turned);
    harness.runScene(scene);

    // The size is the source size, not the 2 × 4 that was kept after trimming.
    EXPECT_EQ(trimmed->getContentSize(), Size(4, 4));
    // The kept half sits one point right of centre: x from 2 to 4 of the 4-point box.
    EXPECT_EQ(trimmed->getPictureRect(), Rect(2, 0, 2, 4));
    trimmed->setFlippedX(true); // the kept half moves to the mirrored side
    // The offset changes sign when flipped: (4 - 2) / 2 + 1 = 2 becomes (4 - 2) / 2 - 1 = 0.
    EXPECT_EQ(trimmed->getPictureRect(), Rect(0, 0, 2, 4));
    trimmed->setFlippedX(false);
    // One frame has been drawn, during runScene, so there is one quad per sprite in the order they
    // were added. The flips just above came later and do not show in them.
    ASSERT_EQ(recorder.recorded.size(), 2u);
    const Quad& t = recorder.recorded[0];
    // The 4 × 4 box centred on (100, 100) starts at (98, 98), and the kept half begins 2 points
    // further right.
    EXPECT_EQ(t.bottomLeft.position, Vec2(100, 98));
    EXPECT_EQ(t.topRight.position, Vec2(102, 102));
    // Pixels 4 to 6 of 8 give 0.5 to 0.75. The vertical coordinate runs down the picture, so the
    // bottom edge is at 1.
    EXPECT_FLOAT_EQ(t.bottomLeft.texCoord.x, 0.5f);
    EXPECT_FLOAT_EQ(t.topRight.texCoord.x, 0.75f);
    EXPECT_FLOAT_EQ(t.bottomLeft.texCoord.y, 1.0f);

    // 4 × 2 shown, stored on its side in the texture's 2 × 4 pixels at x 4; mirrored.
    EXPECT_EQ(turned->getContentSize(), Size(4, 2));
    const Quad& r = recorder.recorded[1];
    EXPECT_EQ(r.bottomLeft.position, Vec2(198, 99));
    // On a rotated frame the shown width runs along the texture's height, so left and right differ
    // in y and bottom and top in x. The flip puts y = 1 on the left and 0 on the right.
    EXPECT_EQ(r.bottomRight.texCoord, Vec2(0.5f, 0.0f));
    EXPECT_EQ(r.bottomLeft.texCoord, Vec2(0.5f, 1.0f));
    EXPECT_EQ(r.topRight.texCoord, Vec2(0.75f, 0.0f));
    // The recorder is destroyed before the harness, so the harness must drop it first.
    harness.useRenderer(nullptr);
}

TEST(SpriteTest, MissingPicturesAndFramesGiveEmptySpritesAndOneLogLineEach) {
    Harness harness;
    for (int use = 0; use < 3; ++use) {
        for (Sprite* sprite :
             {Sprite::create("no/such/picture.png"), Sprite::createWithSpriteFrameName("nothing.png")}) {
            // A missing picture gives an empty sprite rather than null, so callers can use the
            // result without a check.
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
            EXPECT_EQ(sprite->getTexture(), nullptr);
        }
        // The call fails each time it is repeated, although only the first failure is logged.
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("missing.plist"));
    }
    EXPECT_EQ(harness.log().count("no/such/picture.png"), 1u);
    EXPECT_EQ(harness.log().count("nothing.png"), 1u);
    EXPECT_EQ(harness.log().count("missing.plist"), 1u);

    // An empty sprite in a running scene draws nothing and the frame goes on.
    Scene* scene = Scene::create();
    scene->addChild(Sprite::create("no/such/picture.png"));
    harness.runScene(scene);
    // Nothing is compared here: the test passes if both frames run through with a sprite that has
    // no texture.
    harness.step();
}
