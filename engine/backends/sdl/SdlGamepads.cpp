/*
 * Turns SDL's controller events into calls on Controller. `_pads` holds one open handle for each
 * connected pad, keyed by SDL's instance id, which is also the device id given to Controller.
 * Joysticks that SDL has no button map for are given a default one and then opened like the rest.
 */
#include "engine/backends/sdl/SdlGamepads.h"

#include <string>

#include "engine/backends/sdl/SdlInputMap.h"
#include "engine/base/Log.h"
#include "engine/events/Controller.h"

namespace engine {

SdlGamepads::SdlGamepads() {
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "game controllers unavailable: %s", SDL_GetError());
    }
}

SdlGamepads::~SdlGamepads() {
    // Each close erases its entry, which ends the loop. The handles must go before the subsystem
    // that owns them is shut down.
    while (!_pads.empty()) {
        close(_pads.begin()->first);
    }
    // SDL counts the starts of a subsystem, so a quit without a start of our own could end someone
    // else's.
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlGamepads::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, good only for opening it. In the removal,
        // button and axis events it is the instance id, which stays the same while the device is
        // connected.
        open(event.cdevice.which);
        return true;
    case SDL_JOYDEVICEADDED:
        // Known controllers come again as SDL_CONTROLLERDEVICEADDED.
        if (!SDL_IsGameController(event.jdevice.which)) {
            openUnknownJoystick(event.jdevice.which);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        reportButton(event.cbutton);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        reportAxis(event.caxis);
        return true;
    default:
        return false;
    }
}

void SdlGamepads::open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "cannot open game controller %d: %s", deviceIndex,
                   SDL_GetError());
        return;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Both an added event and openUnknownJoystick lead here, so a pad may arrive twice. SDL counts
    // the opens of a device, and the close gives back the extra one, leaving the stored handle
    // usable and Controller told only once.
    if (_pads.count(instance) != 0) {
        SDL_GameControllerClose(pad); // SDL opened it again for us; one handle is enough
        return;
    }
    _pads[instance] = pad;
    const char* name = SDL_GameControllerName(pad);
    Controller::connect(instance, name ? name : "game controller");
}

void SdlGamepads::openUnknownJoystick(int deviceIndex) {
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "cannot open joystick %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_JoystickName(joystick);
    std::string mapping = defaultControllerMapping(SDL_JoystickGetGUID(joystick), name ? name : "joystick",
                                                   SDL_JoystickNumButtons(joystick), SDL_JoystickNumAxes(joystick),
                                                   SDL_JoystickNumHats(joystick));
    // SDL opens a device as a game controller only if it has a mapping, so this comes before open.
    // The result is 1 for a new mapping, 0 for an updated one and -1 for an error.
    if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "no button map for joystick '%s': %s", name ? name : "",
                   SDL_GetError());
    } else {
        logMessage(LogLevel::Info, LogCategory::Engine,
                   "joystick '%s' is not in SDL's controller list: default buttons", name ? name : "");
        open(deviceIndex);
    }
    SDL_JoystickClose(joystick); // the controller holds its own handle
}

// `instance` is taken by value because the destructor passes a key of `_pads`: a reference to it
// would dangle after the erase, before disconnect reads it.
void SdlGamepads::close(SDL_JoystickID instance) {
    auto found = _pads.find(instance);
    // A removed device that was never opened, or is closed already, has no entry.
    if (found == _pads.end()) {
        return;
    }
    SDL_GameControllerClose(found->second);
    _pads.erase(found);
    Controller::disconnect(instance);
}

void SdlGamepads::reportButton(const SDL_ControllerButtonEvent& button) {
    Controller* controller = Controller::getControllerByDeviceId(button.which);
    int code = controllerCodeForButton(button.button);
    // Code 0 stands for a button without a counterpart, which is dropped, as are events from a pad
    // that Controller does not know.
    if (controller && code != 0) {
        bool pressed = button.type == SDL_CONTROLLERBUTTONDOWN;
        controller->reportButton(code, pressed, pressed ? 1.0f : 0.0f, false);
    }
}

void SdlGamepads::reportAxis(const SDL_ControllerAxisEvent& axis) {
    Controller* controller = Controller::getControllerByDeviceId(axis.which);
    int code = controllerCodeForAxis(axis.axis);
    if (controller && code != 0) {
        // The axis goes along with the raw value, since the conversion depends on which axis it
        // is.
        controller->reportAxis(code, controllerAxisValue(axis.axis, axis.value), true);
    }
}

} // namespace engine
