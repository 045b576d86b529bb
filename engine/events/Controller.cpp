/*
 * Keeps the connected controllers in the current engine context and turns their changes into
 * events. Backends connect a controller, then report buttons and axes on it; each report stores
 * the new state first and then dispatches an event synchronously. Pointers handed out stay valid
 * until the controller is disconnected or all are removed.
 */
#include "engine/events/Controller.h"

#include <algorithm>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

// The controllers plugged in during this run; they go with it.
struct Controllers : ContextState {
    // Holds the lifetimes; `registry` lists the same objects as plain pointers for lookup and for
    // callers.
    std::vector<std::unique_ptr<Controller>> owned;
    std::vector<Controller*> registry;
};

std::vector<std::unique_ptr<Controller>>& owned() { return EngineContext::current().state<Controllers>().owned; }

std::vector<Controller*>& registry() { return EngineContext::current().state<Controllers>().registry; }

void announce(EventController::Kind kind, Controller* controller, int keyCode, bool flag) {
    EventController event(kind, controller, keyCode, flag);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

} // namespace

Controller* Controller::connect(int deviceId, const std::string& name) {
    // A device id is connected once: a repeat returns the existing controller, keeps its old name
    // and announces nothing.
    if (Controller* existing = getControllerByDeviceId(deviceId)) {
        return existing;
    }
    owned().push_back(std::unique_ptr<Controller>(new Controller(deviceId, name)));
    Controller* controller = owned().back().get();
    // Registered before the announcement, so listeners can already find it by its id.
    registry().push_back(controller);
    announce(EventController::Kind::CONNECTION, controller, 0, true);
    return controller;
}

void Controller::disconnect(int deviceId) {
    Controller* controller = getControllerByDeviceId(deviceId);
    if (controller == nullptr) {
        return;
    }
    // Announced while the controller still exists, because listeners receive its pointer and may
    // read its state.
    announce(EventController::Kind::CONNECTION, controller, 0, false);
    // The plain pointer goes before its owner, so the registry never holds a deleted controller.
    std::erase(registry(), controller);
    std::erase_if(owned(), [controller](const std::unique_ptr<Controller>& c) { return c.get() == controller; });
}

Controller* Controller::getControllerByDeviceId(int deviceId) {
    auto found = std::find_if(registry().begin(), registry().end(),
                              [deviceId](const Controller* c) { return c->_deviceId == deviceId; });
    return found == registry().end() ? nullptr : *found;
}

const std::vector<Controller*>& Controller::getAllControllers() { return registry(); }

void Controller::removeAllControllers() {
    registry().clear();
    owned().clear();
}

Controller::KeyStatus Controller::getKeyStatus(int keyCode) const {
    auto found = _status.find(keyCode);
    // A code not reported yet reads as released with value 0, and asking adds no entry.
    return found == _status.end() ? KeyStatus{} : found->second;
}

void Controller::reportButton(int keyCode, bool pressed, float value, bool isAnalog) {
    _status[keyCode] = KeyStatus{pressed, value, isAnalog};
    announce(EventController::Kind::BUTTON_STATUS_CHANGED, this, keyCode, pressed);
}

void Controller::reportAxis(int axisCode, float value, bool isAnalog) {
    // Any value other than 0 counts as pressed, so a slight drift of 0.01 or -0.01 does too.
    _status[axisCode] = KeyStatus{value != 0, value, isAnalog};
    // The flag means nothing for an axis; listeners read the value through getKeyStatus().
    announce(EventController::Kind::AXIS_STATUS_CHANGED, this, axisCode, false);
}

} // namespace engine
