/*
 * Drives the director frame by frame through a Harness and checks what happens at which point of a
 * frame: when unowned objects die, when a new scene takes over, when the notification node and
 * timers run, and when the loop ends. Probe scenes supply the evidence, through a count of live
 * instances and a log that the fixture lends them for the length of a test. Several requests, such
 * as replacing the scene or ending, take effect in the next step, so the checks stand on both
 * sides of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Counts live instances and writes life-cycle calls to a log.
class Probe : public Scene {
public:
    // The fixture does not reset this count, so a probe that outlived its test would upset the
    // counts of the tests after it.
    static int alive;
    static std::vector<std::string>* log;
    static Probe* create(const std::string& name) {
        auto* probe = new Probe;
        probe->setName(name);
        return createAutoreleased(probe, [](Probe* p) { return p->init(); });
    }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    void onEnter() override {
        Scene::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("entered");
    }
    void onExit() override {
        // Logged ahead of the base call, the mirror image of onEnter, which logs after it.
        record("exit");
        Scene::onExit();
    }
    // A running scene gets no such call unasked, as the replacement test's log shows; the
    // notification node gets one per frame.
    void update(float) override { record("update"); }

private:
    void record(const std::string& what) {
        if (log) {
            log->push_back(getName() + " " + what);
        }
    }
};
int Probe::alive = 0;
std::vector<std::string>* Probe::log = nullptr;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::log = &events; }
    // Cleared while events still exists. A probe that exited later would otherwise write into a
    // destroyed vector.
    void TearDown() override { Probe::log = nullptr; }
    std::vector<std::string> events;
};

} // namespace

TEST_F(DirectorTest, ObjectsNobodyRetainsAreFreedAtTheEndOfTheFrame) {
    Harness harness;
    Probe::create("loose");
    Node::create();
    MoveBy::create(1, Vec2(1, 1));
    // Nobody retains the probe, yet it lives on until the step below ends the frame.
    EXPECT_EQ(Probe::alive, 1);
    harness.step();
    EXPECT_EQ(Probe::alive, 0);
    // The node and the action are not counted by alive; the empty pool shows that it let go of
    // them too.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    Harness harness;
    harness.runScene(Probe::create("first"));
    Director::getInstance()->replaceScene(Probe::create("second"));
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "first");
    harness.step();
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "second");
    // The old scene exits before the new one enters, so the two are not active at the same time.
    EXPECT_EQ(events, (std::vector<std::string>{"first enter", "first entered", "first exit", "second enter",
                                                "second entered"}));
    EXPECT_EQ(Probe::alive, 1); // the first scene is gone
}

TEST_F(DirectorTest, NotificationNodeUpdatesEveryFrameBeforeTheSchedulerUnlessPaused) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    scene->schedule([this](float) { events.push_back("timer"); }, "timer");
    Director::getInstance()->setNotificationNode(Probe::create("wallet"));
    // Drops whatever was logged while the wallet was being set, so the list below starts with a
    // frame.
    events.clear();
    harness.stepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"wallet update", "timer", "wallet update", "timer"}));

    events.clear();
    Director::getInstance()->pause();
    harness.step();
    EXPECT_TRUE(events.empty());
    Director::getInstance()->resume();
    harness.step();
    // One frame after resuming gives two entries, the wallet's update and the timer.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DirectorTest, EndExitsTheSceneAndStopsTheLoop) {
    Harness harness;
    harness.runScene(Probe::create("only"));
    Director::getInstance()->end();
    // end() merely leaves a request; the scene is taken down in the following step.
    EXPECT_FALSE(Director::getInstance()->hasEnded());
    harness.step();
    EXPECT_TRUE(Director::getInstance()->hasEnded());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(DirectorTest, TasksFromOtherThreadsArriveWhileFramesStandStillAndBeforeLaunch) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    Director::getInstance()->stopAnimation();
    bool delivered = false;
    Director::getInstance()->getScheduler()->runOnMainThread([&delivered] { delivered = true; });
    harness.step();
    EXPECT_TRUE(delivered);
    // The step ran the queued task but not the timer, so stopping the animation holds back
    // scheduled callbacks and not tasks.
    EXPECT_EQ(ticks, 0);

    // A host that reported something before the launch: the launch knows it.
    struct Launcher : Application {
        // launch() reads through this pointer in the callback below, so report has to be set
        // before launching.
        bool sawReport = false;
        bool* report = nullptr;
        bool applicationDidFinishLaunching() override {
            sawReport = *report;
            return true;
        }
    } launcher;
    bool reported = false;
    launcher.report = &reported;
    Director::getInstance()->getScheduler()->runOnMainThread([&reported] { reported = true; });
    EXPECT_TRUE(launcher.launch());
    // The task was queued before launch() and no step came between, so launch() itself must run it
    // ahead of the callback.
    EXPECT_TRUE(launcher.sawReport);
}
