#pragma once

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/Controller.h"
#include "engine/testing/DriverModules.h"
#include "screens/AppDelegate.h"
#include "support/GameTest.h"

// The desktop program's real window (SDL's offscreen driver) around the game's own delegate:
// frames are run as the program runs them, and the wall clock moves one second every 60.
class DesktopWindowTest : public GameTest {
protected:
    // Opens the window of `size` and launches the game in it.
    void openWindowAndLaunch(const engine::Size& size) {
        _view = engine::SdlWindowView::create("Tuvik Bubble", size, false);
        ASSERT_NE(_view, nullptr);
        engine::testing::keepGraphicsDriverLoaded();
        engine::Director::getInstance()->setOpenGLView(_view);
        engine::Director::getInstance()->setRenderer(&_view->getRenderer());
        ASSERT_TRUE(_app.launch());
    }
    void TearDown() override {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop(0);
        director->setRenderer(nullptr);
        director->setOpenGLView(nullptr);
        engine::Controller::removeAllControllers();
        engine::AutoreleasePool::getInstance().clear();
        GameTest::TearDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            _view->pollEvents();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            if (++_frame % 60 == 0) {
                advanceClock(1);
            }
        }
    }

    engine::SdlWindowView* _view = nullptr;
    AppDelegate _app;

private:
    int _frame = 0;
};
