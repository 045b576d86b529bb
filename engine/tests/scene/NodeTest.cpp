/*
 * Checks the node tree: conversion between node, world and screen coordinates, draw order,
 * cascading of opacity and colour, and what happens as nodes enter and leave a running scene.
 * Tests where screen geometry matters give the Harness a frame size, design size and policy; the
 * others take its defaults. Nodes are drawn and ticked once runScene has been called, and
 * harness.step() runs a further frame. Two small Node subclasses help: one logs its name when
 * drawn, the other removes itself on leaving the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Records the order in which nodes are drawn.
class DrawProbe : public Node {
public:
    // The log is borrowed, so the caller's vector must live as long as the probe can be drawn.
    // Probes that share one log give the order across the whole tree.
    static DrawProbe* create(std::vector<std::string>* log, const std::string& name) {
        auto* probe = new DrawProbe;
        probe->_log = log;
        probe->setName(name);
        return createAutoreleased(probe, [](DrawProbe* p) { return p->init(); });
    }
    void draw(Renderer&, const AffineTransform&) override { _log->push_back(getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

void expectNear(const Vec2& actual, float x, float y) {
    // The slack covers float rounding in the transforms and expected values written to two
    // decimals, such as -231.43.
    EXPECT_NEAR(actual.x, x, 0.01f);
    EXPECT_NEAR(actual.y, y, 0.01f);
}

} // namespace

TEST(NodeTest, LandscapeColumnCornersInALayerScaledAboutTheScreenCentre) {
    Harness harness(Size(1920, 1080), Size(1920, 1080), ResolutionPolicy::NO_BORDER);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setScale(0.7f);
    scene->addChild(layer);
    harness.runScene(scene);

    // A column 1080 wide, shrunk to 0.7 about the centre (960, 540), runs from 582 to 1338 on
    // screen. Going back, 960 + (582 - 960) / 0.7 is 420, and the screen's bottom edge becomes 540
    // - 540 / 0.7, about -231.43.
    const float left = 960 - 0.7f * 540;
    const float right = 960 + 0.7f * 540;
    expectNear(layer->convertToNodeSpace(Vec2(left, 0)), 420, -231.43f);
    expectNear(layer->convertToNodeSpace(Vec2(right, 1080)), 1500, 1311.43f);
    expectNear(layer->convertToWorldSpace(Vec2(420, -231.43f)), left, 0);
}

TEST(NodeTest, FitPoliciesGiveTheVisibleArea) {
    struct Case {
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Size visibleSize;
        Vec2 visibleOrigin;
        Size winSize;
    };
    // FIXED_WIDTH scales by width alone and lets the height follow: 540 / 1080 is 0.5, and 960 /
    // 0.5 gives 1920. NO_BORDER takes the larger of the two scales: for 2400 × 1080 that is 1.25,
    // so 1080 / 1.25 = 864 points are visible and (1080 - 864) / 2 = 108 are cut off below. The
    // window size follows the visible size under FIXED_WIDTH but stays the design size under
    // NO_BORDER.
    const Case cases[] = {
        // a 4:3 tablet in portrait: the full width, a shorter visible height
        {{1080, 1440}, {1080, 1920}, ResolutionPolicy::FIXED_WIDTH, {1080, 1440}, {0, 0}, {1080, 1440}},
        // a small phone: scaled down, the same 16:9 area
        {{540, 960}, {1080, 1920}, ResolutionPolicy::FIXED_WIDTH, {1080, 1920}, {0, 0}, {1080, 1920}},
        // a tall phone: a taller visible height
        {{1080, 2400}, {1080, 1920}, ResolutionPolicy::FIXED_WIDTH, {1080, 2400}, {0, 0}, {1080, 2400}},
        // a wide TV: the design covers the width, top and bottom are cut off
        {{2400, 1080}, {1920, 1080}, ResolutionPolicy::NO_BORDER, {1920, 864}, {0, 108}, {1920, 1080}},
        // a 4:3 TV: the sides are cut off
        {{1440, 1080}, {1920, 1080}, ResolutionPolicy::NO_BORDER, {1440, 1080}, {240, 0}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        // Each case gets its own harness, and the director is read only after that harness has set
        // the screen up.
        Harness harness(c.frame, c.design, c.policy);
        Director* director = Director::getInstance();
        EXPECT_EQ(director->getVisibleSize(), c.visibleSize);
        expectNear(director->getVisibleOrigin(), c.visibleOrigin.x, c.visibleOrigin.y);
        EXPECT_EQ(director->getWinSize(), c.winSize);
    }
}

TEST(NodeTest, TouchesAreConvertedFromScreenPixelsToDesignPoints) {
    Harness harness(Size(2400, 1080), Size(1920, 1080), ResolutionPolicy::NO_BORDER);
    // The visible bottom-left corner of the screen is the visible origin in design points.
    expectNear(harness.view()->convertToDesign(Vec2(0, 1080)), 0, 108);
    // Screen y runs down and design y runs up. The scale is 1.25, so 1200 / 1.25 = 960 across, and
    // 540 / 1.25 + 108 = 540 up.
    expectNear(harness.view()->convertToDesign(Vec2(1200, 540)), 960, 540);
    expectNear(harness.screenPointOf(Vec2(960, 540)), 1200, 540);
}

TEST(NodeTest, TransformWithAnchorRotationAndScaleRoundTrips) {
    Harness harness;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90); // clockwise
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);

    // The child's centre sits 10 points along the parent's x axis, which points down.
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), 100, 190);
    // The same point as above: convertToWorldSpaceAR measures from the anchor, this one from the
    // bottom-left corner, and the middle of 40 × 20 is (20, 10).
    expectNear(child->convertToWorldSpace(Vec2(20, 10)), 100, 190);
    Vec2 world = child->convertToWorldSpace(Vec2(3, 4));
    expectNear(child->convertToNodeSpace(world), 3, 4);
    // 40 × 20 content scaled by 2 about its centre
    Rect box = child->getBoundingBox();
    // The box is in the parent's space, so the child's scale counts but the parent's rotation does
    // not.
    EXPECT_NEAR(box.size.width, 80, 1e-4);
    EXPECT_NEAR(box.getMidX(), 10, 1e-4);
}

TEST(NodeTest, ChildrenDrawByZWithStableTiesAndNegativeZBeforeTheParent) {
    Harness harness;
    std::vector<std::string> drawn;
    Scene* scene = Scene::create();
    DrawProbe* parent = DrawProbe::create(&drawn, "parent");
    scene->addChild(parent);
    parent->addChild(DrawProbe::create(&drawn, "a"), 1);
    parent->addChild(DrawProbe::create(&drawn, "b"), -1);
    parent->addChild(DrawProbe::create(&drawn, "c"), 1);
    parent->addChild(DrawProbe::create(&drawn, "d"), 0);
    DrawProbe* hidden = DrawProbe::create(&drawn, "hidden");
    // The hidden node's child is visible itself, so its absence from the log shows that hiding
    // skips the whole subtree.
    hidden->addChild(DrawProbe::create(&drawn, "under hidden"));
    hidden->setVisible(false);
    parent->addChild(hidden, 5);
    harness.runScene(scene);
    // Negative z comes before the parent, then 0, then the two at 1 in the order they were added.
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "parent", "d", "a", "c"}));

    // Each frame appends to the log, so it is emptied before the next one is compared.
    drawn.clear();
    parent->getChildByName("a")->setLocalZOrder(1); // reordering puts it last among equals
    harness.step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "parent", "d", "c", "a"}));
}

TEST(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Harness harness;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The parent does not cascade yet, so the child shows just its own value.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply: 128 × 128 / 255 is about 64. Turning the flag on takes effect at
    // once, without setting an opacity again.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is full, so it takes on the child's displayed 64, which already
    // includes the parent's share.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST(NodeTest, LifeCycleReachesTheSubtreeAndRemovalWithCleanupStopsEverything) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, "child");
    parent->addChild(Node::create(), 0, 7);
    // The scene is running but the subtree is not in it yet; adding the parent below has to start
    // the child as well.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(parent->getChildByName("child"), child);
    EXPECT_NE(parent->getChildByTag(7), nullptr);

    int ticks = 0;
    child->schedule([&ticks](float) { ++ticks; }, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    harness.step();
    EXPECT_EQ(ticks, 1);

    // Removal gives up the parent's reference, so the test holds its own to go on reading the
    // child; the release at the end balances it.
    child->retain();
    parent->removeChild(child, true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    // A further frame shows that the callback has really stopped, not merely that its key is gone.
    harness.step();
    EXPECT_EQ(ticks, 1);
    child->release();
}

namespace {
// Takes itself out of its parent when it leaves the scene.
class Leaver : public Node {
public:
    static Leaver* create() {
        return createAutoreleased(new Leaver, [](Leaver* n) { return n->init(); });
    }
    // The removal that triggers onExit is still under way when removeFromParent runs, so the
    // parent is asked to remove the same child from inside its own removal.
    void onExit() override {
        Node::onExit();
        removeFromParent();
    }
};
} // namespace

TEST(NodeTest, ANodeThatRemovesItselfWhileLeavingIsRemovedOnce) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Node* holder = Node::create();
    scene->addChild(holder);
    holder->addChild(Leaver::create());
    holder->addChild(Node::create());
    // The scene is running, so this call reaches Leaver::onExit, which takes the node out first.
    // If the outer call then erased by the index it had found, the plain sibling would go too; the
    // count of 1 shows that it stays.
    holder->removeChild(holder->getChildren().at(0));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}
