/*
 * Feeds SDL keyboard, controller and joystick input into the running game in TV mode and checks
 * which codes the input hub hands to its delegates. A test pushes key events or sets the state of
 * a virtual device, then calls delivered(), which runs one frame and returns what the recorder
 * wrote since the last call. Input given between two such calls therefore forms one batch, and its
 * order is part of the check.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include "MyUtils/FireTVController.h"
#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/Controller.h"
#include "engine/testing/DriverModules.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "support/GameTest.h"
#include "support/RecordingDelegate.h"

using engine::Director;

namespace {

// The desktop program's TV mode in its real window (SDL's offscreen driver): SDL's own
// keyboard and controller events go through the window's input map and the game screen's
// listeners into the input hub, where a delegate on top writes down what arrives.
class TvDesktopInputTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The offscreen window never has focus, and SDL drops controller input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        _view = engine::SdlWindowView::create("Tuvik Bubble", engine::Size(960, 540), false);
        ASSERT_NE(_view, nullptr);
        engine::testing::keepGraphicsDriverLoaded();
        _view->setKeyboardAsRemote(true);
        Director::getInstance()->setOpenGLView(_view);
        Director::getInstance()->setRenderer(&_view->getRenderer());
        // TV mode is switched on before the launch, so the game starts up in it.
        Helper::setIsFireTV(true);
        ASSERT_TRUE(_app.launch());
        // 150 frames of 1/60 second make 2.5 seconds.
        frames(150); // the countdown
        FireTVController* hub = GameScene::sharedGameScene()->getController();
        ASSERT_NE(hub, nullptr);
        hub->addFireTVControllerDelegate(&_recorder);
    }
    // Runs even when an assertion stopped SetUp early, hence the checks for a missing game or hub.
    // The recorder is a member of this fixture, so it leaves the hub before it is destroyed.
    void TearDown() override {
        if (GameScene* game = GameScene::sharedGameScene(); game && game->getController()) {
            game->getController()->removeFireTVControllerDelegate(&_recorder);
        }
        Director* director = Director::getInstance();
        director->end();
        // One more pass of the loop follows end() while the view and the renderer are still set;
        // only then are they taken away.
        director->mainLoop(0);
        director->setRenderer(nullptr);
        director->setOpenGLView(nullptr);
        engine::Controller::removeAllControllers();
        engine::AutoreleasePool::getInstance().clear();
        GameTest::TearDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Events are polled before the loop runs, so whatever was pushed beforehand takes
            // effect within the same frame.
            _view->pollEvents();
            Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    // What the hub delivered for what SDL was given since the last call.
    std::vector<std::string> delivered() {
        frames(1);
        std::vector<std::string> events;
        // The swap also leaves _seen empty for the next batch.
        events.swap(_seen);
        return events;
    }
    void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Plugs in a virtual device and runs a frame so that the window notices it. SDL finds a
    // joystick by instance id only once it is open, so the result is null if the game did not take
    // the device, and callers check for that. The checks here are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        _device = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(_device, 0) << SDL_GetError();
        frames(1);
        const auto& controllers = engine::Controller::getAllControllers();
        EXPECT_EQ(controllers.size(), 1u);
        return controllers.empty() ? nullptr : SDL_JoystickFromInstanceID(controllers.front()->getDeviceId());
    }

    engine::SdlWindowView* _view = nullptr;
    int _device = -1;
    AppDelegate _app;
    std::vector<std::string> _seen;
    // Writes into _seen, which is declared above it and so is constructed first and destroyed
    // last.
    RecordingDelegate _recorder{"hub", _seen};
};

using Events = std::vector<std::string>;

} // namespace

// A release arrives as the code of the press plus five: left gives 1 and 6, up 3 and 8, enter 5
// and 10.
TEST_F(TvDesktopInputTest, ArrowsEnterAndEscapeOfTheKeyboardActAsTheRemote) {
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    EXPECT_EQ(delivered(), (Events{"hub 1"}));
    pushKey(SDL_KEYUP, SDLK_LEFT);
    pushKey(SDL_KEYDOWN, SDLK_UP);
    EXPECT_EQ(delivered(), (Events{"hub 6", "hub 3"}));
    pushKey(SDL_KEYUP, SDLK_UP);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYUP, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_DOWN);
    pushKey(SDL_KEYUP, SDLK_DOWN);
    EXPECT_EQ(delivered(), (Events{"hub 8", "hub 7", "hub 9"})) << "tapped within a frame: the releases alone";
    // Unlike an arrow, enter tapped within one frame delivers both its press and its release.
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYUP, SDLK_RETURN);
    EXPECT_EQ(delivered(), (Events{"hub 5", "hub 10"}));
    pushKey(SDL_KEYUP, SDLK_ESCAPE); // the back key is the screen's, not the hub's
    pushKey(SDL_KEYUP, SDLK_q);
    EXPECT_EQ(delivered(), Events{});
}

TEST_F(TvDesktopInputTest, AGameControllerPluggedInDuringTheRoundReachesTheHub) {
    // Using SDL's maximum counts makes every standard axis and button constant a valid index on
    // the virtual pad.
    SDL_Joystick* pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // The directional pad gives the same code as the left arrow key, while button A has its own
    // pair, 11 and 15.
    EXPECT_EQ(delivered(), (Events{"hub 11", "hub 1"}));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(delivered(), (Events{"hub 15", "hub 5"}));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(delivered(), (Events{"hub 24", "hub 38"}));
    // Centring the stick reports 31 alone; the trigger is still held and is not reported again.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(delivered(), (Events{"hub 31"}));

    ASSERT_EQ(SDL_JoystickDetachVirtual(_device), 0) << SDL_GetError();
    frames(1);
    EXPECT_TRUE(engine::Controller::getAllControllers().empty());
}

TEST_F(TvDesktopInputTest, AJoystickSdlDoesNotKnowAimsAndFiresThroughTheDefaultButtons) {
    // Two axes, eight buttons and one hat, with no known layout, so inputs are addressed by plain
    // numbers. Button 0 arrives as A did on the game controller, and hat up as the up arrow.
    SDL_Joystick* pad = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, 0, 1);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_UP);
    EXPECT_EQ(delivered(), (Events{"hub 11", "hub 3"}));
    SDL_JoystickSetVirtualButton(pad, 0, 0);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(pad, 7, 1);
    // Both button changes arrive before the hat's, although the hat was centred before button 7
    // was pressed: the batch does not follow the order of the calls.
    EXPECT_EQ(delivered(), (Events{"hub 15", "hub 5", "hub 8"}));
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    EXPECT_EQ(delivered(), (Events{"hub 25"}));
}
