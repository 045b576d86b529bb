/*
 * Drives the director through whole frames with a test harness and checks what happens in which
 * frame: freeing of unretained objects, scene changes, node updates, timers, tasks from other
 * threads and the end of the loop. Scenes that log their life-cycle calls make the order visible.
 * The last tests cover frames passed without drawing, first how many may be passed and then that
 * timers still fire on the same frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Counts live instances and writes life-cycle calls to a log.
class Probe : public Scene {
public:
    static int alive;
    // Points to the running test's event list, or is null when nobody is listening.
    static std::vector<std::string>* log;
    static Probe* create(const std::string& name) {
        auto* probe = new Probe;
        probe->setName(name);
        return createAutoreleased(probe, [](Probe* p) { return p->init(); });
    }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    void onEnter() override {
        // The base class runs first on entering and last on exiting, so both records are written
        // while the scene is entered.
        Scene::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("entered");
    }
    void onExit() override {
        record("exit");
        Scene::onExit();
    }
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
    // The list dies with the fixture, so a probe that outlived the test must not find a pointer to
    // it.
    void TearDown() override { Probe::log = nullptr; }
    std::vector<std::string> events;
};

} // namespace

TEST_F(DirectorTest, ObjectsNobodyRetainsAreFreedAtTheEndOfTheFrame) {
    Harness harness;
    Probe::create("loose");
    Node::create();
    MoveBy::create(1, Vec2(1, 1));
    EXPECT_EQ(Probe::alive, 1);
    harness.step();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    Harness harness;
    harness.runScene(Probe::create("first"));
    // This call just queues the scene; the running one stays until the next step, as the following
    // check shows.
    Director::getInstance()->replaceScene(Probe::create("second"));
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "first");
    harness.step();
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "second");
    // The old scene leaves completely before the new one enters, so the two are never entered at
    // once.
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
    // Clears what the setup recorded, so that the comparison covers exactly the two frames.
    events.clear();
    harness.stepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"wallet update", "timer", "wallet update", "timer"}));

    events.clear();
    Director::getInstance()->pause();
    harness.step();
    EXPECT_TRUE(events.empty());
    Director::getInstance()->resume();
    harness.step();
    // One frame after resuming gives one node update and one timer call; the paused frame is not
    // made up for.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DirectorTest, EndExitsTheSceneAndStopsTheLoop) {
    Harness harness;
    harness.runScene(Probe::create("only"));
    Director::getInstance()->end();
    // Ending is a request too: the scene is exited and released within the next step, not inside
    // the call.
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
    // From here a step runs no timers but still takes the queued tasks, so `delivered` turns true
    // while `ticks` stays 0.
    Director::getInstance()->stopAnimation();
    bool delivered = false;
    Director::getInstance()->getScheduler()->runOnMainThread([&delivered] { delivered = true; });
    harness.step();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(ticks, 0);

    // A host that reported something before the launch: the launch knows it.
    struct Launcher : Application {
        bool sawReport = false;
        bool* report = nullptr;
        bool applicationDidFinishLaunching() override {
            // Copies the flag at the moment of launching, so a task run later than this callback
            // would leave `sawReport` false.
            sawReport = *report;
            return true;
        }
    } launcher;
    bool reported = false;
    launcher.report = &reported;
    // Queued before launch(), which has to run waiting tasks before it calls
    // applicationDidFinishLaunching().
    Director::getInstance()->getScheduler()->runOnMainThread([&reported] { reported = true; });
    EXPECT_TRUE(launcher.launch());
    EXPECT_TRUE(launcher.sawReport);
}

namespace {

// A notification node whose update only counts down for a while.
class QuietNode : public Node {
public:
    static QuietNode* create(float quietSeconds) {
        auto* node = new QuietNode;
        node->quiet = quietSeconds;
        return createAutoreleased(node, [](QuietNode* n) { return n->init(); });
    }
    // The director asks this to learn how long it may skip frames; 0.25 s limits the idle frames
    // in the test below.
    float secondsUpdateStaysQuiet() const override { return quiet; }
    float quiet = 0;
};

// Frames of 1/60 s until a half-second timer first fires, the first `idle` of them passed
// without drawing.
int framesUntilAHalfSecondTimerFires(int idle) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    bool fired = false;
    scene->schedule([&fired](float) { fired = true; }, 0.5f, "half a second");
    Director* director = Director::getInstance();
    int frames = 0;
    // Idle frames go first and stop early if the timer fires, so the result counts both kinds of
    // frame up to the firing.
    for (; frames < idle && !fired; ++frames) {
        director->passIdleFrame(Harness::kFrame);
    }
    // The limit of 100 turns a timer that never fires into a failed range check instead of an
    // endless loop.
    for (; !fired && frames < 100; ++frames) {
        harness.step();
    }
    return frames;
}

} // namespace

TEST_F(DirectorTest, IdleFramesLastUntilTheSoonestCallAndNoneWhileAnythingMoves) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Director* director = Director::getInstance();
    const float frame = Harness::kFrame;
    // The second argument is the upper limit, returned in full when nothing is due.
    EXPECT_EQ(director->idleFramesAhead(frame, 60), 60) << "nothing scheduled";

    scene->schedule([](float) {}, 0.5f, "half a second");
    EXPECT_EQ(director->idleFramesAhead(frame, 60), 29) << "30 frames to the timer, one short for the rounding";
    harness.stepFrames(10);
    // Ten of the 30 frames have passed, which leaves 20, less the one held back for rounding.
    EXPECT_EQ(director->idleFramesAhead(frame, 60), 19);
    scene->pause();
    EXPECT_EQ(director->idleFramesAhead(frame, 60), 60) << "a paused node's timer stands still";
    scene->resume();

    Director::getInstance()->setNotificationNode(QuietNode::create(0.25f));
    // 0.25 s is 15 frames, less one is 14, which is sooner than the timer's 19.
    EXPECT_EQ(director->idleFramesAhead(frame, 60), 14) << "the notification node's countdown comes first";
    Director::getInstance()->setNotificationNode(nullptr);

    struct Case {
        const char* what;
        std::function<void()> start;
    };
    RefPtr<Node> mover = Node::create(); // outlives the scene the last case replaces
    scene->addChild(mover.get());
    const std::vector<Case> busy{
        {"an action runs", [&] { mover->runAction(MoveBy::create(1, Vec2(10, 0))); }},
        {"a per-frame update runs", [&] { mover->scheduleUpdate(); }},
        {"a task from another thread waits", [&] { director->getScheduler()->runOnMainThread([] {}); }},
        {"a scene waits", [&] { director->replaceScene(Scene::create()); }},
    };
    for (const Case& c : busy) {
        c.start();
        // The half-second timer is still at least 16 frames away in all four cases, so a zero can
        // come only from the case just started.
        EXPECT_EQ(director->idleFramesAhead(frame, 60), 0) << c.what;
        harness.step(); // the scene or the task is taken
        // Stops what this case started, or it would hold the next case at zero by itself. Calling
        // both is harmless for cases that started neither.
        mover->stopAllActions();
        mover->unscheduleUpdate();
    }
}

TEST_F(DirectorTest, FramesPassedIdleCountTimersDownAsFramesThatDraw) {
    const int drawnEach = framesUntilAHalfSecondTimerFires(0);
    // Thirty steps of 1/60 s add up to half a second, but rounding in the sum may push the firing
    // to the 31st.
    EXPECT_GE(drawnEach, 30);
    EXPECT_LE(drawnEach, 31);
    // 29 is the number of idle frames the director allows for this timer in the test above, so the
    // firing must still fall in a drawn frame and on the same count.
    EXPECT_EQ(framesUntilAHalfSecondTimerFires(29), drawnEach);
}
