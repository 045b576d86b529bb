#include <SDL.h>

#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/Controller.h"
#include "engine/testing/DriverModules.h"
#include "platform/RecordingHost.h"
#include "screens/AppDelegate.h"
#include "screens/MainMenuScene.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"
#include "support/GameTest.h"
#include "support/MenuStart.h"

using engine::Director;

namespace {

// The desktop program's window (SDL's offscreen driver) on the main menu, with the game's own
// wallet above it and a wall clock the test moves while the frames go on.
class DesktopSleepTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _view = engine::SdlWindowView::create("Tuvik Bubble", engine::Size(540, 960), false);
        ASSERT_NE(_view, nullptr);
        engine::testing::keepGraphicsDriverLoaded();
        Director::getInstance()->setOpenGLView(_view);
        Director::getInstance()->setRenderer(&_view->getRenderer());
        ASSERT_TRUE(_app.launch());
        passLogoToMainMenu([this] { frames(1); });
        ASSERT_NE(runningMainMenu(), nullptr);
    }
    void TearDown() override {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0);
        director->setRenderer(nullptr);
        director->setOpenGLView(nullptr);
        engine::Controller::removeAllControllers();
        engine::AutoreleasePool::getInstance().clear();
        GameTest::TearDown();
    }

    // Frames as the desktop program runs them; the wall clock moves a frame's worth only
    // every 60 frames, as whole seconds do.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            _view->pollEvents();
            Director::getInstance()->mainLoop(1.0f / 60);
            if (++_frame % 60 == 0) {
                advanceClock(1);
            }
        }
    }

    RecordingHost _host;
    engine::SdlWindowView* _view = nullptr;
    AppDelegate _app;
    int _frame = 0;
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
