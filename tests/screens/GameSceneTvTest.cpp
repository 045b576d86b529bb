/*
 * Plays a live round on a TV-sized screen through remote keys, a game controller and direct key
 * events, and checks where the launcher turns, what the centre key does and when input is ignored.
 * The fixture launches the whole application, enters a round from the main menu and waits out the
 * countdown before a test body runs. Input goes in through the harness or straight into the game
 * scene, a frame step lets the scene react, and results are read from the hub's cursor and the
 * field's arrow. Expected angles come from the field's own aiming function, so the tests hold no
 * launcher geometry themselves.
 */
#include <gtest/gtest.h>

#include "BubbleManager.h"
#include "CollimationLine.h"
#include "DotSprite.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "SceneManager.h"
#include "engine/events/Controller.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "screens/ShopLayer.h"
#include "screens/TopPanelDisplay.h"
#include "support/MenuStart.h"

using engine::KeyCode;
using engine::Vec2;

namespace {

// A round on a 1920 × 1080 TV, past its countdown, driven by the remote.
class GameSceneTvTest : public ::testing::Test {
protected:
    // The seed and the TV switch are set before the launch, so what the launch builds already sees
    // them. A failed ASSERT here keeps the test body from running, which is why the tests use the
    // controller without a null check.
    void SetUp() override {
        Common::setRandomSeed(7);
        Helper::setIsFireTV(true);
        ASSERT_TRUE(app.launch());
        startRoundFromMainMenu([this] { harness.step(); });
        // A countdown takes 1.9 s, so 2.5 s ends safely inside the started round.
        harness.advance(2.5f);
        ASSERT_TRUE(game()->getGameStart());
        ASSERT_NE(game()->getController(), nullptr);
    }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    BubbleManager* field() const { return SceneManager::sharedSceneManager()->getBubbleManager(); }
    FireTVMenuController* cursor() const { return game()->getController()->getMenuController(); }
    float arrowAngle() const { return field()->getArrow()->getRotation(); }
    // The angle the launcher takes towards where the cursor points.
    float angleToCursor() const {
        // The cursor reports world coordinates while aimAngleTo takes a point in the field's own
        // space.
        return field()->aimAngleTo(field()->convertToNodeSpace(cursor()->getCursorWorldPosition()));
    }
    // Moves the hand without a key, so this alone starts no aiming. The cursor's position is
    // relative to the hub, hence the conversion, and the frame afterwards lets hovering and a
    // launcher that is already following catch up.
    void putCursorAt(Vec2 world) {
        cursor()->setPosition(game()->getController()->convertToNodeSpace(world));
        harness.step();
    }
    // The angle of the flying shot's first leg, from the launcher to where the bubble is.
    float shotAngle() const {
        // A shot must be in flight, as the pointer is used unchecked. After a bounce the line from
        // the launcher to the bubble no longer gives the direction it was fired in, so call this
        // within a few frames of firing.
        Bubble* shot = field()->getRunningBubble();
        return field()->aimAngleTo(field()->convertToNodeSpace(shot->convertToWorldSpaceAR(Vec2::ZERO)));
    }
    Vec2 nextBubbleInWorld() const { return field()->convertToWorldSpace(field()->getNextBubble()->getPosition()); }

    // Window and design size are equal, so the scale is 1 under this policy and world units match
    // pixels. Being declared before the application, the harness is constructed first and
    // destroyed last.
    engine::testing::Harness harness{engine::Size(1920, 1080), engine::Size(1920, 1080),
                                     engine::ResolutionPolicy::NO_BORDER};
    AppDelegate app;
};

} // namespace

TEST_F(GameSceneTvTest, TheScreenOwnsTheHubListensForItAndLetsTheCursorReachThePauseButton) {
    FireTVController* hub = game()->getController();
    EXPECT_EQ(hub->getParent(), game());
    EXPECT_EQ(hub->getLocalZOrder(), 1000);
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), static_cast<FireTVControllerDelegate*>(game()));
    // A small distance instead of equality, because converting between node spaces rounds.
    EXPECT_LT(cursor()->getCursorWorldPosition().distance(Vec2(960, 540)), 0.05f) << "the cursor starts in the middle";

    // The cast is unchecked and relies on the pause button being the first child of the bottom
    // menu.
    engine::MenuItem* pause = static_cast<engine::MenuItem*>(game()->getBottomMenu()->getChildren().front());
    putCursorAt(pause->getParent()->convertToWorldSpace(pause->getPosition()));
    EXPECT_EQ(cursor()->getHoveredItem(), pause);
}

TEST_F(GameSceneTvTest, ArrowsAimAtTheCursorWhileHeldAndTheCentreKeyFiresAtIt) {
    const float before = arrowAngle();
    // Two keys held together move the hand diagonally. A smaller rotation means further left.
    harness.keyDown(KeyCode::KEY_DPAD_LEFT);
    harness.keyDown(KeyCode::KEY_DPAD_UP);
    harness.advance(0.5f);
    EXPECT_LT(arrowAngle(), before) << "turned to the left";
    EXPECT_FLOAT_EQ(arrowAngle(), angleToCursor());

    harness.keyUp(KeyCode::KEY_DPAD_LEFT);
    harness.keyUp(KeyCode::KEY_DPAD_UP);
    // The launcher makes its last turn in the frame after the release, so the angle is read only
    // after this step.
    harness.step();
    const float aimed = arrowAngle();
    // The hand jumps 300 to the right with no direction held; a launcher still aiming would turn
    // after it.
    putCursorAt(cursor()->getCursorWorldPosition() + Vec2(300, 0));
    harness.advance(0.2f);
    EXPECT_FLOAT_EQ(arrowAngle(), aimed) << "no longer following the cursor";

    ASSERT_EQ(field()->getRunningBubble(), nullptr);
    // Press and release fall in separate frames here, which shows which of the two fires.
    harness.keyDown(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    EXPECT_EQ(field()->getRunningBubble(), nullptr) << "fired on the release";
    harness.keyUp(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    EXPECT_NE(field()->getRunningBubble(), nullptr);
}

TEST_F(GameSceneTvTest, AControllersDirectionPadAndStickAimToo) {
    engine::Controller* pad = harness.connectController();
    const float before = arrowAngle();
    harness.controllerButton(pad, engine::Controller::BUTTON_DPAD_RIGHT, true);
    harness.advance(0.5f);
    EXPECT_GT(arrowAngle(), before);
    harness.controllerButton(pad, engine::Controller::BUTTON_DPAD_RIGHT, false);
    harness.step();

    // A deflection of 0.9 counts as held and one of 0.1 as centred, so the aiming ends without the
    // axis returning to exactly zero.
    harness.controllerAxis(pad, engine::Controller::JOYSTICK_LEFT_X, -0.9f);
    harness.advance(0.5f);
    EXPECT_FLOAT_EQ(arrowAngle(), angleToCursor());
    harness.controllerAxis(pad, engine::Controller::JOYSTICK_LEFT_X, 0.1f);
    harness.step();
    const float aimed = arrowAngle();
    putCursorAt(cursor()->getCursorWorldPosition() + Vec2(-300, 0));
    EXPECT_FLOAT_EQ(arrowAngle(), aimed) << "the stick back in the middle ends the aiming";
}

TEST_F(GameSceneTvTest, OnTheNextBubbleTheCursorShowsTheSelectHandAndTheCentreKeySwapsTheBubbles) {
    putCursorAt(nextBubbleInWorld());
    // The preview counts as a place to press, and so shows the hand, although no menu item is
    // hovered. The two answers must stay separate for the centre key to swap here.
    EXPECT_TRUE(game()->checkIsCursorOnMenu());
    EXPECT_TRUE(cursor()->getIsOnItem());
    EXPECT_EQ(cursor()->getHoveredItem(), nullptr) << "the preview is no menu item";

    const BubbleType loaded = field()->getWaitBubble()->getBubbleType();
    const BubbleType next = field()->getNextBubble()->getBubbleType();
    harness.keyDown(KeyCode::KEY_DPAD_CENTER);
    harness.keyUp(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    // Fatal on failure because the next line dereferences the waiting bubble.
    ASSERT_NE(field()->getWaitBubble(), nullptr) << "a swap, not a shot";
    EXPECT_EQ(field()->getWaitBubble()->getBubbleType(), next);
    EXPECT_EQ(field()->getNextBubble()->getBubbleType(), loaded);

    // A point over the open field, where the select hand must go away again.
    putCursorAt(Vec2(960, 700));
    EXPECT_FALSE(game()->checkIsCursorOnMenu());
    EXPECT_FALSE(cursor()->getIsOnItem());
}

TEST_F(GameSceneTvTest, WhilePausedOrOverTheRemoteNeitherAimsNorFires) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "over");
        // Game over comes second because it is not undone. The pause is lifted at the end of the
        // first pass, so in the second one game over alone has to block the remote.
        paused ? game()->setIsPause(true) : game()->setGameOver(true);
        const float before = arrowAngle();
        harness.keyDown(KeyCode::KEY_DPAD_LEFT);
        harness.advance(0.5f);
        harness.keyUp(KeyCode::KEY_DPAD_LEFT);
        harness.keyDown(KeyCode::KEY_DPAD_CENTER);
        harness.keyUp(KeyCode::KEY_DPAD_CENTER);
        harness.step();
        EXPECT_FLOAT_EQ(arrowAngle(), before);
        EXPECT_EQ(field()->getRunningBubble(), nullptr);
        game()->setIsPause(false);
    }
}

// The orders differ in which key goes down first and which is let go first. Letting go of one key
// must not stop the aiming while the other is still down, and the final release must leave
// launcher, line and shot in agreement.
TEST_F(GameSceneTvTest, WhileAnyArrowIsHeldTheLauncherFollowsTheHandAndTheShotFliesAlongTheLine) {
    struct Key {
        KeyCode code;
        bool down;
    };
    constexpr KeyCode kRight = KeyCode::KEY_DPAD_RIGHT;
    constexpr KeyCode kLeft = KeyCode::KEY_DPAD_LEFT;
    constexpr KeyCode kUp = KeyCode::KEY_DPAD_UP;
    constexpr KeyCode kDown = KeyCode::KEY_DPAD_DOWN;
    // Each step's keys go in one frame, then 0.3 s pass.
    const struct {
        const char* order;
        std::vector<std::vector<Key>> steps;
    } cases[] = {
        {"right, up, up let go, right held, right let go",
         {{{kRight, true}}, {{kUp, true}}, {{kUp, false}}, {{kRight, false}}}},
        {"right, up, right let go, up held, up let go",
         {{{kRight, true}}, {{kUp, true}}, {{kRight, false}}, {{kUp, false}}}},
        {"up, right, up let go, right let go", {{{kUp, true}}, {{kRight, true}}, {{kUp, false}}, {{kRight, false}}}},
        {"up, right, right let go, up let go", {{{kUp, true}}, {{kRight, true}}, {{kRight, false}}, {{kUp, false}}}},
        {"right alone, then up alone", {{{kRight, true}}, {{kRight, false}}, {{kUp, true}}, {{kUp, false}}}},
        {"right and up in one frame, let go in one frame",
         {{{kRight, true}, {kUp, true}}, {{kRight, false}, {kUp, false}}}},
        {"left, down, left let go, down let go",
         {{{kLeft, true}}, {{kDown, true}}, {{kLeft, false}}, {{kDown, false}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        putCursorAt(Vec2(960, 500));
        // Counts the keys that are down: right, up, up let go, right let go gives 1, 2, 1, 0. Only
        // above zero must the hand move, but the launcher has to be on it after the last release
        // too.
        int held = 0;
        for (const auto& step : c.steps) {
            for (const Key& key : step) {
                key.down ? harness.keyDown(key.code) : harness.keyUp(key.code);
                held += key.down ? 1 : -1;
            }
            const Vec2 handBefore = cursor()->getCursorWorldPosition();
            harness.advance(0.3f);
            if (held > 0) {
                EXPECT_GT(cursor()->getCursorWorldPosition().distance(handBefore), 10.0f) << "the hand moves";
            }
            EXPECT_NEAR(arrowAngle(), angleToCursor(), 0.01f) << "the launcher is on the hand";
        }
        const float lineAngle = arrowAngle();
        ASSERT_TRUE(field()->getCollimationLine()->getDots().front()->isVisible()) << "a line is shown";
        harness.keyDown(KeyCode::KEY_DPAD_CENTER);
        harness.keyUp(KeyCode::KEY_DPAD_CENTER);
        // Three frames take the bubble far enough from the launcher to measure its direction while
        // it is still on its first leg.
        harness.stepFrames(3);
        ASSERT_NE(field()->getRunningBubble(), nullptr);
        EXPECT_NEAR(shotAngle(), lineAngle, 0.5f) << "the shot flies along the line shown";
        harness.advance(3); // it lands
        // The next case can only prove its own shot if this one is gone.
        ASSERT_EQ(field()->getRunningBubble(), nullptr);
    }
}

TEST_F(GameSceneTvTest, TheCentreKeyOnTheLowerEdgeOfAWalletBarButtonOpensTheShopAndFiresNothing) {
    auto* elixierButton = static_cast<engine::MenuItem*>(game()->getTopPanel()->getMenu()->getChildren().front());
    const engine::Rect button = elixierButton->getWorldRect();
    // Two units above the lower edge, so the point is still inside the button although close to
    // the field.
    putCursorAt(Vec2(button.getMidX(), button.getMinY() + 2));
    ASSERT_EQ(cursor()->getHoveredItem(), elixierButton);

    harness.keyDown(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    harness.keyUp(KeyCode::KEY_DPAD_CENTER);
    harness.stepFrames(2);
    EXPECT_NE(game()->getChildByName(ShopLayer::kName), nullptr) << "the shop opened";
    EXPECT_EQ(field()->getRunningBubble(), nullptr) << "and no bubble left the launcher";
    // The waiting bubble is still loaded, so the press was used up by the button.
    EXPECT_NE(field()->getWaitBubble(), nullptr);
}

TEST_F(GameSceneTvTest, TheDirectionsAndTheLeftStickStartTheAimingAndTheirReleasesEndIt) {
    const struct {
        // Values of MyGameControllerKeyEvent, sent in this order with no frame between them.
        std::vector<int> events;
        bool follows; // the launcher turns with the cursor afterwards
    } cases[] = {
        // A press of either axis, of the pad or the left stick, starts it; the right stick aims nothing.
        {{1}, true},
        {{2}, true},
        {{3}, true},
        {{4}, true},
        {{23}, true},
        {{24}, true},
        {{25}, true},
        {{26}, true},
        {{27}, false},
        {{28}, false},
        {{29}, false},
        {{30}, false},
        // A release ends it only for its own axis: left held, then across let go ends it ...
        {{1, 6}, false},
        {{1, 7}, false},
        {{1, 31}, false},
        // ... while letting go of the other axis, or centring the right stick, leaves left held.
        {{1, 8}, true},
        {{1, 9}, true},
        {{1, 32}, true},
        {{1, 33}, true},
        {{1, 34}, true},
    };
    // Both points are 100 from the middle, x = 960, at the same height, so the launcher needs
    // clearly different angles for them.
    const Vec2 left(860, 700), right(1060, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.events));
        // The launcher aimed at the left point, and no aiming left over.
        game()->executeKeyPadEvent(GKEY_DPAD_LEFT_PRESS);
        putCursorAt(left);
        game()->executeKeyPadEvent(GKEY_DPAD_LEFT_RELEASE);
        game()->executeKeyPadEvent(GKEY_DPAD_UP_RELEASE); // the case before may have held the other axis
        harness.step();                                   // the launcher's last turn, to where the hand came to rest
        const float before = arrowAngle();
        ASSERT_FLOAT_EQ(before, angleToCursor());
        for (int event : c.events) {
            game()->executeKeyPadEvent(static_cast<MyGameControllerKeyEvent>(event));
        }
        harness.step(); // a release still turns the launcher once, to the hand where it rests
        putCursorAt(right);
        harness.step();
        if (c.follows) {
            EXPECT_FLOAT_EQ(arrowAngle(), angleToCursor());
            EXPECT_NE(arrowAngle(), before);
        } else {
            EXPECT_FLOAT_EQ(arrowAngle(), before);
        }
    }
}
