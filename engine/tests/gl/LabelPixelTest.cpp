/*
 * Draws a label one letter at a time on black and checks that each letter leaves ink, all of it
 * inside its own bounding box. The letter's box is moved into world space, where a point is a
 * pixel, and inkIn compares the frame read back with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/tests/gl/SceneOffscreenTest.h"

using namespace engine;
using engine::testing::SceneOffscreenTest;

namespace {

class LabelPixelTest : public SceneOffscreenTest {
protected:
    // Set in the constructor because SetUp needs the size when it creates the backend.
    LabelPixelTest() { _frame = Size(640, 120); }
};

struct InkExtent {
    int pixels = 0;
    int outside = 0; // inked pixels outside the allowed box
};

// Counts the pixels that differ from black, and those of them outside `box` (points = pixels).
InkExtent inkIn(const Image& frame, const Rect& box) {
    InkExtent ink;
    for (int row = 0; row < frame.getHeight(); ++row) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            Color4B c = frame.getPixel(x, row);
            if (c.r + c.g + c.b == 0) {
                continue;
            }
            ++ink.pixels;
            // The pixel's centre is tested, with the row flipped because image rows run from the
            // top and the box's y runs upwards.
            Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(frame.getHeight() - 1 - row) + 0.5f);
            ink.outside += !box.containsPoint(centre);
        }
    }
    return ink;
}

} // namespace

TEST_F(LabelPixelTest, EveryPolishLetterIsDrawnInsideItsBoundingBox) {
    const std::u16string letters = u"Zażółć gęślą jaźń";
    Label* label = Label::createWithBMFont("fonts/pl/panel_pink.fnt", "Zażółć gęślą jaźń");
    ASSERT_NE(label, nullptr);
    // Lengths count characters, not bytes: the text has 17 characters but takes 26 bytes in UTF-8.
    // The index i below relies on both strings agreeing.
    ASSERT_EQ(label->getStringLength(), static_cast<int>(letters.size()));
    label->setPosition(320, 60);
    Scene* scene = Scene::create();
    scene->addChild(label);
    for (int i = 0; i < label->getStringLength(); ++i) {
        if (letters[static_cast<std::size_t>(i)] == u' ') {
            EXPECT_EQ(label->getLetter(i), nullptr) << "a space has no letter";
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "letter " << i);
        ASSERT_NE(label->getLetter(i), nullptr);
        // Only letter i stays visible, so any ink found belongs to it. Spaces have no sprite to
        // hide.
        for (int j = 0; j < label->getStringLength(); ++j) {
            if (Sprite* other = label->getLetter(j)) {
                other->setVisible(j == i);
            }
        }
        Rect box = label->getLetter(i)->getBoundingBox();
        // Only the corner is converted and the size is taken as it is, which holds while the label
        // is neither scaled nor rotated.
        Vec2 origin = label->convertToWorldSpace(box.origin);
        Rect onScreen(origin.x - 1, origin.y - 1, box.size.width + 2, box.size.height + 2); // filtering
        InkExtent ink = inkIn(drawScene(scene, Color4F::BLACK), onScreen);
        EXPECT_GT(ink.pixels, 10) << "the letter drew nothing";
        EXPECT_EQ(ink.outside, 0) << "the letter drew outside its box";
    }
}
