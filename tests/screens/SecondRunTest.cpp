#include <gtest/gtest.h>

#include <string>

#include "BubbleManager.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TemporaryDirectory.h"
#include "platform/Helper.h"
#include "platform/RecordingHost.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "screens/LogoScene.h"
#include "screens/NotificationShop.h"
#include "support/MenuStart.h"

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

// One run of the game as a host makes it: its own engine context, a headless view, the host
// and the delegate, on the data folder runs share. Going, it ends the game and then its
// context.
struct GameRun {
    GameRun(const Size& screen, ResolutionPolicy policy, const std::string& data) : harness(screen, screen, policy) {
        engine::FileUtils::getInstance()->setWritablePath(data);
    }
    void step() { harness.step(); }

    engine::EngineContext context;
    engine::testing::Harness harness;
    RecordingHost host;
    AppDelegate app;
};

BubbleManager* field() { return SceneManager::sharedSceneManager()->getBubbleManager(); }

} // namespace

// As when an Android activity is destroyed and made again while the process lives.
TEST(SecondRunTest, ARunAfterAnEndedOneStartsFromWhatWasStoredAndPlaysARound) {
    TemporaryDirectory data;
    Common::setRandomSeed(7);
    {
        GameRun tv(Size(1920, 1080), ResolutionPolicy::NO_BORDER, data.path().string());
        Helper::setIsFireTV(true);
        ASSERT_TRUE(tv.app.launch());
        startRoundFromMainMenu([&tv] { tv.step(); });
        ASSERT_NE(GameScene::sharedGameScene(), nullptr);
        ASSERT_TRUE(Helper::getIsHorizontallyScreen());
        ASSERT_EQ(NotificationShop::getInstance()->getElixierNum(), 4);
    }

    GameRun phone(Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH, data.path().string());
    EXPECT_FALSE(Helper::getIsFireTV());
    EXPECT_FALSE(Helper::getIsHorizontallyScreen());
    EXPECT_FALSE(LogoScene::getIsLogoShowed());
    EXPECT_EQ(GameScene::sharedGameScene(), nullptr);
    ASSERT_TRUE(phone.app.launch());
    startRoundFromMainMenu([&phone] { phone.step(); });
    ASSERT_NE(GameScene::sharedGameScene(), nullptr);
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), 3) << "one spent in each run";
    // A portrait phone's field, not the TV's column.
    EXPECT_NEAR(GamePerferences::getGameAreaLeft(), 50, 0.01);
    EXPECT_NEAR(GamePerferences::getGameAreaRight(), 1030, 0.01);
    EXPECT_EQ(GamePerferences::getBubbleTotalLines(), 17);

    phone.harness.advance(2.5f); // the countdown
    ASSERT_TRUE(GameScene::sharedGameScene()->getGameStart());
    const Vec2 arrow = field()->getArrow()->getPosition();
    const Vec2 aim = phone.harness.screenPointOf(field()->convertToWorldSpace(arrow + Vec2(0, 900)));
    phone.harness.touchBegin(aim);
    phone.harness.touchEnd(aim);
    phone.harness.advance(1.5f);
    EXPECT_EQ(field()->getShootTimes(), 1);
    EXPECT_FALSE(GameScene::sharedGameScene()->getGameOver());
}
