/*
 * Launches the app as a TV at 1920 by 1080, starts a round from the main menu and checks the
 * landscape field: its scale, its rows and its left edge.
 */
#include <gtest/gtest.h>

#include "BubbleManager.h"
#include "GamePerferences.h"
#include "SceneManager.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "support/MenuStart.h"

using engine::Size;

TEST(LandscapeFieldTest, ATvRoundStartsWithTheColumnsGeometryAndIsNotOverAtOnce) {
    engine::testing::Harness harness(Size(1920, 1080), Size(1920, 1080), engine::ResolutionPolicy::NO_BORDER);
    // Goes before launch(), so that start-up and the round both find the TV flag already set.
    Helper::setIsFireTV(true);
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    startRoundFromMainMenu([&] { harness.step(); });
    harness.advance(2.5f);
    EXPECT_FLOAT_EQ(GameScene::sharedGameScene()->getScale(), 0.7f);
    EXPECT_EQ(GamePerferences::getBubbleTotalLines(), 12);
    EXPECT_NEAR(GamePerferences::getGameAreaLeft(), 470, 0.01);
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    EXPECT_EQ(field->getVisiableLines(), 5);
    EXPECT_TRUE(GameScene::sharedGameScene()->getGameStart());
    EXPECT_FALSE(GameScene::sharedGameScene()->getGameOver());
}
