#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "platform/RecordingHost.h"
#include "screens/AppDelegate.h"
#include "screens/OurADScene.h"
#include "support/MenuStart.h"

// The real launch on a portrait phone with advertisements on: the application delegate, the
// host's calls written down, and a wall clock the test moves. Lifecycle calls are the test's.
class FrameFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartOfClock = 2'200'000'000;

    FrameFixture() {
        engine::Clock::setSource([this] { return _now; });
    }
    ~FrameFixture() override { engine::Clock::setSource({}); }

    void launch() { ASSERT_TRUE(app.launch()); }
    // Away for `seconds`, on the wall clock only: no frame runs meanwhile.
    void stayInBackground(std::int64_t seconds) {
        app.enterBackground();
        _now += seconds;
        app.enterForeground();
    }
    void advanceClock(std::int64_t seconds) { _now += seconds; }
    std::int64_t now() const { return _now; }

    // The running scene's tag-0 layer, as `T`, or null.
    template <typename T>
    static T* screen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(0)) : nullptr;
    }
    // The centre of a house-ad button in screen pixels.
    engine::Vec2 houseAdButton(int tag) const {
        engine::Node* item = OurADScene::getInstance()->getMenu()->getChildByTag(tag);
        return harness.screenPointOf(item->convertToWorldSpaceAR(engine::Vec2::ZERO));
    }
    static int gameStartTimes() { return Settings::getInteger("gameStartTimes"); }

    engine::testing::Harness harness;
    RecordingHost host;
    AppDelegate app;

private:
    std::int64_t _now = kStartOfClock;
};
