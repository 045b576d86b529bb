/*
 * Sends touches through a Harness to menus in a running scene and checks which items react, then
 * checks the order of renderer calls for nested clipping. MenuStage holds a scene with one menu
 * and one item, and counts the item's callbacks; the touch tests compare that count after each
 * gesture. ClipRecorder passes calls on to NullRenderer and notes them in a list, so a whole frame
 * can be compared at once. Item alignment and toggling are tested by direct calls, without
 * touches.
 */
#include <gtest/gtest.h>

#include "engine/render/Quad.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Members are built in the order they are declared: the harness before the scene and items made
// under it, and the item before the menu that lists it. The callback captures this, so a stage
// must stay where it was built and not be copied.
struct MenuStage {
    Harness harness;
    Scene* scene = Scene::create();
    int activations = 0;
    MenuItemImage* item = MenuItemImage::create("countDown/pause_button.png", "countDown/pause_button_pressed.png",
                                                "countDown/home_button.png", [this](Ref*) { ++activations; });
    Menu* menu = Menu::create({item});
    MenuStage() {
        menu->setPosition(300, 400);
        scene->addChild(menu);
        harness.runScene(scene);
    }
    // Touches take screen positions, so the menu's design point is converted first. The item is
    // given no position of its own, which puts it at the menu's.
    Vec2 onItem() const { return harness.screenPointOf(Vec2(300, 400)); }
    Vec2 offItem() const { return harness.screenPointOf(Vec2(300 + item->getContentSize().width, 400)); }
};

} // namespace

TEST(MenuTest, TapOnAnItemActivatesItOnceAndSlidingOffDoesNot) {
    MenuStage stage;
    ASSERT_NE(stage.item, nullptr);
    stage.harness.touchBegin(stage.onItem());
    // The press only selects the item and swaps its picture; the callback waits for the lift.
    EXPECT_TRUE(stage.item->isSelected());
    EXPECT_TRUE(stage.item->getSelectedImage()->isVisible());
    EXPECT_FALSE(stage.item->getNormalImage()->isVisible());
    stage.harness.touchEnd(stage.onItem());
    EXPECT_EQ(stage.activations, 1);
    EXPECT_FALSE(stage.item->isSelected());

    stage.harness.touchBegin(stage.onItem());
    stage.harness.touchMove(stage.offItem());
    // Sliding off deselects at once, before the lift, so the lift has nothing to activate and the
    // count stays at 1 from the first tap.
    EXPECT_FALSE(stage.item->isSelected());
    stage.harness.touchEnd(stage.offItem());
    EXPECT_EQ(stage.activations, 1);

    stage.harness.tap(stage.offItem());
    EXPECT_EQ(stage.activations, 1);
}

TEST(MenuTest, DisabledItemsMenusAndHiddenAncestorsTakeNoTouch) {
    MenuStage stage;
    stage.item->setEnabled(false);
    EXPECT_TRUE(stage.item->getDisabledImage()->isVisible());
    EXPECT_FALSE(stage.item->getNormalImage()->isVisible());
    stage.harness.tap(stage.onItem());
    EXPECT_EQ(stage.activations, 0);

    // The item is switched back on so that the menu's own switch is the only thing left to stop
    // the tap.
    stage.item->setEnabled(true);
    stage.menu->setEnabled(false);
    stage.harness.tap(stage.onItem());
    EXPECT_EQ(stage.activations, 0);

    stage.menu->setEnabled(true);
    // Only the scene is hidden; the menu and item keep their own flags, so the touch has to look
    // at the ancestors.
    stage.scene->setVisible(false);
    stage.harness.tap(stage.onItem());
    EXPECT_EQ(stage.activations, 0);
    stage.scene->setVisible(true);
    // With everything back on the same tap counts, which shows that the taps above were stopped by
    // the switches and not by a wrong position.
    stage.harness.tap(stage.onItem());
    EXPECT_EQ(stage.activations, 1);
}

TEST(MenuTest, ItemsAlignSideBySideAndToggleCyclesItsSubItems) {
    Harness harness;
    auto* a = MenuItemImage::create("countDown/home_button.png", "countDown/home_button_pressed.png", nullptr);
    auto* b = MenuItemImage::create("countDown/home_button.png", "countDown/home_button_pressed.png", nullptr);
    Menu* menu = Menu::create({a, b});
    menu->alignItemsHorizontallyWithPadding(10);
    float w = a->getContentSize().width;
    // The row is centred on the menu's origin. With items 100 wide it would be 210 wide, from -105
    // to 105, and the centres at -55 and 55, which is (100 + 10) / 2.
    EXPECT_FLOAT_EQ(a->getPositionX(), -(w + 10) / 2);
    EXPECT_FLOAT_EQ(b->getPositionX(), (w + 10) / 2);

    int changes = 0;
    auto* toggle = MenuItemToggle::create(
        {MenuItemImage::create("titleScreen/ton_button.png", "titleScreen/ton_button_pressed.png", nullptr),
         MenuItemImage::create("titleScreen/ton_disable_button.png", "titleScreen/ton_disable_button_pressed.png",
                               nullptr)},
        [&changes](Ref*) { ++changes; });
    ASSERT_NE(toggle, nullptr);
    // Each activation moves to the next sub-item and then calls back; with two sub-items the
    // second one wraps from index 1 to 0.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(changes, 2);
}

namespace {
// Writes what the renderer was asked to do, in order.
class ClipRecorder : public NullRenderer {
public:
    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) override {
        NullRenderer::drawQuads(texture, quads, count);
        calls.push_back("quad");
    }
    void beginClipMask(float threshold, bool inverted) override {
        // The base call keeps the clip depth that the test reads at the end, so it must not be
        // dropped from the overrides.
        NullRenderer::beginClipMask(threshold, inverted);
        calls.push_back(inverted ? "mask inverted" : "mask");
    }
    void beginClippedContent() override {
        NullRenderer::beginClippedContent();
        calls.push_back("content");
    }
    void endClip() override {
        NullRenderer::endClip();
        calls.push_back("end");
    }
    std::vector<std::string> calls;
};
} // namespace

TEST(ClippingNodeTest, StencilShapesTheClipAndClipsNest) {
    Harness harness;
    ClipRecorder recorder;
    // The recorder has to be in place before runScene, which draws the frame that is compared.
    harness.useRenderer(&recorder);
    Scene* scene = Scene::create();
    ClippingNode* outer = ClippingNode::create(Sprite::create("countDown/changtiao_red.png"));
    outer->setInverted(true);
    ClippingNode* inner = ClippingNode::create(Sprite::create("countDown/changtiao_red.png"));
    inner->addChild(Sprite::create("countDown/changtiao_red.png"));
    outer->addChild(inner);
    scene->addChild(outer);
    harness.runScene(scene);
    // The outer node opens its inverted mask, draws its stencil and starts its content. Inside
    // that, the inner node does the same with a plain mask and draws its child, the third quad.
    // The two ends then close inner and outer.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"mask inverted", "quad", "content", "mask", "quad", "content",
                                                        "quad", "end", "end"}));
    EXPECT_EQ(recorder.getClipDepth(), 0u);
    // The recorder is declared after the harness and so is destroyed before it; the harness must
    // let go of it first.
    harness.useRenderer(nullptr);
}

TEST(MenuTest, AnItemRemovedOrAMenuDisabledUnderTheFingerNeverFires) {
    MenuStage stage;
    // Removed while pressed: the lift neither crashes nor activates.
    stage.harness.touchBegin(stage.onItem());
    stage.menu->removeChild(stage.item, true);
    stage.harness.touchMove(stage.offItem());
    stage.harness.touchEnd(stage.onItem());
    EXPECT_EQ(stage.activations, 0);

    // Disabled while pressed.
    auto* again = MenuItemImage::create("countDown/pause_button.png", "countDown/pause_button_pressed.png",
                                        [&stage](Ref*) { ++stage.activations; });
    stage.menu->addChild(again);
    stage.harness.touchBegin(stage.onItem());
    // The press has already selected the item, so disabling the menu must also cancel a touch in
    // progress.
    stage.menu->setEnabled(false);
    stage.harness.touchEnd(stage.onItem());
    EXPECT_EQ(stage.activations, 0);

    // Paused while pressed, so the lift was never heard: the next tap still works.
    stage.menu->setEnabled(true);
    stage.harness.touchBegin(stage.onItem());
    stage.menu->pause();
    stage.harness.touchEnd(stage.onItem());
    stage.menu->resume();
    stage.harness.tap(stage.onItem());
    // The count was still 0, so 1 shows both that the unheard lift fired nothing and that the old
    // press did not block the new tap.
    EXPECT_EQ(stage.activations, 1);
}
