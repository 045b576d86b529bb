/*
 * Feeds keys, buttons and stick readings to a FireTVController and checks what its delegates hear
 * and where its cursor goes. Input waits in the hub until the harness steps a frame, and then goes
 * to the newest delegate as a numbered event. The recording delegates write those events as text
 * lines into a list shared with the frame marks, so one comparison covers content, order and
 * timing. Tests that build several worlds on one harness remove the controllers after each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "engine/app/Director.h"
#include "engine/events/Controller.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/testing/Harness.h"
#include "platform/HostKeys.h"
#include "support/RecordingDelegate.h"

using engine::Controller;
using engine::KeyCode;
using engine::Vec2;

namespace {

// A hub on a running scene with an older and a newer delegate. Everything the delegates get,
// the frames and the key releases a keyboard listener hears go into one list, in order.
class HubWorld {
public:
    // The order of registration makes newer the delegate that hears first.
    explicit HubWorld(engine::testing::Harness& harness) : _harness(harness) {
        engine::Scene* scene = engine::Scene::create();
        hub = FireTVController::create();
        hub->setPosition(540, 960);
        scene->addChild(hub);
        harness.runScene(scene);
        hub->addFireTVControllerDelegate(&older);
        hub->addFireTVControllerDelegate(&newer);
        pad = harness.connectController();
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode key, engine::Event*) {
            seen.push_back("key up " + std::to_string(static_cast<int>(key)));
        };
        // Bound to the scene, so that it ends with this world.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }

    // The mark goes in before the step: lines after it were delivered by that frame, and lines
    // before it came at once, without waiting for a frame.
    void frame() {
        seen.push_back("frame");
        _harness.step();
    }
    // The hub is told only which axis changed and gets no value, so the pad has to hold the new
    // reading first.
    void stick(float value) {
        pad->reportAxis(Controller::JOYSTICK_LEFT_X, value, true);
        hub->addControllerAxisEvent(pad, Controller::JOYSTICK_LEFT_X);
    }
    Vec2 cursorAt() const { return hub->getMenuController()->getPosition(); }

    // Declared before the delegates because they are handed it while being built, and members are
    // built in order of declaration.
    std::vector<std::string> seen;
    RecordingDelegate older{"older", seen};
    RecordingDelegate newer{"newer", seen};
    FireTVController* hub = nullptr;
    Controller* pad = nullptr;

private:
    engine::testing::Harness& _harness;
};

// The expected lines include the frame marks. cursorMoves compares the position before the input
// with that after the last frame, and a null logged skips the log check.
struct HubCase {
    const char* name;
    std::function<void(HubWorld&)> input; // a frame follows it
    std::vector<std::string> expected;
    bool cursorMoves;
    const char* logged = nullptr;
};

} // namespace

TEST(FireTVControllerTest, QueuesFiltersAndDeliversOncePerFrameToTheNewestDelegate) {
    const HubCase cases[] = {
        {"pressed and released within one frame: only the release",
         [](HubWorld& w) {
             // The left press would be event 1 and its release is 6. Only 6 arrives, so the cursor
             // gets no heading.
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_LEFT);
             w.hub->addKeypadReleaseEvent(KeyCode::KEY_DPAD_LEFT);
         },
         {"frame", "newer 6"},
         false},
        {"a second press behind its pending release is ignored",
         [](HubWorld& w) {
             // The log line names 3, the event of the up press; the release, 8, still goes out.
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_UP);
             w.hub->addKeypadReleaseEvent(KeyCode::KEY_DPAD_UP);
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_UP);
         },
         {"frame", "newer 8"},
         false,
         "addMyGameControllerKeyEvent 000 ignore event : 3"},
        {"a stick past half way repeats, its return to the centre comes once",
         [](HubWorld& w) {
             // The two readings of 0.8 give 24 twice and 0.2 gives 31; 0.3 and -0.1 add nothing,
             // as the return has been reported. Direction and return arrive in the same frame, so
             // the cursor stays.
             for (float value : {0.8f, 0.8f, 0.2f, 0.3f, -0.1f}) {
                 w.stick(value);
             }
         },
         {"frame", "newer 24", "newer 24", "newer 31"},
         false},
        {"exactly half way is neither a direction nor a return",
         [](HubWorld& w) {
             for (float value : {0.5f, -0.5f}) {
                 w.stick(value);
             }
         },
         {"frame"},
         false},
        {"the newer delegate alone hears; once it leaves, the older one does again",
         [](HubWorld& w) {
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_RIGHT);
             // The frame between press and release lets the press out; in one frame the release
             // would replace it.
             w.frame();
             w.hub->removeFireTVControllerDelegate(&w.newer);
             w.hub->removeFireTVControllerDelegate(&w.newer); // absent: nothing
             w.hub->addKeypadReleaseEvent(KeyCode::KEY_DPAD_RIGHT);
         },
         {"frame", "newer 2", "frame", "older 7"},
         true},
        {"with the cursor hidden the delegate still hears and the cursor stays",
         [](HubWorld& w) {
             w.hub->getMenuController()->setVisible(false);
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_RIGHT);
             w.frame();
             // Shown again before the last frame: if the hidden cursor had taken up a heading, it
             // would move now.
             w.hub->getMenuController()->setVisible(true);
         },
         {"frame", "newer 2", "frame"},
         false},
        {"the host's back key is an escape release at once; codes it does not know are nothing",
         [](HubWorld&) {
             // Host code 4 arrives as key 6, ahead of the frame mark, so it does not pass through
             // the hub's queue, and the delegates hear nothing. Code 999 leaves no line.
             HostKeys::nativeKeyUp(4);
             HostKeys::nativeKeyUp(999);
         },
         {"key up 6", "frame"},
         false},
        {"going to the background drops what waits and tells every delegate, oldest first",
         [](HubWorld& w) {
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_DOWN);
             w.frame();
             w.frame(); // the cursor heads down
             // Still waiting when the background comes, so no "newer 1" appears in the frames
             // after it.
             w.hub->addKeypadPressEvent(KeyCode::KEY_DPAD_LEFT);
             w.hub->didEnterBackground();
             const Vec2 stopped = w.cursorAt();
             w.frame();
             // The down key was never released, yet the cursor has stopped: going to the
             // background ends its heading as well.
             EXPECT_EQ(w.cursorAt(), stopped);
         },
         {"frame", "newer 4", "frame", "older background", "newer background", "frame", "frame"},
         true},
    };
    engine::testing::Harness harness;
    for (const HubCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The harness serves all the cases, so a message left from an earlier one could satisfy
        // the log check.
        harness.log().clear();
        HubWorld world(harness);
        const Vec2 start = world.cursorAt();
        c.input(world);
        world.frame();
        EXPECT_EQ(world.seen, c.expected);
        EXPECT_EQ(world.cursorAt() != start, c.cursorMoves);
        if (c.logged) {
            EXPECT_TRUE(harness.log().contains(c.logged));
        }
        // Otherwise this world's pad would still be connected when the next case connects its own.
        engine::Controller::removeAllControllers();
    }
}

TEST(FireTVControllerTest, RemoteKeysButtonsAndTriggersTranslateByThePlatformsCodes) {
    engine::testing::Harness harness;
    HubWorld world(harness);
    FireTVController* hub = world.hub;
    // Each input on its own frame, so that no press meets its release in the queue.
    auto deliveredFor = [&](const std::function<void()>& input) {
        // Returns the event numbers that one input delivers, taking the text after the space:
        // "newer 6" gives 6. It steps the harness directly because world.frame() would add a
        // "frame" line, which has no number, and std::stoi would throw on it.
        world.seen.clear();
        input();
        harness.step();
        std::vector<int> events;
        for (const std::string& line : world.seen) {
            events.push_back(std::stoi(line.substr(line.find(' ') + 1)));
        }
        return events;
    };
    const struct {
        int key;
        int press;
        int release;
    } remote[] = {{159, 1, 6}, {160, 2, 7}, {161, 3, 8}, {162, 4, 9}, {163, 5, 10}, {164, 0, 0}, {6, 0, 0}};
    // A 0 in the table means that nothing may be delivered: the count in the vector's constructor
    // is then 0 and the expected list empty. Key 159 expects {1} on the press and {6} on the
    // release; key 164 expects two empty lists.
    for (const auto& k : remote) {
        const auto key = static_cast<KeyCode>(k.key);
        EXPECT_EQ(deliveredFor([&] { hub->addKeypadPressEvent(key); }), std::vector<int>(k.press ? 1 : 0, k.press))
            << k.key;
        EXPECT_EQ(deliveredFor([&] { hub->addKeypadReleaseEvent(key); }),
                  std::vector<int>(k.release ? 1 : 0, k.release))
            << k.key;
    }
    const struct {
        int key;
        int press;
        int release;
    } buttons[] = {{1012, 1, 6},   {1013, 2, 7},   {1010, 3, 8},   {1011, 4, 9},   {1014, 5, 10},
                   {1004, 11, 15}, {1005, 12, 16}, {1007, 13, 17}, {1008, 14, 18}, {1015, 35, 39},
                   {1016, 36, 40}, {1006, 0, 0},   {1009, 0, 0}};
    // The pad's direction buttons give the same events as the remote's keys: 1012 and 159 both
    // give 1 and 6. Buttons 1006 and 1009 deliver nothing.
    for (const auto& b : buttons) {
        EXPECT_EQ(deliveredFor([&] { hub->addControllerKeyPressEvent(world.pad, b.key); }),
                  std::vector<int>(b.press ? 1 : 0, b.press))
            << b.key;
        EXPECT_EQ(deliveredFor([&] { hub->addControllerKeyReleaseEvent(world.pad, b.key); }),
                  std::vector<int>(b.release ? 1 : 0, b.release))
            << b.key;
    }
    // Button 1004 translates to event 11, and the log shows both numbers.
    EXPECT_TRUE(harness.log().contains("addControllerKeyPressEvent 111 : 1004"));
    EXPECT_TRUE(harness.log().contains("addControllerKeyPressEvent : BUTTON_A"));
    EXPECT_TRUE(harness.log().contains("addControllerKeyPressEvent 222 gkey: 11"));
    EXPECT_TRUE(harness.log().contains("addControllerKeyReleaseEvent : BUTTON_DPAD_CENTER"));

    // Every axis in turn, each with its own readings: the other sticks and the triggers.
    const struct {
        int axis;
        std::vector<float> values;
        std::vector<int> expected;
    } axes[] = {
        {1001, {-0.9f, 0.9f, 0.1f}, {25, 26, 32}},
        {1002, {-0.9f, 0.9f, 0.1f}, {27, 28, 33}},
        {1003, {-0.9f, 0.9f, 0.1f}, {29, 30, 34}},
        // A trigger reports crossing half way, once each way.
        {1017, {0.7f, 0.9f, 0.5f, 0.2f, 0.1f}, {37, 41}},
        {1018, {0.5f, 0.6f, 0.4f}, {38, 42}},
        {1099, {0.9f}, {}},
    };
    // An axis gets its readings within one frame, and they still come out singly and in order. For
    // trigger 1017, 0.7 gives 37, 0.9 and 0.5 give nothing, 0.2 gives 41 and 0.1 nothing, so
    // exactly 0.5 does not count as released. For 1018, 0.5 does not count as pressed either.
    for (const auto& a : axes) {
        EXPECT_EQ(deliveredFor([&] {
                      for (float value : a.values) {
                          world.pad->reportAxis(a.axis, value, true);
                          hub->addControllerAxisEvent(world.pad, a.axis);
                      }
                  }),
                  a.expected)
            << a.axis;
    }
}

// After 2 and 3 the cursor heads right and up. Events 6, 7 and 31 stop the horizontal part and
// leave up; 8, 9 and 32 stop the vertical part and leave right. Events 33 and 34, the returns of
// the other axes, change nothing.
TEST(FireTVControllerTest, TheDirectionPadAndTheLeftStickSteerTheCursorAndTheirReleasesStopOneAxis) {
    const Vec2 none(0, 0), left(-1, 0), right(1, 0), up(0, 1), down(0, -1);
    const struct {
        std::vector<int> before; // delivered a frame earlier
        int event;
        Vec2 heading; // the sign of the cursor's motion on each axis in the next frames
    } cases[] = {
        {{}, 1, left},      {{}, 23, left},     {{}, 2, right},      {{}, 24, right},          {{}, 3, up},
        {{}, 25, up},       {{}, 4, down},      {{}, 26, down},      {{}, 27, none},           {{}, 28, none},
        {{}, 29, none},     {{}, 30, none},     {{2, 3}, 6, up},     {{2, 3}, 7, up},          {{2, 3}, 31, up},
        {{2, 3}, 8, right}, {{2, 3}, 9, right}, {{2, 3}, 32, right}, {{2, 3}, 33, right + up}, {{2, 3}, 34, right + up},
    };
    engine::testing::Harness harness;
    // Reduces a distance to -1, 0 or 1; anything within 0.01 counts as standing still.
    auto sign = [](float v) { return static_cast<float>((v > 0.01f) - (v < -0.01f)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        HubWorld world(harness);
        for (int event : c.before) {
            // Puts the event straight into the queue, past the translation of keys and buttons.
            world.hub->addMyGameControllerKeyEvent(static_cast<MyGameControllerKeyEvent>(event));
        }
        // Delivers the earlier presses on their own frame, so that a release under test does not
        // cancel its press in the queue.
        harness.step();
        world.hub->addMyGameControllerKeyEvent(static_cast<MyGameControllerKeyEvent>(c.event));
        harness.step(); // delivered
        // Taken after the delivery, so movement from the earlier heading is left out and only the
        // frames that follow are measured.
        const Vec2 from = world.cursorAt();
        harness.stepFrames(5);
        const Vec2 moved = world.cursorAt() - from;
        EXPECT_EQ(Vec2(sign(moved.x), sign(moved.y)), c.heading) << moved.x << ", " << moved.y;
        engine::Controller::removeAllControllers();
    }
}
