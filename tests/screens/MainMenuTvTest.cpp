/*
 * Drives the main menu as a TV shows it, with a hand cursor moved by remote or pad. The fixture
 * launches the whole app, passes the logo and keeps a pointer to the running menu. The tests then
 * feed keys and controller buttons through the harness and step frames so that the input takes
 * effect. Results are read from the scene tree, the settings, the log and the calls the host
 * recorded.
 */
#include <gtest/gtest.h>

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/events/Controller.h"
#include "engine/scene/Menu.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "platform/RecordingHost.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "screens/MainMenuScene.h"
#include "support/MenuStart.h"

using engine::KeyCode;
using engine::Vec2;

// The launch on a 1920 × 1080 TV without consent ever given, driven by the remote.
class MainMenuTvTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The TV flag has to stand before the launch, since the launch builds the menu for it. A
        // failed ASSERT here also keeps the test body from running with a null menu or controller.
        Helper::setIsFireTV(true);
        ASSERT_TRUE(app.launch());
        passLogoToMainMenu([this] { harness.step(); });
        menu = runningMainMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getController(), nullptr);
    }
    FireTVMenuController* cursor() const { return menu->getController()->getMenuController(); }
    engine::Node* startButton() const { return menu->getStartMenu()->getChildren().front(); }
    // Moves the cursor to the item's anchor point by way of world space, because the two sit under
    // different parents and the menu is scaled to 0.7. The frame that follows lets the hover state
    // catch up before a test reads it.
    void putCursorOn(engine::Node* item) {
        FireTVController* hub = menu->getController();
        cursor()->setPosition(hub->convertToNodeSpace(item->convertToWorldSpaceAR(Vec2::ZERO)));
        harness.step();
    }

    engine::testing::Harness harness{engine::Size(1920, 1080), engine::Size(1920, 1080),
                                     engine::ResolutionPolicy::NO_BORDER};
    RecordingHost host;
    AppDelegate app;
    MainMenuScene* menu = nullptr;
};

TEST_F(MainMenuTvTest, NoPolicyPanelNoBannerAndNoRemindersOnATv) {
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 0);
    EXPECT_EQ(menu->getChildByName("PolicyLayer"), nullptr);
    EXPECT_EQ(host.count("showADBanner"), 0u);
    EXPECT_EQ(host.count("cancelNotification"), 0u);
    EXPECT_FLOAT_EQ(menu->getScale(), 0.7f);
}

TEST_F(MainMenuTvTest, TheHandReachesOnlyTheStartButtonAndTheCentreKeyStartsARound) {
    EXPECT_EQ(menu->getController()->getParent(), menu);
    EXPECT_EQ(menu->getController()->getLocalZOrder(), 100);
    engine::Node* sound = menu->getButtonRow()->getChildByTag(MainMenuScene::kSoundTag);
    putCursorOn(sound);
    EXPECT_EQ(cursor()->getHoveredItem(), nullptr) << "the row is not registered";
    putCursorOn(startButton());
    EXPECT_EQ(cursor()->getHoveredItem(), startButton());

    harness.keyDown(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    harness.keyUp(KeyCode::KEY_DPAD_CENTER);
    harness.step();
    harness.step();
    EXPECT_NE(GameScene::sharedGameScene(), nullptr);
    EXPECT_EQ(runningMainMenu(), nullptr);
}

TEST_F(MainMenuTvTest, TheArrowKeysMoveTheHandAndButtonBEndsTheGameLikeTheBackKey) {
    const Vec2 before = cursor()->getCursorWorldPosition();
    // Holding the key for half a second must carry the hand more than 50 world units upward; this
    // is a lower bound, not the exact speed.
    harness.keyDown(KeyCode::KEY_DPAD_UP);
    harness.advance(0.5f);
    harness.keyUp(KeyCode::KEY_DPAD_UP);
    harness.step();
    EXPECT_GT(cursor()->getCursorWorldPosition().y, before.y + 50);
    EXPECT_TRUE(harness.log().contains("keypad press"));

    engine::Controller* pad = harness.connectController();
    harness.controllerButton(pad, engine::Controller::BUTTON_B, true);
    harness.controllerButton(pad, engine::Controller::BUTTON_B, false);
    harness.advance(0.15f);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}
