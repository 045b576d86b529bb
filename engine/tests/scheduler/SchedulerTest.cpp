/*
 * Steps the engine's frame loop by hand and checks which scheduled callbacks ran, in what order
 * and with what time step. Every test owns a Harness, and time moves only when the test steps or
 * advances it. Callbacks write into locals of the test, which are compared after the frames have
 * run. Scheduling goes through nodes, apart from the thread test, which queues tasks on the
 * director's scheduler directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A node whose per-frame update appends its name.
class Updater : public Node {
public:
    static Updater* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new Updater;
        node->_log = log;
        node->setName(name);
        return createAutoreleased(node, [](Updater* n) { return n->init(); });
    }
    void update(float) override { _log->push_back(getName()); }

private:
    // Borrowed from the test. create() sets it before init(), and update() writes through it
    // without a null check.
    std::vector<std::string>* _log = nullptr;
};

} // namespace

TEST(SchedulerTest, UpdatesRunByPriorityWithTiesInOrderOfScheduling) {
    Harness harness;
    std::vector<std::string> order;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    // Lower numbers run first. The two nodes at 0 are separated by others here, so their order in
    // the result can only come from the order of scheduling.
    const std::pair<const char*, int> nodes[] = {{"zero-a", 0}, {"late", 5}, {"early", -10}, {"zero-b", 0}};
    for (const auto& [name, priority] : nodes) {
        Updater* node = Updater::create(&order, name);
        scene->addChild(node);
        node->scheduleUpdateWithPriority(priority);
    }
    harness.step();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "zero-a", "zero-b", "late"}));
}

TEST(SchedulerTest, TimersHonourIntervalRepeatAndDelay) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    struct Case {
        const char* key;
        float interval;
        // Counts the calls after the first: 2 gives three calls and 0 gives one.
        unsigned repeat;
        float delay;
        int callsInOneSecond;
    };
    const Case cases[] = {
        {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, 21},
        {"every 0.25 s", 0.25f, Scheduler::REPEAT_FOREVER, 0, 4},
        {"three times", 0.1f, 2, 0, 3},
        {"after a delay", 0.25f, Scheduler::REPEAT_FOREVER, 0.5f, 3}, // 0.5, 0.75, 1.0
        {"once", 0, 0, 0.3f, 1},
    };
    std::map<std::string, int> calls;
    for (const Case& c : cases) {
        scene->schedule([&calls, key = std::string(c.key)](float) { ++calls[key]; }, c.interval, c.repeat, c.delay,
                        c.key);
    }
    // Twenty frames of 0.05 s and one of 0.01 s make 21 frames and 1.01 s. A timer with interval 0
    // therefore runs 21 times, and one of 0.25 s runs at 0.25, 0.5, 0.75 and 1.0.
    harness.stepFrames(20, 0.05f);
    harness.step(0.01f); // past rounding of the sums, short of the next interval
    for (const Case& c : cases) {
        EXPECT_EQ(calls[c.key], c.callsInOneSecond) << c.key;
    }
    // A timer that has used up its repeats is removed without an unschedule call.
    EXPECT_FALSE(scene->isScheduled("once"));
    EXPECT_TRUE(scene->isScheduled("every frame"));
}

TEST(SchedulerTest, UnschedulingInsideCallbacksIsSafe) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    int self = 0, victim = 0;
    // Scheduled before "victim", so in the first frame it runs first and removes a timer whose
    // turn is still to come, along with itself.
    scene->schedule(
        [&](float) {
            ++self;
            scene->unschedule("self");
            scene->unschedule("victim"); // later in this very frame
        },
        "self");
    scene->schedule([&](float) { ++victim; }, "victim");
    harness.stepFrames(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 0);

    // A node that unschedules its own update from inside it.
    std::vector<std::string> log;
    Updater* updater = Updater::create(&log, "u");
    scene->addChild(updater);
    updater->scheduleUpdate();
    // The single log entry is the update of the first frame; this timer then stops the updater
    // before the second.
    scene->scheduleOnce([updater](float) { updater->unscheduleUpdate(); }, 0, "stop updater");
    harness.stepFrames(3);
    EXPECT_EQ(log.size(), 1u);
}

TEST(SchedulerTest, ANodeFreedWithTheTimersOfAnotherUnschedulesItsOwnAndTheRestKeepRunning) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    int ticks = 0, keptTicks = 0;
    Node* holder = Node::create();
    scene->addChild(holder);
    // The holder's timer alone keeps `held` alive; freeing it unschedules held's timer.
    RefPtr<Node> held(Node::create());
    held->schedule([&](float) { ++ticks; }, "held");
    holder->schedule([keep = held](float) {}, "keeps held");
    // A plain pointer that holds no reference. It serves for the count check below and dangles
    // once the holder's timer is gone.
    Node* owner = held.get();
    held.reset();
    scene->schedule([&](float) { ++keptTicks; }, "kept");
    // Drops the pool's reference from Node::create(). With `held` reset as well, the copy captured
    // in the holder's callback is the last one, hence the count of 1.
    AutoreleasePool::getInstance().clear();
    ASSERT_EQ(owner->getReferenceCount(), 1u);

    // Destroying the callback destroys the held node, whose own timer is then unscheduled while
    // this call is still removing the holder's.
    holder->unscheduleAllCallbacks();
    EXPECT_FALSE(holder->isScheduled("keeps held"));
    harness.stepFrames(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(keptTicks, 2);
    EXPECT_TRUE(scene->isScheduled("kept"));
}

TEST(SchedulerTest, TasksFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    Harness harness;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&ranOn] {
        for (int i = 0; i < 100; ++i) {
            Director::getInstance()->getScheduler()->runOnMainThread(
                [&ranOn] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // Once joined, all 100 tasks are queued and none has run. The vector needs no lock, because
    // the tasks append to it on the main thread.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    harness.step();
    ASSERT_EQ(ranOn.size(), 100u);
    for (auto id : ranOn) {
        EXPECT_EQ(id, mainThread);
    }
}

TEST(SchedulerTest, FirstFrameAfterStartAnimationHasNoTime) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    std::vector<float> dts;
    scene->schedule([&dts](float dt) { dts.push_back(dt); }, "dt");
    harness.step(0.5f);
    Director::getInstance()->stopAnimation();
    harness.step(0.5f); // the loop is stopped: nothing runs
    Director::getInstance()->startAnimation();
    harness.step(0.5f);
    harness.step(0.25f);
    // Four steps give three entries, as the stopped one adds none. The values are exact in binary,
    // so comparing floats for equality holds.
    EXPECT_EQ(dts, (std::vector<float>{0.5f, 0.0f, 0.25f}));
}

TEST(SchedulerTest, AOnceTimerThatSchedulesItselfAgainKeepsRunningAndPauseSurvivesStopAll) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    int retries = 0;
    // A named std::function lets the lambda schedule itself by reference. Each rerun reuses the
    // key "retry" from inside the timer that is just finishing, so ending the old timer must not
    // remove the new one.
    std::function<void(float)> retry = [&](float) {
        if (++retries < 3) {
            scene->scheduleOnce(retry, 0.1f, "retry");
        }
    };
    scene->scheduleOnce(retry, 0.1f, "retry");
    harness.advance(1.0f);
    EXPECT_EQ(retries, 3);

    // A paused node stays paused when everything of it is stopped and started anew.
    Node* node = Node::create();
    scene->addChild(node);
    node->pause();
    node->stopAllActions();
    node->unscheduleAllCallbacks();
    // Action and timer are both added after the pause, so they must take over the node's paused
    // state instead of starting to run.
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    harness.advance(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(ticks, 0);
    node->resume();
    harness.advance(0.5f);
    EXPECT_GT(node->getPositionX(), 0);
    EXPECT_GT(ticks, 0);
}
