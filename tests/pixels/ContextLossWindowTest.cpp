#include "MyUtils/Settings.h"
#include "engine/testing/LostContext.h"
#include "engine/testing/SamePicture.h"
#include "pixels/HeadlessRound.h"
#include "support/DesktopWindowTest.h"
#include "support/MenuStart.h"

using engine::Image;

namespace {

// The desktop program's window around the whole game, in an odd shape, losing its GL context
// the way SDL's Android backend reports it on the return from the background.
class ContextLossWindowTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Settings::setInteger("AgreePolicy", 1);
        openWindowAndLaunch(engine::Size(700, 900));
    }
    // A frame that stops the clock: the window's picture of the moment.
    Image frameOfThisMoment() {
        _view->pollEvents();
        engine::Director::getInstance()->mainLoop(0);
        return _view->getRenderer().readFrame();
    }
};

} // namespace

TEST_F(ContextLossWindowTest, TheMainMenuAndThenARoundComeBackAsTheyWere) {
    passLogoToMainMenu([this] { frames(1); });
    ASSERT_NE(runningMainMenu(), nullptr);
    frames(60);
    Image before = frameOfThisMoment();
    ASSERT_TRUE(engine::testing::replaceContextAsSdlDoes()) << SDL_GetError();
    EXPECT_TRUE(engine::testing::samePicture(frameOfThisMoment(), before)) << "the main menu";
    EXPECT_EQ(_view->getRenderer().getLastFrameRedrawnPixels(), 700u * 900u) << "not drawn whole";

    MainMenuScene* menu = runningMainMenu();
    menu->menuCallBack(menu->getStartMenu()->getChildren().front());
    frames(200); // the countdown, then play
    before = frameOfThisMoment();
    ASSERT_TRUE(engine::testing::replaceContextAsSdlDoes()) << SDL_GetError();
    EXPECT_TRUE(engine::testing::samePicture(frameOfThisMoment(), before)) << "the round";
    ASSERT_TRUE(_view->getRenderer().readFrame().saveToFile(screenshotPath("context-loss-window-round.png"), false));
}
