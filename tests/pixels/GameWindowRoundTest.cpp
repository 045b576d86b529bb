#include <SDL.h>

#include "MyUtils/Settings.h"
#include "engine/scene/Menu.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"
#include "support/DesktopWindowTest.h"
#include "support/MenuStart.h"

using engine::Vec2;

namespace {

// The desktop program's window (SDL's offscreen driver) with the whole game in it, driven by
// SDL's own mouse events: they pass the window's input map as a player's clicks do.
class GameWindowRoundTest : public DesktopWindowTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Settings::setInteger("AgreePolicy", 1);
        openWindowAndLaunch(engine::Size(540, 960));
        passLogoToMainMenu([this] { frames(1); });
        MainMenuScene* menu = runningMainMenu();
        ASSERT_NE(menu, nullptr) << "the launch leads to the main menu";
        click(menu->getStartMenu());
        frames(150); // the countdown
    }
    void pushMouse(Uint32 type, Vec2 window) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(window.x);
        event.button.y = static_cast<int>(window.y);
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // A click on the first item of `menu`, as the window shows it.
    void click(engine::Menu* menu) {
        const Vec2 design = menu->getChildren().at(0)->convertToWorldSpaceAR(Vec2::ZERO);
        const engine::Rect viewport = _view->getViewportRect();
        const Vec2 window(viewport.origin.x + design.x * _view->getScaleX(),
                          _view->getFrameSize().height - (viewport.origin.y + design.y * _view->getScaleY()));
        pushMouse(SDL_MOUSEBUTTONDOWN, window);
        frames(2);
        pushMouse(SDL_MOUSEBUTTONUP, window);
        frames(2);
    }
    GameScene* game() const { return GameScene::sharedGameScene(); }
    bool countingDown() const { return game()->getChildByName("coundDown") != nullptr; }
};

} // namespace

TEST_F(GameWindowRoundTest, StartPauseContinueLoseReplayAndHomeWithTheMouse) {
    ASSERT_TRUE(game()->getGameStart());
    click(game()->getBottomMenu());
    ASSERT_TRUE(game()->getIsPause());
    frames(30); // the panel slides in
    click(game()->getContinueMenu());
    frames(25); // and out
    EXPECT_FALSE(game()->getIsPause());
    EXPECT_TRUE(countingDown());
    frames(130);
    EXPECT_TRUE(game()->getGameStart());

    game()->showGameOver(); // the rows reached the launcher
    frames(30);
    GameScene* over = game();
    const int elixier = NotificationShop::getInstance()->getElixierNum();
    click(game()->getReplayMenu());
    EXPECT_NE(game(), over);
    EXPECT_FALSE(game()->getGameOver());
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), elixier - 1);
    EXPECT_TRUE(countingDown());

    frames(150);
    game()->showGameOver();
    frames(30);
    click(game()->getGameOverMenu()); // home
    frames(1);
    EXPECT_NE(runningMainMenu(), nullptr) << "home leads to the main menu";
}
