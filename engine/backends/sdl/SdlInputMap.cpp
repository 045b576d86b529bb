/*
 * Translates SDL's keys, controller buttons and axes into the engine's codes, and writes a mapping
 * for joysticks SDL has no layout for. The functions keep no state between calls. Keys take two
 * steps, SDL to Android and Android to engine, except Space, which goes straight to its engine
 * code. Buttons and axes take one, and there 0 means that the input has no counterpart.
 */
#include "engine/backends/sdl/SdlInputMap.h"

#include <algorithm>
#include <array>

#include "engine/events/AndroidKeys.h"
#include "engine/events/Controller.h"

namespace engine {

int androidKeyCodeForSdlKey(SDL_Keycode key, bool asRemote) {
    switch (key) {
    case SDLK_AC_BACK:
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        return android_key::BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return android_key::MENU;
    case SDLK_LEFT:
        return android_key::DPAD_LEFT;
    case SDLK_RIGHT:
        return android_key::DPAD_RIGHT;
    case SDLK_UP:
        return android_key::DPAD_UP;
    case SDLK_DOWN:
        return android_key::DPAD_DOWN;
    case SDLK_SELECT:
    case SDLK_KP_5:
        return android_key::DPAD_CENTER;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return asRemote ? android_key::DPAD_CENTER : android_key::ENTER;
    case SDLK_AUDIOPLAY:
        return android_key::MEDIA_PLAY;
    default:
        return 0;
    }
}

KeyCode keyCodeForSdlKey(SDL_Keycode key, bool asRemote) {
    if (key == SDLK_SPACE) {
        return KeyCode::KEY_SPACE; // a desktop key Android has no use for
    }
    // A key without an Android counterpart arrives here as 0, so KEY_NONE for unused keys depends
    // on how keyCodeForAndroidKey treats 0.
    return keyCodeForAndroidKey(androidKeyCodeForSdlKey(key, asRemote));
}

int controllerCodeForButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Controller::BUTTON_A;
    case SDL_CONTROLLER_BUTTON_B:
        return Controller::BUTTON_B;
    case SDL_CONTROLLER_BUTTON_X:
        return Controller::BUTTON_X;
    case SDL_CONTROLLER_BUTTON_Y:
        return Controller::BUTTON_Y;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Controller::BUTTON_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Controller::BUTTON_DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Controller::BUTTON_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Controller::BUTTON_DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_START:
        return Controller::BUTTON_DPAD_CENTER;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Controller::BUTTON_LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Controller::BUTTON_RIGHT_SHOULDER;
    default:
        return 0;
    }
}

// Any other axis gives 0, which cannot be mistaken for a real axis because their codes start at
// 1000.
int controllerCodeForAxis(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return Controller::JOYSTICK_LEFT_X;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return Controller::JOYSTICK_LEFT_Y;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return Controller::JOYSTICK_RIGHT_X;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return Controller::JOYSTICK_RIGHT_Y;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return Controller::AXIS_LEFT_TRIGGER;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return Controller::AXIS_RIGHT_TRIGGER;
    default:
        return 0;
    }
}

float controllerAxisValue(Uint8 axis, Sint16 raw) {
    // SDL's range is −32768..32767: clamp so that full left reads exactly −1.
    float value = raw / 32767.0f;
    // The negative side has one step more than the positive: −32768 / 32767 is about −1.00003,
    // which becomes −1, while 32767 gives exactly 1.
    value = value < -1.0f ? -1.0f : value;
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger has no negative half, so a reading below rest counts as 0; a stick keeps its sign.
    return trigger && value < 0.0f ? 0.0f : value;
}

std::string defaultControllerMapping(SDL_JoystickGUID guid, const std::string& name, int buttons, int axes, int hats) {
    static constexpr std::array<const char*, 8> kButtons = {"a",    "b",    "x", "y", "leftshoulder", "rightshoulder",
                                                            "back", "start"};
    static constexpr std::array<const char*, 4> kAxes = {"leftx", "lefty", "rightx", "righty"};
    // Bytes 2 and 3 hold a checksum of the device's name; a mapping with none there matches
    // the device whatever SDL reckons it to be.
    guid.data[2] = 0;
    guid.data[3] = 0;
    // A GUID is 16 bytes, written as 32 hex digits and a closing zero.
    char guidText[33];
    SDL_JoystickGetGUIDString(guid, guidText, sizeof guidText);
    // The name is the device's own: a comma in it would start a field of the mapping.
    std::string safeName = name;
    std::replace(safeName.begin(), safeName.end(), ',', ' ');
    std::string mapping = std::string(guidText) + "," + safeName;
    // Appended piece by piece: "," + std::string(...) makes GCC 12 warn falsely (-Wrestrict).
    for (int i = 0; i < std::min(buttons, static_cast<int>(kButtons.size())); ++i) {
        // Button i takes the i-th name, so two buttons give ",a:b0,b:b1". Buttons past the eighth
        // stay unmapped, and a count of zero or less adds nothing.
        mapping.append(",").append(kButtons[static_cast<std::size_t>(i)]).append(":b").append(std::to_string(i));
    }
    if (hats > 0) {
        // The number after "h0." is a bit of the first hat's position: 1 up, 2 right, 4 down, 8
        // left. A diagonal sets two bits, so up and right together read 3 and press both
        // directions.
        mapping += ",dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8";
    }
    for (int i = 0; i < std::min(axes, static_cast<int>(kAxes.size())); ++i) {
        // Three axes give ",leftx:a0,lefty:a1,rightx:a2", leaving the right stick without its
        // vertical. Triggers are never mapped here, since a fifth axis and later ones are left
        // out.
        mapping.append(",").append(kAxes[static_cast<std::size_t>(i)]).append(":a").append(std::to_string(i));
    }
    return mapping + ",";
}

} // namespace engine
