#include "BubbleManager.h"
#include "SceneManager.h"
#include "android/WindowedGameTest.h"
#include "engine/scene/Sprite.h"
#include "screens/GameScene.h"
#include "support/MenuStart.h"

using engine::Vec2;

// A whole round with fingers only: start, aim, fire, swap, pause and continue, to game over
// and home. The window is whatever SDL_VIDEODRIVER gives (offscreen in ./test, X under Xvfb).
TEST_F(WindowedGameTest, AWholeRoundPlayedWithFingers) {
    passLogoToMainMenu([this] { frames(1); });
    MainMenuScene* menu = runningMainMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu->getStartMenu());
    frames(150); // the countdown
    GameScene* game = GameScene::sharedGameScene();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->getGameStart());
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();

    // Aim to the right, move to the left, fire there.
    Bubble* loaded = field->getWaitBubble();
    pushFinger(SDL_FINGERDOWN, 21, fingerAt(Vec2(900, 1400)));
    frames(2);
    EXPECT_GT(field->getArrow()->getRotation(), 0);
    pushFinger(SDL_FINGERMOTION, 21, fingerAt(Vec2(200, 1400)));
    frames(2);
    EXPECT_LT(field->getArrow()->getRotation(), 0);
    pushFinger(SDL_FINGERUP, 21, fingerAt(Vec2(200, 1400)));
    frames(2);
    EXPECT_EQ(field->getShootTimes(), 1);
    EXPECT_EQ(field->getRunningBubble(), loaded);
    frames(90); // the bubble flies and lands

    // Swap: a tap on the next bubble.
    Bubble* next = field->getNextBubble();
    ASSERT_NE(next, nullptr);
    const BubbleType nextType = next->getBubbleType();
    tap(field->convertToWorldSpace(next->getPosition()));
    EXPECT_EQ(field->getWaitBubble()->getBubbleType(), nextType);
    EXPECT_EQ(field->getShootTimes(), 1) << "the swap fired";

    tap(game->getBottomMenu()); // pause
    EXPECT_TRUE(game->getIsPause());
    frames(30);
    tap(game->getContinueMenu());
    frames(25);
    EXPECT_FALSE(game->getIsPause());
    frames(130);
    EXPECT_TRUE(game->getGameStart());

    game->showGameOver(); // the rows reached the launcher
    frames(30);
    tap(game->getGameOverMenu()); // home
    frames(2);
    EXPECT_NE(runningMainMenu(), nullptr);
}
