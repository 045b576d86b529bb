/*
 * Pushes made-up events into SDL's own queue and checks what SdlWindowView turns them into:
 * touches, key codes, controller states and the application's lifecycle calls. Nothing is
 * delivered until pollEvents drains the queue, so a test pushes first, polls, and then compares
 * what its listeners recorded. The window has 200 × 100 pixels for 400 × 200 design points with y
 * up, so pixel (x, y) lands at (2x, 200 - 2y). The last tests drive whole frames through the
 * Director and time the sleep between them. The Director is shared by the tests, which is why the
 * fixture takes its things off it again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlInputMap.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/Controller.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

// Counts the host's lifecycle calls.
class LifecycleApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // The time the clock gives during the call, which lets the sleep test see what moment the
        // leaving is dated to.
        leftAt = Clock::nowEpochSeconds();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        backAt = Clock::nowEpochSeconds();
    }
    int backgrounds = 0;
    int foregrounds = 0;
    std::int64_t leftAt = 0;
    std::int64_t backAt = 0;
};

struct TouchRecord {
    char phase;
    Vec2 location;
};

// A real SDL window on the offscreen driver; events are pushed into SDL's own queue.
class SdlWindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen window never has focus, and SDL drops controller input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        _view = SdlWindowView::create("My Game", Size(200, 100), false);
        ASSERT_NE(_view, nullptr);
        Director::getInstance()->setOpenGLView(_view);
        // The width of 400 is fixed and the height follows from the window's shape: 400 × 100 /
        // 200 = 200.
        _view->setDesignResolutionSize(400, 200, ResolutionPolicy::FIXED_WIDTH);
        _view->pollEvents(); // the window's own start-up events
    }
    void TearDown() override {
        // The director outlives the test, so the scene, renderer, listeners and view are taken off
        // it here. The pool is emptied last, when these have let go of their objects.
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0);
        director->setRenderer(nullptr);
        director->getEventDispatcher()->removeAllEventListeners();
        director->setOpenGLView(nullptr);
        Controller::removeAllControllers();
        AutoreleasePool::getInstance().clear();
    }

    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
        // number on error, so a dropped event fails as well. The ASSERT leaves just this helper;
        // the test itself runs on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events keep their coordinates in different members of the union.
        // Everything else stays zero, so the event does not carry SDL_TOUCH_MOUSEID and passes for
        // a real mouse.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        // No modifier is held, since the event starts zeroed; a test that needs one builds its
        // event itself.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        push(event);
    }
    void pushWindow(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        push(event);
    }
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event event{};
        event.type = type;
        // The default device, 1, is a touch screen as far as the view can tell; SDL_MOUSE_TOUCHID
        // would mark the finger as an echo of the mouse.
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    }
    void pushApp(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        push(event);
    }
    // Records every touch as "<phase><id> x,y" in design points; each one is claimed.
    void recordTouches(std::vector<std::string>& into) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Holds the vector by reference, so the vector has to live as long as events are polled.
        // Coordinates are cut to whole numbers: touch 0 beginning at (100, 150) is noted as "b0
        // 100,150".
        auto note = [&into](char phase, Touch* t) {
            Vec2 at = t->getLocation();
            into.push_back(phase + std::to_string(t->getId()) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                           std::to_string(static_cast<int>(at.y)));
        };
        listener->onTouchBegan = [note](Touch* t, Event*) {
            note('b', t);
            // Claims the touch; without that, its moves and its end would not come to this
            // listener.
            return true;
        };
        listener->onTouchMoved = [note](Touch* t, Event*) { note('m', t); };
        listener->onTouchEnded = [note](Touch* t, Event*) { note('e', t); };
        listener->onTouchCancelled = [note](Touch* t, Event*) { note('c', t); };
        listen(listener);
    }
    void listen(EventListener* listener) {
        // A fixed priority needs no scene node, so the tests can listen without a scene. Nothing
        // removes such a listener with a node either, hence the removal in TearDown.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    SdlWindowView* _view = nullptr;
};

} // namespace

TEST_F(SdlWindowViewTest, LeftMouseDragIsTouchZeroInDesignPoints) {
    std::vector<TouchRecord> touches;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back({'b', t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { touches.push_back({'m', t->getLocation()}); };
    listener->onTouchEnded = [&](Touch* t, Event*) { touches.push_back({'e', t->getLocation()}); };
    listen(listener);

    pushMouse(SDL_MOUSEMOTION, 10, 10);                       // no button held: no touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT); // only the left button touches
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 25);
    pushMouse(SDL_MOUSEMOTION, 60, 25);
    pushMouse(SDL_MOUSEBUTTONUP, 70, 75);
    // The five events are handled in one poll, in the order they were pushed.
    _view->pollEvents();

    // 200 × 100 window pixels show 400 × 200 points, y up.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, 'b');
    // Pixel (50, 25) is x = 2 × 50 = 100 and y = 200 - 2 × 25 = 150.
    EXPECT_EQ(touches[0].location, Vec2(100, 150));
    EXPECT_EQ(touches[1].phase, 'm');
    EXPECT_EQ(touches[1].location, Vec2(120, 150));
    EXPECT_EQ(touches[2].phase, 'e');
    EXPECT_EQ(touches[2].location, Vec2(140, 50));
}

// Fingers come in fractions of the window; 200 × 100 window pixels show 400 × 200 points.
TEST_F(SdlWindowViewTest, EachFingerIsATouchOfItsOwnWithTheSmallestFreeId) {
    std::vector<std::string> touches;
    recordTouches(touches);
    // A quarter across and a quarter down is (100, 150) in points, y counted from the bottom.
    pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 7, 0.3f, 0.25f);
    pushFinger(SDL_FINGERUP, 7, 0.3f, 0.75f);
    pushFinger(SDL_FINGERDOWN, 12, 0.75f, 0.5f); // takes the id finger 7 let go of
    pushFinger(SDL_FINGERUP, 12, 0.75f, 0.5f);
    pushFinger(SDL_FINGERUP, 9, 1.0f, 0.0f);
    pushFinger(SDL_FINGERUP, 9, 1.0f, 0.0f);                      // lifted already
    pushFinger(SDL_FINGERMOTION, 5, 0.1f, 0.1f);                  // never went down
    pushFinger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID); // the mouse, as SDL repeats it
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);                       // a real mouse: touch 0
    SDL_Event fromFinger{};                                       // a finger, as SDL repeats it
    fromFinger.type = SDL_MOUSEBUTTONDOWN;
    fromFinger.button.which = SDL_TOUCH_MOUSEID;
    fromFinger.button.button = SDL_BUTTON_LEFT;
    push(fromFinger);
    pushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f); // beside the mouse: touch 1
    _view->pollEvents();
    // Thirteen events leave nine entries. The second lift of finger 9, the move of finger 5 and
    // the two echoes between mouse and finger leave no trace, nor do they use up an id: the real
    // mouse still gets 0 and finger 3 gets 1.
    EXPECT_EQ(touches, (std::vector<std::string>{"b0 100,150", "b1 200,100", "m0 120,150", "e0 120,50", "b0 300,100",
                                                 "e0 300,100", "e1 400,200", "b0 20,180", "b1 200,100"}));
}

TEST_F(SdlWindowViewTest, TouchesHeldWhenTheGameLeavesAreCancelledAndEndNoMore) {
    LifecycleApplication application;
    std::vector<std::string> touches;
    recordTouches(touches);
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 25);
    pushFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 4, 0.75f, 0.5f);
    pushApp(SDL_APP_WILLENTERBACKGROUND);
    // Both releases come after the cancelling and must not be reported as ends.
    pushFinger(SDL_FINGERUP, 4, 0.75f, 0.5f);
    pushMouse(SDL_MOUSEBUTTONUP, 50, 25);
    _view->pollEvents();
    // The finger is cancelled where it was last seen, at (300, 100) after its move, and not where
    // it went down.
    EXPECT_EQ(touches,
              (std::vector<std::string>{"b0 100,150", "b1 200,100", "m1 300,100", "c0 100,150", "c1 300,100"}));
    EXPECT_EQ(application.backgrounds, 1);
}

// SDL's application events, as Android's activity sends them, one sequence a row: how often
// the application left and came back, and whether the frame loop is held or ends.
TEST_F(SdlWindowViewTest, TheSystemsApplicationEventsAreTheBackgroundTheForegroundAndTheEnd) {
    struct Case {
        const char* what;
        std::vector<Uint32> events;
        int backgrounds;
        int foregrounds;
        bool suspended;
        bool closing;
    };
    // The "will" and "did" events of one pause count as a single background. On the way back, the
    // "will" event already lifts the hold, while the foreground is counted at the "did" event and
    // just when a background came before it. Being ended while shown still gives the application
    // its background call; being ended when already there gives no second one.
    const Case cases[] = {
        {"pause", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}, 1, 0, true, false},
        {"pause and resume",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
          SDL_APP_DIDENTERFOREGROUND},
         1,
         1,
         false,
         false},
        {"resumed, not yet shown",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND},
         1,
         0,
         false,
         false},
        {"a foreground without a background",
         {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND},
         0,
         0,
         false,
         false},
        {"low memory", {SDL_APP_LOWMEMORY}, 0, 0, false, false},
        {"ended while shown", {SDL_APP_TERMINATING}, 1, 0, false, true},
        {"ended in the background",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_TERMINATING},
         1,
         0,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A view of its own for each row, so that neither the hold nor the closing of the row
        // before carries over.
        SdlWindowView* view = SdlWindowView::create("My Game", Size(200, 100), false);
        ASSERT_NE(view, nullptr);
        view->pollEvents();
        // Created after the first poll, so that the window's start-up events cannot reach its
        // counters.
        LifecycleApplication application;
        for (Uint32 type : c.events) {
            pushApp(type);
        }
        // SDL has one queue for the process, so the view that polls is the one that gets the
        // events, and the fixture's view sees none of them.
        view->pollEvents();
        EXPECT_EQ(application.backgrounds, c.backgrounds);
        EXPECT_EQ(application.foregrounds, c.foregrounds);
        EXPECT_EQ(view->isSuspended(), c.suspended);
        EXPECT_EQ(view->windowShouldClose(), c.closing);
    }
}

TEST_F(SdlWindowViewTest, SdlsKeysStandForTheAndroidKeysTheJavaHostReports) {
    // Android's KeyEvent codes.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_AC_BACK, 4}, {SDLK_MENU, 82},   {SDLK_UP, 19},         {SDLK_DOWN, 20}, {SDLK_LEFT, 21}, {SDLK_RIGHT, 22},
        {SDLK_SELECT, 23}, {SDLK_RETURN, 66}, {SDLK_AUDIOPLAY, 126}, {SDLK_SPACE, 0}, {SDLK_q, 0}};
    // A 0 means that the key has no Android counterpart, as with the space bar and q.
    for (const auto& [sdl, android] : cases) {
        EXPECT_EQ(androidKeyCodeForSdlKey(sdl), android) << SDL_GetKeyName(sdl);
    }
    // With the second argument set, Return gives 23, the code of SDLK_SELECT, instead of 66.
    EXPECT_EQ(androidKeyCodeForSdlKey(SDLK_RETURN, true), 23) << "a remote's centre";
}

TEST_F(SdlWindowViewTest, KeysArriveAsThePlatformsKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // Several keys may share a code: Escape, Backspace and the back key all arrive as 6.
    const Case cases[] = {{SDLK_ESCAPE, 6},   {SDLK_BACKSPACE, 6}, {SDLK_AC_BACK, 6},    {SDLK_MENU, 18},
                          {SDLK_LEFT, 159},   {SDLK_RIGHT, 160},   {SDLK_UP, 161},       {SDLK_DOWN, 162},
                          {SDLK_SELECT, 163}, {SDLK_RETURN, 164},  {SDLK_AUDIOPLAY, 165}};
    std::vector<int> pressed;
    std::vector<int> released;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) { pressed.push_back(static_cast<int>(key)); };
    listener->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(static_cast<int>(key)); };
    listen(listener);

    std::vector<int> expected;
    for (const Case& c : cases) {
        // Press, repeat and release have to give exactly one entry in each list, which is why the
        // expected code is added once.
        pushKey(SDL_KEYDOWN, c.sdl);
        pushKey(SDL_KEYDOWN, c.sdl, 1); // held down: the repeat is no new press
        pushKey(SDL_KEYUP, c.sdl);
        expected.push_back(c.code);
    }
    pushKey(SDL_KEYDOWN, SDLK_q); // a key the game has no use for
    _view->pollEvents();
    // The lists are compared whole, so any code reported for q would show up as an extra press.
    EXPECT_EQ(pressed, expected);
    EXPECT_EQ(released, expected);
}

TEST_F(SdlWindowViewTest, AKeyboardStandingInForARemoteHasEnterAsTheCentreOfTheDirectionPad) {
    std::vector<int> released;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(static_cast<int>(key)); };
    listen(listener);
    _view->setKeyboardAsRemote(true);
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_LEFT, SDLK_ESCAPE}) {
        pushKey(SDL_KEYUP, key);
    }
    _view->pollEvents();
    // Return and the keypad's Enter now give 163, as SDLK_SELECT does, where Return otherwise
    // gives 164. The arrow and Escape keep their codes.
    EXPECT_EQ(released, (std::vector<int>{163, 163, 159, 6}));
}

TEST_F(SdlWindowViewTest, F11AndAltEnterToggleFullScreenAndNeverReachTheGame) {
    std::vector<int> keys;
    // Presses and releases go into one list, because neither half of a window shortcut may get
    // through.
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) { keys.push_back(static_cast<int>(key)); };
    listener->onKeyReleased = [&](KeyCode key, Event*) { keys.push_back(static_cast<int>(key)); };
    listen(listener);
    ASSERT_FALSE(_view->isFullscreen());
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pushKey(SDL_KEYDOWN, SDLK_F11, 1); // held down: no second toggle
    pushKey(SDL_KEYUP, SDLK_F11);
    _view->pollEvents();
    EXPECT_TRUE(_view->isFullscreen());

    // Built by hand, as pushKey cannot set a modifier.
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    // The same event again as the release, with Alt still held: it has to be swallowed like the
    // press.
    altEnter.type = SDL_KEYUP;
    push(altEnter);
    _view->pollEvents();
    EXPECT_FALSE(_view->isFullscreen());
    EXPECT_TRUE(keys.empty()) << "the game saw the window's own keys";

    pushKey(SDL_KEYDOWN, SDLK_RETURN); // Enter alone is the game's
    _view->pollEvents();
    // The same key without Alt gives 164, so it is the modifier that decides who gets Enter.
    EXPECT_EQ(keys, std::vector<int>{164});
}

TEST_F(SdlWindowViewTest, MinimiseSendsTheGameToTheBackgroundAndRestoreBringsItBack) {
    LifecycleApplication application;
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // Already minimised: no second background may be counted.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    _view->pollEvents();
    EXPECT_EQ(application.backgrounds, 1);
    EXPECT_EQ(application.foregrounds, 0);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_RESTORED); // restoring a window that is not minimised is nothing
    _view->pollEvents();
    EXPECT_EQ(application.backgrounds, 1);
    EXPECT_EQ(application.foregrounds, 1);
}

TEST_F(SdlWindowViewTest, ASleepBetweenTwoPollsIsABackgroundAndAReturnWhileLosingTheFocusIsNeither) {
    std::int64_t wall = 2'000'000'000;
    Clock::setSource([&wall] { return wall; });
    _view->pollEvents(); // the last frame on the system clock, before the application starts
    LifecycleApplication application;
    _view->pollEvents();
    // A gap of exactly kSleepGapSeconds does not count as a sleep; it takes a longer one.
    wall += SdlWindowView::kSleepGapSeconds; // a slow frame, no sleep
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    _view->pollEvents();
    EXPECT_EQ(application.backgrounds, 0);

    const std::int64_t lastFrame = wall;
    wall += 45 * 60; // the lid was shut; the monotonic clock stood still
    _view->pollEvents();
    // The first poll notices the gap and reports both leaving and returning. No time passes before
    // this one, so it must not report them again.
    _view->pollEvents();
    EXPECT_EQ(application.backgrounds, 1);
    EXPECT_EQ(application.foregrounds, 1);
    // The clock shows the last frame's time during the background call although 45 minutes have
    // gone by, and the present time during the foreground call.
    EXPECT_EQ(application.leftAt, lastFrame) << "it left with the last frame";
    EXPECT_EQ(application.backAt, wall);

    // Asleep while minimised: only the restore brings it back.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    _view->pollEvents();
    wall += 3600;
    _view->pollEvents();
    // The second background comes from minimising; the hour that passed adds neither a background
    // nor a foreground.
    EXPECT_EQ(application.backgrounds, 2);
    EXPECT_EQ(application.foregrounds, 1);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    _view->pollEvents();
    EXPECT_EQ(application.foregrounds, 2);
    // The source refers to the local variable wall and has to be gone before the test returns. The
    // checks above are EXPECTs, which do not leave the test early, so a failed one still gets
    // here.
    Clock::setSource({});
}

TEST_F(SdlWindowViewTest, GameControllerInputArrivesAsControllerCodes) {
    // Gives the device's index, or a negative number on failure. Detaching uses this index too,
    // while the controller is known by its instance id.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The poll takes in SDL's event for the new device and registers the controller.
    _view->pollEvents();
    ASSERT_EQ(Controller::getAllControllers().size(), 1u);
    Controller* controller = Controller::getAllControllers().front();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(controller->getDeviceId());
    // SDL finds a joystick by instance id once it has been opened, so a result here shows that the
    // view opened it.
    ASSERT_NE(joystick, nullptr);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    _view->pollEvents();
    EXPECT_TRUE(controller->getKeyStatus(1004).isPressed);
    EXPECT_TRUE(controller->getKeyStatus(1012).isPressed);
    EXPECT_FLOAT_EQ(controller->getKeyStatus(1001).value, -1.0f);
    // An axis runs from -32768 to 32767, and both ends have to reach full deflection. Dividing by
    // 32768 throughout would give about 0.99997 here and fail.
    EXPECT_FLOAT_EQ(controller->getKeyStatus(1018).value, 1.0f);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    _view->pollEvents();
    EXPECT_FALSE(controller->getKeyStatus(1004).isPressed);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    _view->pollEvents();
    EXPECT_TRUE(Controller::getAllControllers().empty());
}

TEST_F(SdlWindowViewTest, AJoystickSdlDoesNotKnowWorksWithTheDefaultButtons) {
    // Eight buttons, four axes and a hat, of no type SDL's controller database knows.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 8, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Makes sure that SDL has no mapping for the device; otherwise the default one would not be
    // put to the test.
    ASSERT_FALSE(SDL_IsGameController(device));
    _view->pollEvents();
    ASSERT_EQ(Controller::getAllControllers().size(), 1u);
    Controller* controller = Controller::getAllControllers().front();
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(controller->getDeviceId());
    ASSERT_NE(joystick, nullptr);

    // Pairs a raw button number with the code it has to arrive as. Button 0 gives 1004, the code
    // of the A button in the test before.
    const struct {
        int button;
        int code;
    } buttons[] = {{0, 1004}, {1, 1005}, {2, 1007}, {3, 1008}, {4, 1015}, {5, 1016}, {7, 1014}};
    for (const auto& b : buttons) {
        SDL_JoystickSetVirtualButton(joystick, b.button, 1);
        // Polled after each change, so the press is seen before the release and each row is tested
        // with the others up.
        _view->pollEvents();
        EXPECT_TRUE(controller->getKeyStatus(b.code).isPressed) << b.button;
        SDL_JoystickSetVirtualButton(joystick, b.button, 0);
        _view->pollEvents();
        EXPECT_FALSE(controller->getKeyStatus(b.code).isPressed) << b.button;
    }
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFTUP);
    SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
    SDL_JoystickSetVirtualAxis(joystick, 3, -32768);
    _view->pollEvents();
    // A hat held diagonally is two directions at once: 1012 is the left one, as in the test
    // before, and 1010 is pressed beside it, while 1013 stays up.
    EXPECT_TRUE(controller->getKeyStatus(1012).isPressed);
    EXPECT_TRUE(controller->getKeyStatus(1010).isPressed);
    EXPECT_FALSE(controller->getKeyStatus(1013).isPressed);
    // The raw axes 0 and 3 arrive as 1000 and 1003, at full deflection either way.
    EXPECT_FLOAT_EQ(controller->getKeyStatus(1000).value, 1.0f);
    EXPECT_FLOAT_EQ(controller->getKeyStatus(1003).value, -1.0f);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    _view->pollEvents();
    EXPECT_TRUE(Controller::getAllControllers().empty());
}

TEST(SdlInputMapTest, AJoystickNameCannotAddFieldsToItsButtonMap) {
    SDL_JoystickGUID guid{};
    // Commas separate the fields of an SDL mapping, so a name holding "a:b5" between commas would
    // bring a binding of its own. They are turned into spaces, and the bindings left are those of
    // the device's two buttons.
    std::string mapping = defaultControllerMapping(guid, "pad,a:b5,start:b0", 2, 0, 0);
    EXPECT_EQ(mapping, "00000000000000000000000000000000,pad a:b5 start:b0,a:b0,b:b1,");
}

TEST_F(SdlWindowViewTest, ClickOnAMenuItemShowsItPressedActivatesItOnceAndADisabledItemShowsSo) {
    const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255);
    auto plain = [](Color4B color) {
        return Sprite::createWithTexture(Texture2D::createWithImage(Image(80, 40, color)));
    };
    int activations = 0;
    // The sprites are the normal, the pressed and the disabled look; a colour apiece lets a single
    // pixel tell them apart.
    auto* item = MenuItemSprite::create(plain(RED), plain(GREEN), plain(BLUE), [&](Ref*) { ++activations; });
    Menu* menu = Menu::create({item});
    // The middle of the 400 × 200 points, which is window pixel (100, 50), where the clicks go and
    // the colour is read.
    menu->setPosition(200, 100);
    Scene* scene = Scene::create();
    scene->addChild(menu);
    Director* director = Director::getInstance();
    director->setRenderer(&_view->getRenderer());
    director->startAnimation();
    director->runWithScene(scene);
    // One frame of input and drawing; the colour in the window's middle pixel.
    auto frameColour = [&] {
        // Input comes before drawing, so a click pushed before the call already shows in the frame
        // that is read.
        _view->pollEvents();
        director->mainLoop(1.0f / 60);
        return _view->getRenderer().readFrame().getPixel(100, 50);
    };

    EXPECT_EQ(frameColour(), RED);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    EXPECT_EQ(frameColour(), GREEN);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 50);
    EXPECT_EQ(frameColour(), RED);
    // Pressing changes the look, and the release over the item activates it, once.
    EXPECT_EQ(activations, 1);

    item->setEnabled(false);
    EXPECT_EQ(frameColour(), BLUE);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 50);
    EXPECT_EQ(frameColour(), BLUE);
    // The click on the disabled item changes neither its look nor the count.
    EXPECT_EQ(activations, 1);
}

TEST_F(SdlWindowViewTest, AFrameThatRedrewNothingIsShownOnlyAfterTheWindowWasExposed) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(Image(40, 40, Color4B(255, 0, 0, 255))));
    sprite->setPosition(100, 100);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Director* director = Director::getInstance();
    director->setRenderer(&_view->getRenderer());
    director->startAnimation();
    director->runWithScene(scene);
    // One frame of input, drawing and showing; the frames the window has shown since the start.
    const long before = _view->getFramesShown();
    auto framesShownAfterAFrame = [&] {
        _view->pollEvents();
        director->mainLoop(1.0f / 60);
        // Called for each frame, even when nothing was redrawn; the view itself decides whether to
        // show it.
        _view->swapBuffers();
        // The count adds up from the start, so a frame that is not shown repeats the number before
        // it.
        return _view->getFramesShown() - before;
    };

    EXPECT_EQ(framesShownAfterAFrame(), 1) << "the first frame";
    EXPECT_EQ(framesShownAfterAFrame(), 1) << "nothing changed";
    sprite->setPositionX(150);
    EXPECT_EQ(framesShownAfterAFrame(), 2) << "the sprite moved";
    EXPECT_EQ(framesShownAfterAFrame(), 2) << "nothing changed";
    // An exposed window may have lost its picture, so it has to be shown again although the scene
    // is unchanged.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(exposed);
    EXPECT_EQ(framesShownAfterAFrame(), 3) << "the window was exposed";
    EXPECT_EQ(framesShownAfterAFrame(), 3) << "nothing changed since";
    // The sprite, now at (150, 100) in points, covers pixel (75, 50).
    EXPECT_EQ(_view->getRenderer().readFrame().getPixel(75, 50), Color4B(255, 0, 0, 255)) << "still drawn";
}

namespace {

// Takes a variable out of the environment while it lives; the tests after this one in the
// process find it again.
class WithoutVariable {
public:
    explicit WithoutVariable(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) {
            // Copied into a string, because the pointer from getenv need not survive the unsetenv
            // that follows.
            _value = value;
        }
        ::unsetenv(name);
    }
    ~WithoutVariable() {
        // An empty optional means the variable was not set at all, and then it stays unset. One
        // set to an empty text is put back as such.
        if (_value) {
            ::setenv(_name, _value->c_str(), 1);
        }
    }
    // A copy would put the variable back a second time, perhaps while the original still wants it
    // gone.
    WithoutVariable(const WithoutVariable&) = delete;
    WithoutVariable& operator=(const WithoutVariable&) = delete;

private:
    // Just the pointer is kept, so the name has to outlive the object; string literals do.
    const char* _name;
    std::optional<std::string> _value;
};

} // namespace

// Does without the fixture, whose SetUp would already open a window. The variables return when the
// guards go out of scope, also after a failed check.
TEST(SdlWindowViewWithoutDisplayTest, NoDisplayMeansNoWindowRatherThanAnInvisibleOne) {
    // Nothing asked for and nothing to show on: SDL would fall back to its offscreen driver.
    WithoutVariable driver("SDL_VIDEODRIVER");
    WithoutVariable display("DISPLAY");
    WithoutVariable wayland("WAYLAND_DISPLAY");
    // An offscreen context made earlier in this process asked for its driver by hint.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    engine::testing::LogCapture log;
    EXPECT_EQ(SdlWindowView::create("Tuvik Bubble", Size(200, 100), false), nullptr);
    EXPECT_TRUE(log.contains("no display to open a window on")) << "a reason is logged";
}

// The loop's idle sleep: it lasts the frames asked for when nothing comes, and ends at once
// for input or for a task another thread posts, whose frame then runs without waiting.
TEST_F(SdlWindowViewTest, AnIdleSleepLastsItsFramesUnlessInputOrATaskFromAnotherThreadComes) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Lets a thread that posts a task wake the view from its sleep.
    scheduler->setWakeUp(_view->wakeUpCall());
    _view->waitForNextFrame(); // the pacing starts from here
    EXPECT_EQ(_view->sleepThroughFrames(3), 3) << "nothing came";
    _view->waitForNextFrame();

    pushKey(SDL_KEYDOWN, SDLK_a);
    EXPECT_EQ(_view->sleepThroughFrames(600), 0) << "a key was waiting";
    // The sleep leaves the key in the queue. It has to be polled away, or the next sleep would end
    // at once because of it.
    _view->pollEvents();

    std::thread poster([scheduler] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        scheduler->runOnMainThread([] {});
    });
    const int passed = _view->sleepThroughFrames(600); // ten seconds unless the task wakes it
    // Joined before the checks, so the task is sure to have been posted, even if the sleep ended
    // for another reason.
    poster.join();
    EXPECT_LT(passed, 600);
    // The sleep just ends early; the task stays queued until the main thread runs it.
    EXPECT_TRUE(scheduler->hasMainThreadTasks());
    scheduler->runMainThreadTasks();
    // The scheduler lives on in the Director, so the call that belongs to this view is taken off
    // it again.
    scheduler->setWakeUp({});
}
