#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/Controller.h"
#include "engine/scene/Menu.h"
#include "engine/testing/DriverModules.h"
#include "host/sdl/WindowedGame.h"
#include "screens/AppDelegate.h"
#include "support/GameTest.h"

// The game as the Android entry and the desktop program run it: the shared window driver
// around the game's delegate, in a real SDL window, fed with SDL's own events. Frames step
// 1/60 s and the game's clock moves a second every 60 frames; the clock may also be moved
// from SDL's timer thread.
class WindowedGameTest : public GameTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0); // music and effects on SDL's silent driver, unless asked otherwise
        GameTest::SetUp();
        engine::Clock::setSource([this] { return _clock.load(); });
        Settings::setInteger("AgreePolicy", 1);
        _game = host::WindowedGame::start(_app, {"Tuvik Bubble", engine::Size(540, 960), false, false},
                                          [](engine::SdlWindowView&) { engine::testing::keepGraphicsDriverLoaded(); });
        ASSERT_NE(_game, nullptr);
    }
    void TearDown() override {
        _game.reset();
        engine::Controller::removeAllControllers();
        engine::AutoreleasePool::getInstance().clear();
        GameTest::TearDown();
    }

    // Runs `count` frames of the driver; `each` runs after every one of them.
    int frames(int count, const std::function<void(int)>& each = {}) {
        host::WindowedGame::FrameHooks hooks;
        hooks.step = [] { return 1.0f / 60; };
        int left = count;
        hooks.afterFrame = [&](int frame) {
            if (++_frame % 60 == 0) {
                _clock += 1;
            }
            if (each) {
                each(frame);
            }
            return --left > 0;
        };
        return _game->run(hooks);
    }

    // `design` (points of the running scene) as SDL's finger fractions of the window.
    SDL_FPoint fingerAt(engine::Vec2 design) const {
        engine::SdlWindowView& view = _game->view();
        const engine::Rect viewport = view.getViewportRect();
        const engine::Size frame = view.getFrameSize();
        return {(viewport.origin.x + design.x * view.getScaleX()) / frame.width,
                (frame.height - (viewport.origin.y + design.y * view.getScaleY())) / frame.height};
    }
    static void pushFinger(Uint32 type, SDL_FingerID finger, SDL_FPoint at) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = at.x;
        event.tfinger.y = at.y;
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    static void pushApp(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    // A finger's tap on `design`, two frames down.
    void tap(engine::Vec2 design, SDL_FingerID finger = 11) {
        pushFinger(SDL_FINGERDOWN, finger, fingerAt(design));
        frames(2);
        pushFinger(SDL_FINGERUP, finger, fingerAt(design));
        frames(2);
    }
    void tap(engine::Menu* menu) { tap(menu->getChildren().at(0)->convertToWorldSpaceAR(engine::Vec2::ZERO)); }

    std::atomic<std::int64_t> _clock{kStartOfClock};
    AppDelegate _app;
    std::unique_ptr<host::WindowedGame> _game;

private:
    int _frame = 0;
};
