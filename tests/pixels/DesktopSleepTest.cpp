#include "platform/RecordingHost.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"
#include "support/DesktopWindowTest.h"
#include "support/MenuStart.h"

namespace {

// The desktop program's window on the main menu, with the game's own wallet above it.
class DesktopSleepTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openWindowAndLaunch(engine::Size(540, 960));
        passLogoToMainMenu([this] { frames(1); });
        ASSERT_NE(runningMainMenu(), nullptr);
    }

    RecordingHost _host;
};

} // namespace

TEST_F(DesktopSleepTest, FortyFiveMinutesAsleepCreditTwoRefillsOnceAndBringTheHouseAd) {
    NotificationShop* wallet = NotificationShop::getInstance();
    for (int game = 0; game < 4; ++game) {
        wallet->addElixierNum(-1); // the first starts the refill period
    }
    frames(30);
    ASSERT_EQ(wallet->getElixierNum(), 1);

    advanceClock(45 * 60); // suspended between two frames: the monotonic clock stood still
    frames(1);
    EXPECT_EQ(wallet->getElixierNum(), 3);
    EXPECT_EQ(wallet->getElixierTimeString(), "15:00") << "the period goes on from the stored time";
    EXPECT_NE(runningMainMenu()->getChildByName(OurADScene::kName), nullptr) << "away for more than a minute";

    frames(120);
    EXPECT_EQ(wallet->getElixierNum(), 3) << "credited once";
}
