#include <gtest/gtest.h>

#include "BubbleManager.h"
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
#include "support/MenuStart.h"

using engine::KeyCode;
using engine::Vec2;

namespace {

// A round on a 1920 × 1080 TV, past its countdown, driven by the remote.
class GameSceneTvTest : public ::testing::Test {
protected:
    void SetUp() override {
        Common::setRandomSeed(7);
        Helper::setIsFireTV(true);
        ASSERT_TRUE(app.launch());
        startRoundFromMainMenu([this] { harness.step(); });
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
        return field()->aimAngleTo(field()->convertToNodeSpace(cursor()->getCursorWorldPosition()));
    }
    void putCursorAt(Vec2 world) {
        cursor()->setPosition(game()->getController()->convertToNodeSpace(world));
        harness.step();
    }
    Vec2 nextBubbleInWorld() const { return field()->convertToWorldSpace(field()->getNextBubble()->getPosition()); }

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
    EXPECT_LT(cursor()->getCursorWorldPosition().distance(Vec2(960, 540)), 0.05f) << "the cursor starts in the middle";

    engine::MenuItem* pause = static_cast<engine::MenuItem*>(game()->getBottomMenu()->getChildren().front());
    putCursorAt(pause->getParent()->convertToWorldSpace(pause->getPosition()));
    EXPECT_EQ(cursor()->getHoveredItem(), pause);
}

TEST_F(GameSceneTvTest, ArrowsAimAtTheCursorWhileHeldAndTheCentreKeyFiresAtIt) {
    const float before = arrowAngle();
    harness.keyDown(KeyCode::KEY_DPAD_LEFT);
    harness.keyDown(KeyCode::KEY_DPAD_UP);
    harness.advance(0.5f);
    EXPECT_LT(arrowAngle(), before) << "turned to the left";
    EXPECT_FLOAT_EQ(arrowAngle(), angleToCursor());

    harness.keyUp(KeyCode::KEY_DPAD_LEFT);
    harness.keyUp(KeyCode::KEY_DPAD_UP);
    harness.step();
    const float aimed = arrowAngle();
    putCursorAt(cursor()->getCursorWorldPosition() + Vec2(300, 0));
    harness.advance(0.2f);
    EXPECT_FLOAT_EQ(arrowAngle(), aimed) << "no longer following the cursor";

    ASSERT_EQ(field()->getRunningBubble(), nullptr);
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
    EXPECT_TRUE(game()->checkIsCursorOnMenu());
    EXPECT_TRUE(cursor()->getIsOnItem());
    EXPECT_EQ(cursor()->getHoveredItem(), nullptr) << "the preview is no menu item";

    const BubbleType loaded = field()->getWaitBubble()->getBubbleType();
    const BubbleType next = field()->getNextBubble()->getBubbleType();
    harness.keyDown(KeyCode::KEY_DPAD_CENTER);
    harness.keyUp(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    ASSERT_NE(field()->getWaitBubble(), nullptr) << "a swap, not a shot";
    EXPECT_EQ(field()->getWaitBubble()->getBubbleType(), next);
    EXPECT_EQ(field()->getNextBubble()->getBubbleType(), loaded);

    putCursorAt(Vec2(960, 700));
    EXPECT_FALSE(game()->checkIsCursorOnMenu());
    EXPECT_FALSE(cursor()->getIsOnItem());
}

TEST_F(GameSceneTvTest, WhilePausedOrOverTheRemoteNeitherAimsNorFires) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "over");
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

TEST_F(GameSceneTvTest, TheDirectionsAndTheLeftStickStartTheAimingAndTheirReleasesEndIt) {
    const struct {
        std::vector<int> events;
        bool follows; // the launcher turns with the cursor afterwards
    } cases[] = {
        {{1}, true},     {{2}, true},      {{3}, true},      {{4}, true},     {{23}, true},
        {{24}, true},    {{25}, true},     {{26}, true},     {{27}, false},   {{28}, false},
        {{29}, false},   {{30}, false},    {{1, 6}, false},  {{1, 7}, false}, {{1, 8}, false},
        {{1, 9}, false}, {{1, 31}, false}, {{1, 32}, false}, {{1, 33}, true}, {{1, 34}, true},
    };
    const Vec2 left(860, 700), right(1060, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.events));
        // The launcher aimed at the left point, and no aiming left over.
        game()->executeKeyPadEvent(GKEY_DPAD_LEFT_PRESS);
        putCursorAt(left);
        game()->executeKeyPadEvent(GKEY_DPAD_LEFT_RELEASE);
        const float before = arrowAngle();
        ASSERT_FLOAT_EQ(before, angleToCursor());
        for (int event : c.events) {
            game()->executeKeyPadEvent(static_cast<MyGameControllerKeyEvent>(event));
        }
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
