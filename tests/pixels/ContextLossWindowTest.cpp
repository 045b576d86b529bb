#include <SDL.h>

#include <GLES2/gl2.h>

#include "MyUtils/Settings.h"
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
    // A new current context for the window, pixels anything (magenta), and SDL's reset event.
    static void replaceContextAsSdlDoes() {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
        ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
    }
};

} // namespace

TEST_F(ContextLossWindowTest, TheMainMenuAndThenARoundComeBackAsTheyWere) {
    passLogoToMainMenu([this] { frames(1); });
    ASSERT_NE(runningMainMenu(), nullptr);
    frames(60);
    Image before = frameOfThisMoment();
    replaceContextAsSdlDoes();
    EXPECT_EQ(frameOfThisMoment().getData(), before.getData()) << "the main menu";
    EXPECT_EQ(_view->getRenderer().getLastFrameRedrawnPixels(), 700u * 900u) << "not drawn whole";

    MainMenuScene* menu = runningMainMenu();
    menu->menuCallBack(menu->getStartMenu()->getChildren().front());
    frames(200); // the countdown, then play
    before = frameOfThisMoment();
    replaceContextAsSdlDoes();
    EXPECT_EQ(frameOfThisMoment().getData(), before.getData()) << "the round";
    ASSERT_TRUE(_view->getRenderer().readFrame().saveToFile(screenshotPath("context-loss-window-round.png"), false));
}
