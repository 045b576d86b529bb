/*
 * Checks a screen cursor steered by remote-control keys and gamepad buttons: how fast it moves,
 * where it stops, and which menu button it hovers, presses and activates. The fixture runs a scene
 * with a hub in it and takes the cursor from the hub. Tests either call the cursor directly or
 * queue key events on the hub, which a frame then delivers. A new cursor position changes the
 * hovered item and the hand picture on the next frame, so a step comes between moving and
 * checking. All test buttons raise one shared activation counter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "support/RecordingDelegate.h"

using engine::Vec2;

namespace {

// The edge positions below are worked out from this. The right stop is 1080 - 0.2 × 120 = 1056 and
// the bottom stop is 0.25 × 120 = 30, while the left and top stops are the bare screen edges.
constexpr float kHandSize = 120; // the hand pictures are 120 × 120
const Vec2 kScreenCentre(540, 960);

// A hub in the middle of a running 1080 × 1920 portrait screen; its cursor starts there.
class FireTVMenuControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        hub = FireTVController::create();
        hub->setPosition(kScreenCentre);
        // The high z order keeps the hub above the buttons, which are added to the same layer
        // without one.
        layer->addChild(hub, 1000);
        harness.runScene(scene);
        cursor = hub->getMenuController();
    }

    // A menu at the screen's origin holding one button at `at`, on `parent` (the layer).
    engine::MenuItem* addButton(engine::Menu* menu, Vec2 at, engine::Node* parent = nullptr) {
        // The callback raises the fixture's counter, so a test sees how many activations happened
        // in total, whichever button caused them.
        auto* button = engine::MenuItemImage::create("countDown/pause_button.png", "countDown/pause_button_pressed.png",
                                                     [this](engine::Ref*) { ++activations; });
        button->setPosition(at);
        menu->addChild(button);
        // With the menu at its parent's origin, `at` is also the button's place on the screen, as
        // long as the parent itself has not been moved.
        menu->setPosition(Vec2::ZERO);
        (parent ? parent : layer)->addChild(menu);
        return button;
    }

    // The cursor's position is relative to the hub, so a world point has to be converted first.
    // With the hub at (540, 960), the world point (540, 1300) becomes (0, 340). The step then lets
    // the cursor look for an item at its new place.
    void putCursorAt(Vec2 world) {
        cursor->setPosition(hub->convertToNodeSpace(world));
        harness.step();
    }

    // Compares with the cached texture of that name. A picture that is not in the cache gives
    // false, so a missing texture cannot match a hand that has none.
    bool showsHand(const char* picture) const {
        engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->getTextureForKey(picture);
        return texture != nullptr && cursor->getHand()->getTexture() == texture;
    }

    engine::testing::Harness harness;
    // The fixture does not own these nodes and never deletes them; it only keeps pointers for the
    // tests to use.
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    FireTVController* hub = nullptr;
    FireTVMenuController* cursor = nullptr;
    int activations = 0;
};

} // namespace

TEST_F(FireTVMenuControllerTest, MovesThreeHundredUnitsASecondAndStopsAtEachEdgeOfTheVisibleArea) {
    // Each row starts from the centre and names the getter that must turn true at that edge. The
    // longest way is up, 960 units or 3.2 seconds, so the four seconds run in the loop reach every
    // edge.
    const struct {
        const char* name;
        float hubScale; // the landscape game layer shrinks the hub with it
        CursorMoveDirection direction;
        Vec2 edge;
        bool (FireTVMenuController::*flag)() const;
    } cases[] = {
        {"right, less a fifth of the hand", 1.0f, CURSOR_MOVE_RIGHT, Vec2(1080 - 0.2f * kHandSize, 960),
         &FireTVMenuController::getIsRight},
        {"left", 1.0f, CURSOR_MOVE_LEFT, Vec2(0, 960), &FireTVMenuController::getIsLeft},
        {"top", 1.0f, CURSOR_MOVE_UP, Vec2(540, 1920), &FireTVMenuController::getIsUp},
        {"bottom, above a quarter of the hand", 1.0f, CURSOR_MOVE_DOWN, Vec2(540, 0.25f * kHandSize),
         &FireTVMenuController::getIsDown},
        {"right of a scaled hub, still met in world space", 0.7f, CURSOR_MOVE_RIGHT, Vec2(1080 - 0.2f * kHandSize, 960),
         &FireTVMenuController::getIsRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hub->setScale(c.hubScale);
        // Zero is the hub's own position, the screen centre, at any hub scale. The step comes
        // before the move starts, so it adds nothing to the distance measured.
        cursor->setPosition(Vec2::ZERO);
        harness.step();
        const bool horizontal = c.direction == CURSOR_MOVE_LEFT || c.direction == CURSOR_MOVE_RIGHT;
        horizontal ? cursor->cursorMoveX(c.direction) : cursor->cursorMoveY(c.direction);

        harness.advance(1.0f);
        // Measured in the hub's space, where the speed is 300 at any scale. At scale 0.7 the
        // cursor covers 210 world units a second, so it needs about 2.5 seconds for the 516 units
        // to the right stop. Only one axis moves, so the sum of both parts is the distance.
        const Vec2 moved = (cursor->getPosition() - Vec2::ZERO) * (1.0f / 300);
        EXPECT_NEAR(std::abs(moved.x) + std::abs(moved.y), 1.0f, 1e-3f) << "300 units in one second";
        EXPECT_FALSE((cursor->*c.flag)());

        // The extra time runs well past the stop, which shows that the cursor is held at the edge
        // and not merely passing it. The position is compared in world space because the limit
        // belongs to the screen, not to the hub.
        harness.advance(3.0f);
        EXPECT_NEAR(cursor->getCursorWorldPosition().x, c.edge.x, 0.05f);
        EXPECT_NEAR(cursor->getCursorWorldPosition().y, c.edge.y, 0.05f);
        EXPECT_TRUE((cursor->*c.flag)());
        // Both axes are stopped so that no direction carries over into the next row.
        cursor->cursorStopX();
        cursor->cursorStopY();
    }
}

TEST_F(FireTVMenuControllerTest, TwoDirectionsMoveDiagonallyAndStoppingOneKeepsTheOther) {
    hub->addKeypadPressEvent(engine::KeyCode::KEY_DPAD_LEFT);
    hub->addKeypadPressEvent(engine::KeyCode::KEY_DPAD_UP);
    harness.step(); // delivered: the cursor sets off on the next frame
    harness.advance(0.5f);
    // Each axis moves at the full 300 units a second, so half a second gives 150 on both; a
    // diagonal is not slowed down to keep the overall speed.
    EXPECT_NEAR(cursor->getPositionX(), -150, 0.01f);
    EXPECT_NEAR(cursor->getPositionY(), 150, 0.01f);

    hub->addKeypadReleaseEvent(engine::KeyCode::KEY_DPAD_LEFT);
    harness.step(); // still both: the release arrives after this frame's move
    harness.advance(0.5f);
    // The one frame before the release adds 300 / 60 = 5 units on each axis, giving -155 and 155.
    // After that only the upward move goes on, and 155 + 150 = 305.
    EXPECT_NEAR(cursor->getPositionX(), -155, 0.01f);
    EXPECT_NEAR(cursor->getPositionY(), 305, 0.01f);

    // Disabled, the cursor takes no new direction; a stop is always taken.
    cursor->setIsEnable(false);
    // The stop has to work while the cursor is disabled, or a key released in that time would
    // leave it moving. The refused move is dropped, not kept for later: after enabling, the
    // position stays at (-155, 305).
    cursor->cursorStopY();
    cursor->cursorMoveX(CURSOR_MOVE_RIGHT);
    cursor->setIsEnable(true);
    harness.advance(0.5f);
    EXPECT_NEAR(cursor->getPositionX(), -155, 0.01f);
    EXPECT_NEAR(cursor->getPositionY(), 305, 0.01f);
}

TEST_F(FireTVMenuControllerTest, APanelOnTopHidesTheMenusBeneathItFromTheCursor) {
    // The main menu's button lies under the open panel; the panel's own button beside it.
    std::vector<std::string> seen;
    engine::MenuItem* beneath = addButton(engine::Menu::create(), kScreenCentre);
    // The menu is created empty and gets its button from addButton. Its touch priority of -1005
    // lies just below the panel delegate's -1004, and this is what keeps its button within the
    // cursor's reach while the panel is open.
    auto* panelMenu = MenuWithFixedTouch::createWithArray({});
    engine::MenuItem* onPanel = addButton(panelMenu, Vec2(540, 1300));
    panelMenu->resetTouchListenerWithFixedPriority(-1005);
    RecordingDelegate screen("screen", seen);
    RecordingDelegate panel("shop", seen, -1004);
    hub->addFireTVControllerDelegate(&screen);
    hub->addFireTVControllerDelegate(&panel);
    cursor->addMenuItem(beneath);
    cursor->addMenuItems(panelMenu);

    // The button beneath is enabled, visible and right under the cursor, so only the open panel
    // can keep it from being hovered.
    putCursorAt(kScreenCentre);
    EXPECT_EQ(cursor->getHoveredItem(), nullptr);
    EXPECT_TRUE(showsHand("fireTV/handNormal.png"));
    putCursorAt(Vec2(540, 1300));
    EXPECT_EQ(cursor->getHoveredItem(), onPanel);
    EXPECT_TRUE(showsHand("fireTV/handSelect.png"));

    // The panel closes: the screen's own button is within reach again.
    hub->removeFireTVControllerDelegate(&panel);
    putCursorAt(kScreenCentre);
    EXPECT_EQ(cursor->getHoveredItem(), beneath);
    EXPECT_TRUE(cursor->getIsOnItem());
}

TEST_F(FireTVMenuControllerTest, OnlyAnEnabledVisibleItemShowsTheSelectHandAndTakesTheClick) {
    // Each row spoils one condition and leaves the others intact, so a failure points to the check
    // that is missing.
    const struct {
        const char* name;
        std::function<void(engine::MenuItem*, engine::Menu*, engine::Node*)> spoil;
        bool hovers;
    } cases[] = {
        {"enabled and visible", [](engine::MenuItem*, engine::Menu*, engine::Node*) {}, true},
        {"disabled item", [](engine::MenuItem* item, engine::Menu*, engine::Node*) { item->setEnabled(false); }, false},
        {"disabled menu", [](engine::MenuItem*, engine::Menu* menu, engine::Node*) { menu->setEnabled(false); }, false},
        {"invisible parent", [](engine::MenuItem*, engine::Menu*, engine::Node* holder) { holder->setVisible(false); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Layer* holder = engine::Layer::create();
        layer->addChild(holder);
        engine::Menu* menu = engine::Menu::create();
        engine::MenuItem* button = addButton(menu, kScreenCentre, holder);
        cursor->addMenuItems(menu);
        // Spoiled after the items were handed to the cursor: their state must be read when
        // hovering, not when they are added.
        c.spoil(button, menu, holder);
        activations = 0;

        putCursorAt(kScreenCentre);
        EXPECT_EQ(cursor->getIsOnItem(), c.hovers);
        EXPECT_TRUE(showsHand(c.hovers ? "fireTV/handSelect.png" : "fireTV/handNormal.png"));
        // The press only gives the item its pressed look; the activation is counted after the
        // release. Each key event needs a step of its own to be delivered before the check.
        hub->addKeypadPressEvent(engine::KeyCode::KEY_DPAD_CENTER);
        harness.step();
        EXPECT_EQ(button->isSelected(), c.hovers) << "pressed look";
        hub->addKeypadReleaseEvent(engine::KeyCode::KEY_DPAD_CENTER);
        harness.step();
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(activations, c.hovers ? 1 : 0);

        // The cursor has to let go of the items before their holder leaves the scene, or it would
        // go on checking buttons that may no longer exist. Moving it away afterwards lets the next
        // row start off any item.
        cursor->removeMenuItems(menu);
        holder->removeFromParent();
        putCursorAt(Vec2(100, 100));
    }
}

TEST_F(FireTVMenuControllerTest, AButtonPressedAndLeftBeforeTheReleaseGetsItsNormalLookBackUnactivated) {
    engine::MenuItem* first = addButton(engine::Menu::create(), kScreenCentre);
    engine::MenuItem* second = addButton(engine::Menu::create(), Vec2(540, 1300));
    cursor->addMenuItem(first);
    cursor->addMenuItem(second);
    putCursorAt(kScreenCentre);
    hub->addControllerKeyPressEvent(nullptr, engine::Controller::BUTTON_A);
    harness.step();
    ASSERT_TRUE(first->isSelected());
    // Leaving the first button does not cancel the press. The release restores the first button's
    // look and activates the second, although the press did not begin there.
    putCursorAt(Vec2(540, 1300));
    hub->addControllerKeyReleaseEvent(nullptr, engine::Controller::BUTTON_A);
    harness.step();
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(activations, 1) << "the item under the cursor at the release";
}

TEST_F(FireTVMenuControllerTest, RemovingTheHoveredItemLetsGoOfItAndTheNextFrameShowsTheNormalHand) {
    engine::Menu* menu = engine::Menu::create();
    engine::MenuItem* button = addButton(menu, kScreenCentre);
    cursor->addMenuItems(menu);
    putCursorAt(kScreenCentre);
    ASSERT_EQ(cursor->getHoveredItem(), button);

    // Items are taken from the cursor before the menu goes. The hovered item is cleared at once,
    // so the click and release below find nothing to act on even though no frame has run yet.
    cursor->removeMenuItems(menu);
    menu->removeFromParent(); // the button is gone for good
    EXPECT_EQ(cursor->getHoveredItem(), nullptr);
    cursor->cursorFireClick();
    cursor->cursorFireRelease();
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(cursor->getIsOnItem()) << "until the next frame";
    harness.step();
    EXPECT_FALSE(cursor->getIsOnItem());
    EXPECT_TRUE(showsHand("fireTV/handNormal.png"));
}
