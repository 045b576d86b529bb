/*
 * Turns remote keys, controller buttons, sticks and triggers into one set of events and hands them
 * out once per frame. The add methods translate raw input through fixed tables and append the
 * result to a pending list under a mutex. update moves that list aside and gives each event first
 * to the delegate added last, then to the menu cursor. Opposing d-pad events are merged on entry,
 * so a frame does not deliver a press whose release is already waiting. Going to the background
 * stops the cursor and empties both lists.
 */
#include "MyUtils/FireTVController.h"

#include <algorithm>

#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Controller.h"
#include "platform/Helper.h"

using namespace engine;

namespace {

// Codes are plain ints so that remote keys and controller buttons can share this row type. Their
// tables stay separate, because the codes come from two different enumerations.
struct KeyMapping {
    int code;
    const char* name; // as the controller logs it; null for remote keys
    MyGameControllerKeyEvent press;
    MyGameControllerKeyEvent release;
};

constexpr KeyMapping kRemoteKeys[] = {
    {static_cast<int>(KeyCode::KEY_DPAD_LEFT), nullptr, GKEY_DPAD_LEFT_PRESS, GKEY_DPAD_LEFT_RELEASE},
    {static_cast<int>(KeyCode::KEY_DPAD_RIGHT), nullptr, GKEY_DPAD_RIGHT_PRESS, GKEY_DPAD_RIGHT_RELEASE},
    {static_cast<int>(KeyCode::KEY_DPAD_UP), nullptr, GKEY_DPAD_UP_PRESS, GKEY_DPAD_UP_RELEASE},
    {static_cast<int>(KeyCode::KEY_DPAD_DOWN), nullptr, GKEY_DPAD_DOWN_PRESS, GKEY_DPAD_DOWN_RELEASE},
    {static_cast<int>(KeyCode::KEY_DPAD_CENTER), nullptr, GKEY_DPAD_CENTER_PRESS, GKEY_DPAD_CENTER_RELEASE},
};

constexpr KeyMapping kControllerKeys[] = {
    {Controller::BUTTON_DPAD_LEFT, "BUTTON_DPAD_LEFT", GKEY_DPAD_LEFT_PRESS, GKEY_DPAD_LEFT_RELEASE},
    {Controller::BUTTON_DPAD_RIGHT, "BUTTON_DPAD_RIGHT", GKEY_DPAD_RIGHT_PRESS, GKEY_DPAD_RIGHT_RELEASE},
    {Controller::BUTTON_DPAD_UP, "BUTTON_DPAD_UP", GKEY_DPAD_UP_PRESS, GKEY_DPAD_UP_RELEASE},
    {Controller::BUTTON_DPAD_DOWN, "BUTTON_DPAD_DOWN", GKEY_DPAD_DOWN_PRESS, GKEY_DPAD_DOWN_RELEASE},
    {Controller::BUTTON_DPAD_CENTER, "BUTTON_DPAD_CENTER", GKEY_DPAD_CENTER_PRESS, GKEY_DPAD_CENTER_RELEASE},
    {Controller::BUTTON_A, "BUTTON_A", GKEY_A_PRESS, GKEY_A_RELEASE},
    {Controller::BUTTON_B, "BUTTON_B", GKEY_B_PRESS, GKEY_B_RELEASE},
    {Controller::BUTTON_X, "BUTTON_X", GKEY_X_PRESS, GKEY_X_RELEASE},
    {Controller::BUTTON_Y, "BUTTON_Y", GKEY_Y_PRESS, GKEY_Y_RELEASE},
    {Controller::BUTTON_LEFT_SHOULDER, "BUTTON_LEFT_SHOULDER", GKEY_LEFT_SHOULDER_PRESS, GKEY_LEFT_SHOULDER_RELEASE},
    {Controller::BUTTON_RIGHT_SHOULDER, "BUTTON_RIGHT_SHOULDER", GKEY_RIGHT_SHOULDER_PRESS,
     GKEY_RIGHT_SHOULDER_RELEASE},
};

// A stick axis reports a direction on each side of its dead zone and its return to the centre;
// a trigger reports crossing half way up and down.
struct AxisMapping {
    int code;
    bool isTrigger;
    // Sent for the stick's negative side, or when a trigger falls below half way.
    MyGameControllerKeyEvent negativeOrRelease;
    MyGameControllerKeyEvent positiveOrPress;
    // GKEY_NONE for triggers, which have no centre to return to.
    MyGameControllerKeyEvent center;
};

// A row's position is also its index into _axes, which therefore needs at least as many entries as
// this table has rows.
constexpr AxisMapping kAxes[] = {
    {Controller::JOYSTICK_LEFT_X, false, GKEY_LEFT_STICK_LEFT, GKEY_LEFT_STICK_RIGHT, GKEY_LEFT_STICK_X_CENTER},
    {Controller::JOYSTICK_LEFT_Y, false, GKEY_LEFT_STICK_UP, GKEY_LEFT_STICK_DOWN, GKEY_LEFT_STICK_Y_CENTER},
    {Controller::JOYSTICK_RIGHT_X, false, GKEY_RIGHT_STICK_LEFT, GKEY_RIGHT_STICK_RIGHT, GKEY_RIGHT_STICK_X_CENTER},
    {Controller::JOYSTICK_RIGHT_Y, false, GKEY_RIGHT_STICK_UP, GKEY_RIGHT_STICK_DOWN, GKEY_RIGHT_STICK_Y_CENTER},
    {Controller::AXIS_LEFT_TRIGGER, true, GKEY_LEFT_TRIGGER_RELEASE, GKEY_LEFT_TRIGGER_PRESS, GKEY_NONE},
    {Controller::AXIS_RIGHT_TRIGGER, true, GKEY_RIGHT_TRIGGER_RELEASE, GKEY_RIGHT_TRIGGER_PRESS, GKEY_NONE},
};

// For sticks this is the edge of the dead zone on both sides, for triggers the single switching
// point.
constexpr float kHalfWay = 0.5f;

template <std::size_t N>
const KeyMapping* findKey(const KeyMapping (&table)[N], int code) {
    // A linear search over a table whose length is deduced from the argument. A code without a row
    // gives null, which the callers turn into GKEY_NONE.
    auto found =
        std::find_if(std::begin(table), std::end(table), [code](const KeyMapping& k) { return k.code == code; });
    return found == std::end(table) ? nullptr : found;
}

bool isDirectionPress(MyGameControllerKeyEvent event) {
    // Relies on the order of the enum: whatever stands between the left press and the down press
    // counts as a direction. The release test below depends on its own range in the same way.
    return event >= GKEY_DPAD_LEFT_PRESS && event <= GKEY_DPAD_DOWN_PRESS;
}

bool isDirectionRelease(MyGameControllerKeyEvent event) {
    return event >= GKEY_DPAD_LEFT_RELEASE && event <= GKEY_DPAD_DOWN_RELEASE;
}

// The release of a direction is its press moved by five.
constexpr int kPressToRelease = GKEY_DPAD_LEFT_RELEASE - GKEY_DPAD_LEFT_PRESS;

void trace(const char* format, int value) { logMessage(LogLevel::Debug, LogCategory::Game, format, value); }

// Logs a controller key's translation in three lines: the raw code, the button, the result.
MyGameControllerKeyEvent translateControllerKey(int key, bool pressed) {
    const char* entry = pressed ? "addControllerKeyPressEvent" : "addControllerKeyReleaseEvent";
    logMessage(LogLevel::Debug, LogCategory::Game, "%s 111 : %d", entry, key);
    MyGameControllerKeyEvent event = GKEY_NONE;
    if (const KeyMapping* mapping = findKey(kControllerKeys, key)) {
        // %s needs a real name, which every row of kControllerKeys has; the remote rows hold null
        // and must not be logged this way.
        logMessage(LogLevel::Debug, LogCategory::Game, "%s : %s", entry, mapping->name);
        event = pressed ? mapping->press : mapping->release;
    }
    logMessage(LogLevel::Debug, LogCategory::Game, "%s 222 gkey: %d", entry, static_cast<int>(event));
    return event;
}

} // namespace

FireTVController* FireTVController::create() {
    return createAutoreleased(new FireTVController, [](FireTVController* hub) { return hub->init(); });
}

FireTVController* FireTVController::addToScreenOnTV(engine::Node* screen, int zOrder) {
    // Off Fire TV there is no hub at all, so callers have to expect null.
    if (!Helper::getIsFireTV()) {
        return nullptr;
    }
    FireTVController* hub = create();
    if (hub != nullptr) {
        hub->setPosition(VisibleRect::center());
        screen->addChild(hub, zOrder);
    }
    return hub;
}

bool FireTVController::init() {
    if (!Node::init()) {
        return false;
    }
    FireTVMenuController* cursor = FireTVMenuController::create();
    if (cursor == nullptr) {
        return false;
    }
    // Goes through the setter so that the cursor also becomes a child of the hub.
    setMenuController(cursor);
    _axes = {};
    return true;
}

void FireTVController::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    // Nothing is handed out until the screen's transition has ended; events arriving earlier wait
    // in the pending list.
    scheduleUpdate();
}

void FireTVController::update(float) { delayExecuteKeypadEvent(); }

void FireTVController::setMenuController(FireTVMenuController* cursor) {
    // Without this check, setting the same cursor again would remove it from the hub first, which
    // could free it before it is added back.
    if (cursor == _menuController) {
        return;
    }
    if (_menuController) {
        removeChild(_menuController);
    }
    _menuController = cursor;
    // Null is allowed and leaves the hub without a cursor; events then reach only the delegate.
    if (cursor) {
        addChild(cursor);
    }
}

void FireTVController::addKeypadPressEvent(KeyCode key) {
    const KeyMapping* mapping = findKey(kRemoteKeys, static_cast<int>(key));
    // Keys missing from the table become GKEY_NONE, which addMyGameControllerKeyEvent drops.
    addMyGameControllerKeyEvent(mapping ? mapping->press : GKEY_NONE);
}

void FireTVController::addKeypadReleaseEvent(KeyCode key) {
    const KeyMapping* mapping = findKey(kRemoteKeys, static_cast<int>(key));
    addMyGameControllerKeyEvent(mapping ? mapping->release : GKEY_NONE);
}

void FireTVController::addControllerKeyPressEvent(Controller*, int key) {
    // The controller that sent the key is not looked at, so several controllers act as one.
    addMyGameControllerKeyEvent(translateControllerKey(key, true));
}

void FireTVController::addControllerKeyReleaseEvent(Controller*, int key) {
    addMyGameControllerKeyEvent(translateControllerKey(key, false));
}

void FireTVController::addControllerAxisEvent(Controller* controller, int axis) {
    // A missing controller counts as an axis at rest, so a stick that was held out reports its
    // centre.
    const float value = controller ? controller->getKeyStatus(axis).value : 0.0f;
    logMessage(LogLevel::Debug, LogCategory::Game, "addControllerAxisEvent 111 : %d value : %f", axis,
               static_cast<double>(value));
    MyGameControllerKeyEvent event = translateAxis(axis, value);
    trace("addControllerAxisEvent 222 gkey: %d", event);
    addMyGameControllerKeyEvent(event);
}

MyGameControllerKeyEvent FireTVController::translateAxis(int axis, float value) {
    auto mapping =
        std::find_if(std::begin(kAxes), std::end(kAxes), [axis](const AxisMapping& a) { return a.code == axis; });
    if (mapping == std::end(kAxes)) {
        return GKEY_NONE;
    }
    AxisState& state = _axes[static_cast<std::size_t>(mapping - std::begin(kAxes))];
    // The old value must be saved before it is overwritten, since the tests below compare the two
    // to find a crossing.
    state.previous = state.current;
    state.current = value;
    const float previous = state.previous;
    if (mapping->isTrigger) {
        // Only a crossing counts: 0.4 to 0.7 is a press, 0.7 to 0.9 nothing, 0.9 to 0.3 a release.
        // Going down by way of exactly 0.5, the release comes with the next lower value.
        if (value > kHalfWay && previous <= kHalfWay) {
            return mapping->positiveOrPress;
        }
        if (value < kHalfWay && previous >= kHalfWay) {
            return mapping->negativeOrRelease;
        }
        return GKEY_NONE;
    }
    // Unlike a trigger, a stick outside its dead zone reports its direction with every value: 0.6
    // and then 0.8 give the positive event twice, so receivers must cope with repeats.
    if (value < -kHalfWay) {
        return mapping->negativeOrRelease;
    }
    if (value > kHalfWay) {
        return mapping->positiveOrPress;
    }
    // The centre is reported once per return: 0.8 to 0.1 gives it, 0.1 to 0 does not. A stop at
    // exactly 0.5 gives nothing yet, but counts as outside for the next value.
    const bool insideDeadZone = value > -kHalfWay && value < kHalfWay;
    const bool wasOutside = previous <= -kHalfWay || previous >= kHalfWay;
    return insideDeadZone && wasOutside ? mapping->center : GKEY_NONE;
}

void FireTVController::addMyGameControllerKeyEvent(MyGameControllerKeyEvent event) {
    if (event == GKEY_NONE) {
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_pendingEvents.empty()) {
        // While the left release waits, a new left press is dropped, but a right press is still
        // queued. Sticks and other buttons are never merged and keep their order of arrival.
        if (isDirectionPress(event)) {
            const auto release = static_cast<MyGameControllerKeyEvent>(event + kPressToRelease);
            if (std::find(_pendingEvents.begin(), _pendingEvents.end(), release) != _pendingEvents.end()) {
                trace("addMyGameControllerKeyEvent 000 ignore event : %d", event);
                return;
            }
        } else if (isDirectionRelease(event)) {
            // Pressed and released within one frame: only the release counts.
            std::erase(_pendingEvents, static_cast<MyGameControllerKeyEvent>(event - kPressToRelease));
        }
    }
    trace("addMyGameControllerKeyEvent 111 : %d", event);
    _pendingEvents.push_back(event);
}

void FireTVController::delayExecuteKeypadEvent() {
    {
        // The lock covers only the hand-over. Held during the delegate calls, it would block for
        // good as soon as a delegate added an event; such an event now goes out next frame.
        std::lock_guard<std::mutex> lock(_mutex);
        _workEvents = std::move(_pendingEvents);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        _pendingEvents.clear();
    }
    // A delegate may close its screen; the hub stays alive until this frame's events are out.
    RefPtr<FireTVController> keepAlive(this);
    // By index: a delegate going to the background empties the list under this loop.
    for (std::size_t i = 0; i < _workEvents.size(); ++i) {
        // Copied, because the delegate may empty the list while the event is still needed below.
        const MyGameControllerKeyEvent event = _workEvents[i];
        // Looked up anew for each event: when one event opens or closes a screen, the rest of the
        // frame goes to whichever delegate is then on top.
        if (FireTVControllerDelegate* delegate = getCurrentFireTVControllerDelegate()) {
            delegate->executeKeyPadEvent(event);
        }
        // The cursor gets the event whether or not a delegate has acted on it.
        executeMenuController(event);
        trace("delayExecuteKeypadEvent : %d", event);
    }
    _workEvents.clear();
}

void FireTVController::executeMenuController(MyGameControllerKeyEvent event) {
    logMessage(LogLevel::Debug, LogCategory::Game, "executeMenuController");
    FireTVMenuController* cursor = _menuController;
    // A hidden cursor gets nothing, releases included.
    if (cursor == nullptr || !cursor->isVisible()) {
        return;
    }
    switch (event) {
    case GKEY_DPAD_LEFT_PRESS:
    case GKEY_LEFT_STICK_LEFT:
        cursor->cursorMoveX(CURSOR_MOVE_LEFT);
        break;
    case GKEY_DPAD_RIGHT_PRESS:
    case GKEY_LEFT_STICK_RIGHT:
        cursor->cursorMoveX(CURSOR_MOVE_RIGHT);
        break;
    case GKEY_DPAD_UP_PRESS:
    case GKEY_LEFT_STICK_UP:
        cursor->cursorMoveY(CURSOR_MOVE_UP);
        break;
    case GKEY_DPAD_DOWN_PRESS:
    case GKEY_LEFT_STICK_DOWN:
        cursor->cursorMoveY(CURSOR_MOVE_DOWN);
        break;
    case GKEY_DPAD_CENTER_PRESS:
    case GKEY_A_PRESS:
        cursor->cursorFireClick();
        break;
    // Stopping works per axis: letting go of left or right, or centring the stick in x, leaves the
    // vertical movement alone.
    case GKEY_DPAD_LEFT_RELEASE:
    case GKEY_DPAD_RIGHT_RELEASE:
    case GKEY_LEFT_STICK_X_CENTER:
        cursor->cursorStopX();
        break;
    case GKEY_DPAD_UP_RELEASE:
    case GKEY_DPAD_DOWN_RELEASE:
    case GKEY_LEFT_STICK_Y_CENTER:
        cursor->cursorStopY();
        break;
    case GKEY_DPAD_CENTER_RELEASE:
    case GKEY_A_RELEASE:
        cursor->cursorFireRelease();
        break;
    // The right stick, the triggers, the shoulder buttons and B, X and Y end here; only a delegate
    // can react to them.
    default:
        break;
    }
}

void FireTVController::addFireTVControllerDelegate(FireTVControllerDelegate* delegate) {
    // Stored as a bare pointer that the hub does not own, so a delegate must be removed before it
    // is destroyed.
    _delegates.push_back(delegate);
}

void FireTVController::removeFireTVControllerDelegate(FireTVControllerDelegate* delegate) {
    // The delegate need not be on top. One that was added twice loses its older entry and keeps
    // the newer.
    auto found = std::find(_delegates.begin(), _delegates.end(), delegate);
    if (found != _delegates.end()) {
        _delegates.erase(found);
    }
}

FireTVControllerDelegate* FireTVController::getCurrentFireTVControllerDelegate() const {
    return _delegates.empty() ? nullptr : _delegates.back();
}

void FireTVController::didEnterBackground() {
    if (_menuController) {
        // The releases that would have stopped the cursor may be among the events thrown away
        // below, so it is stopped directly.
        _menuController->cursorStopX();
        _menuController->cursorStopY();
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _pendingEvents.clear();
    }
    // Also ends the loop in delayExecuteKeypadEvent when this call came from one of its delegates.
    _workEvents.clear();
    // A copy: a delegate may take itself, or one above it, off the stack on its way out.
    const std::vector<FireTVControllerDelegate*> delegates = _delegates;
    for (FireTVControllerDelegate* delegate : delegates) {
        // Compares the pointer before using it, since a delegate removed by an earlier one in this
        // loop may already be gone.
        if (std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end()) {
            delegate->delegateDidEnterBackground();
        }
    }
}
