/*
 * Sends simulated touches, keys, controller input and custom events through the dispatcher and
 * compares what the listeners wrote to a log. A Stage supplies a running scene, and recorder()
 * makes touch listeners that log each phase under a name. The tests cover the order of listeners,
 * claiming and swallowing, changes made from inside a callback, and the tie between a listener and
 * its node. A touch is claimed in its began phase, and that decides who hears its moved and ended
 * phases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Looked up on each call, so no pointer to a dispatcher is carried from one test into the next.
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// A touch listener that writes its name to a shared log in each phase.
EventListenerTouchOneByOne* recorder(std::vector<std::string>& log, const std::string& name, bool claim, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name and the claim are captured by value because they are gone when recorder() returns.
    // The log is captured by reference and has to outlive every call to the listener. Returning
    // claim here decides whether the moved, ended and cancelled callbacks can be reached.
    listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.push_back(name + " began");
        return claim;
    };
    listener->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + " moved"); };
    listener->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + " ended"); };
    listener->onTouchCancelled = [&log, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
    return listener;
}

// The harness is declared first because members are built in order, and the scene is created and
// run with the harness already in place. The scene pointer is borrowed and holds no reference.
struct Stage {
    Harness harness;
    Scene* scene = Scene::create();
    std::vector<std::string> log;
    Stage() { harness.runScene(scene); }
    // A higher z is drawn later and so lies further in front, which puts the node's listeners
    // earlier in the order for touches.
    Node* addNode(int z) {
        Node* node = Node::create();
        scene->addChild(node, z);
        return node;
    }
    // One full touch: began, moved and ended, so a listener that claims it logs three entries.
    void touch() {
        harness.touchBegin(Vec2(10, 10));
        harness.touchMove(Vec2(20, 20));
        harness.touchEnd(Vec2(20, 20));
    }
};

} // namespace

TEST(EventDispatcherTest, FixedNegativeThenNodesFrontToBackThenFixedPositive) {
    Stage stage;
    Node* back = stage.addNode(0);
    Node* front = stage.addNode(1);
    Node* onTopOfBack = Node::create();
    back->addChild(onTopOfBack); // drawn after back, before front
    // The listeners are registered in a mixed order, so the expected order cannot come from
    // registration: "-1005" is added fifth and hears first. The nodes are drawn as back, child,
    // front, and they hear in the reverse of that.
    dispatcher()->addEventListenerWithFixedPriority(recorder(stage.log, "+1", false, false), 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "back", false, false), back);
    dispatcher()->addEventListenerWithFixedPriority(recorder(stage.log, "-1004", false, false), -1004);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "front", false, false), front);
    dispatcher()->addEventListenerWithFixedPriority(recorder(stage.log, "-1005", false, false), -1005);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "child", false, false), onTopOfBack);
    // No recorder claims this touch, so it passes through all six listeners.
    stage.harness.touchBegin(Vec2(1, 1));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"-1005 began", "-1004 began", "front began", "child began",
                                                   "back began", "+1 began"}));
}

TEST(EventDispatcherTest, ClaimingSwallowingAndFallingThrough) {
    struct Case {
        const char* name;
        bool firstClaims;
        bool firstSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a swallowing claim hides the touch from later listeners",
         true,
         true,
         {"first began", "first moved", "first ended"}},
        {"a claim without swallowing lets others claim too",
         true,
         false,
         {"first began", "second began", "first moved", "second moved", "first ended", "second ended"}},
        {"an unclaimed touch falls through, and only claimers hear the rest",
         false,
         true,
         {"first began", "second began", "second moved", "second ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders of the previous case refer to a log that died with its Stage, so none of
        // them may hear a touch of this one.
        Stage stage;
        // Priority -1 puts this listener ahead of the second, which claims without swallowing in
        // all three cases. In the last case the first listener is set to swallow but does not
        // claim, and the touch still reaches the second: swallowing counts only together with a
        // claim.
        dispatcher()->addEventListenerWithFixedPriority(recorder(stage.log, "first", c.firstClaims, c.firstSwallows),
                                                        -1);
        dispatcher()->addEventListenerWithFixedPriority(recorder(stage.log, "second", true, false), 1);
        stage.touch();
        EXPECT_EQ(stage.log, c.expected);
    }
}

TEST(EventDispatcherTest, ListenerThatRemovesItsNodeAndItselfDuringDispatchIsSafe) {
    Stage stage;
    Node* doomed = stage.addNode(2);
    Node* survivor = stage.addNode(1);
    auto* suicidal = EventListenerTouchOneByOne::create();
    suicidal->onTouchBegan = [&stage, doomed, suicidal](Touch*, Event*) {
        stage.log.push_back("doomed began");
        // The lambda is still running and reads doomed from its own captures after this call. The
        // dispatcher therefore has to keep the listener, and the callback stored in it, alive
        // until the callback returns.
        dispatcher()->removeEventListener(suicidal);
        doomed->removeFromParentAndCleanup(true);
        // Declining lets the same touch go on to the survivor, although the list of listeners has
        // changed under the dispatch.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(suicidal, doomed);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "survivor", true, true), survivor);
    stage.touch();
    stage.harness.step();
    // The second touch must find the survivor alone: "doomed began" stands once in the log, while
    // the survivor's three entries come twice.
    stage.touch();
    EXPECT_EQ(stage.log, (std::vector<std::string>{"doomed began", "survivor began", "survivor moved", "survivor ended",
                                                   "survivor began", "survivor moved", "survivor ended"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST(EventDispatcherTest, PausedOrDetachedNodesHearNothingAndListenersEndWithTheirNode) {
    Stage stage;
    Node* paused = stage.addNode(0);
    Node* detached = Node::create();
    // No parent holds this node, so without a reference of its own it would be freed at the end of
    // a frame. The release() further down is the counterpart.
    detached->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "paused", true, false), paused);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "detached", true, false), detached);
    paused->pause();
    // Both recorders would claim, so an empty log means that neither was asked: one node is
    // paused, the other is not in the running scene.
    stage.touch();
    EXPECT_TRUE(stage.log.empty());
    paused->resume();
    stage.harness.touchBegin(Vec2(1, 1));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"paused began"}));
    stage.harness.touchEnd(Vec2(1, 1));

    detached->release(); // the last reference: its listener goes with it
    paused->removeFromParentAndCleanup(true);
    // Removal with cleanup drops the listener of the paused node, so after this frame none of the
    // two is left.
    stage.harness.step();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST(EventDispatcherTest, ListenerAddedDuringDispatchHearsOnlyLaterEvents) {
    Stage stage;
    int late = 0;
    auto* adder = EventListenerKeyboard::create();
    // Every press adds another listener at priority 5, behind this one at 1. The new listener
    // would be next in line for the same event but must be left out. After the first press late is
    // still 0. The second press reaches the listener from the first and makes it 1, while the one
    // added during that second press has to wait.
    adder->onKeyPressed = [&late](KeyCode, Event*) {
        auto* added = EventListenerKeyboard::create();
        added->onKeyPressed = [&late](KeyCode, Event*) { ++late; };
        dispatcher()->addEventListenerWithFixedPriority(added, 5);
    };
    dispatcher()->addEventListenerWithFixedPriority(adder, 1);
    stage.harness.keyDown(KeyCode::KEY_BACK);
    EXPECT_EQ(late, 0);
    stage.harness.keyDown(KeyCode::KEY_BACK);
    EXPECT_EQ(late, 1);
}

TEST(EventDispatcherTest, KeysControllersAndCustomEventsReachTheirListeners) {
    Stage stage;
    Node* node = stage.addNode(0);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&stage](KeyCode key, Event*) {
        stage.log.push_back("down " + std::to_string(static_cast<int>(key)));
    };
    keys->onKeyReleased = [&stage](KeyCode key, Event*) {
        stage.log.push_back("up " + std::to_string(static_cast<int>(key)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);

    auto* pads = EventListenerController::create();
    pads->onConnected = [&stage](Controller*, Event*) { stage.log.push_back("connected"); };
    pads->onKeyDown = [&stage](Controller* c, int code, Event*) {
        // The callback gets just the code and asks the controller for the value, so the
        // controller's state must be updated before the event goes out. std::to_string prints six
        // decimals, hence 1.000000 for a pressed button.
        stage.log.push_back("button " + std::to_string(code) + " " + std::to_string(c->getKeyStatus(code).value));
    };
    pads->onAxisEvent = [&stage](Controller* c, int code, Event*) {
        stage.log.push_back("axis " + std::to_string(code) + " " + std::to_string(c->getKeyStatus(code).value));
    };
    dispatcher()->addEventListenerWithFixedPriority(pads, 1);

    int custom = 0;
    // Custom events are matched by name: the later dispatch under another name leaves the count at
    // 1.
    dispatcher()->addCustomEventListener("EventUpdateElixierNumber", [&custom](EventCustom*) { ++custom; });

    stage.harness.pressKey(KeyCode::KEY_DPAD_CENTER);
    Controller* pad = stage.harness.connectController();
    stage.harness.controllerButton(pad, Controller::BUTTON_A, true);
    stage.harness.controllerAxis(pad, Controller::JOYSTICK_LEFT_Y, -0.75f);
    dispatcher()->dispatchCustomEvent("EventUpdateElixierNumber");
    dispatcher()->dispatchCustomEvent("EventUpdateRubineNumber");
    // The numbers are the values of the enumerators themselves, so renumbering a key, button or
    // axis breaks this list.
    EXPECT_EQ(stage.log, (std::vector<std::string>{"down 163", "up 163", "connected", "button 1004 1.000000",
                                                   "axis 1001 -0.750000"}));
    EXPECT_EQ(custom, 1);
    dispatcher()->removeCustomEventListeners("EventUpdateElixierNumber");
    dispatcher()->dispatchCustomEvent("EventUpdateElixierNumber");
    EXPECT_EQ(custom, 1);
}

TEST(EventDispatcherTest, AClaimEndsWithItsTouchEvenOutsideTheSceneAndListenersOnTheNotificationNodeHear) {
    Stage stage;
    Node* panel = stage.addNode(1);
    // Keeps the panel alive between its removal and its return to the scene, where the parent
    // holds it again.
    panel->retain();
    auto* listener = recorder(stage.log, "panel", true, true);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);
    stage.harness.touchBegin(Vec2(1, 1));
    panel->removeFromParentAndCleanup(false); // taken out under the finger, listener kept
    // The panel is out of the scene, so it does not hear this end, yet its claim has to be
    // dropped. A claim left over would show below as "panel moved" or "panel ended", since those
    // two callbacks are still the recorder's.
    stage.harness.touchEnd(Vec2(1, 1));
    stage.scene->addChild(panel);
    panel->release();
    // The next touch is declined at once; it must not reach moved or ended.
    listener->onTouchBegan = [&stage](Touch*, Event*) {
        stage.log.push_back("panel declined");
        return false;
    };
    stage.touch();
    EXPECT_EQ(stage.log, (std::vector<std::string>{"panel began", "panel declined"}));

    Node* wallet = Node::create();
    Director::getInstance()->setNotificationNode(wallet);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder(stage.log, "wallet", false, false), wallet);
    stage.log.clear();
    stage.harness.touchBegin(Vec2(2, 2));
    // The wallet is no child of the scene but hears the touch ahead of the panel in it, as
    // something lying in front would.
    EXPECT_EQ(stage.log, (std::vector<std::string>{"wallet began", "panel declined"}));
    Director::getInstance()->setNotificationNode(nullptr);
}
