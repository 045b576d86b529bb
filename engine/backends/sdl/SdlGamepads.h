#pragma once

#include <SDL.h>

#include <map>

namespace engine {

/// The desktop's game controllers, plugged in before or while the game runs: those SDL's
/// controller database knows, and plain joysticks it does not, which are opened through a
/// default button map. Their buttons and axes reach the engine's `Controller`s as the
/// platform's codes. Main thread only.
class SdlGamepads {
public:
    /// Starts SDL's controller subsystem; without it (logged) there are no controllers.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Handles a device, button or axis event of a controller or joystick; false for others.
    bool handleEvent(const SDL_Event& event);

private:
    void open(int deviceIndex);
    /// Gives a joystick SDL has no mapping for the default one, then opens it.
    void openUnknownJoystick(int deviceIndex);
    void close(SDL_JoystickID instance);
    void reportButton(const SDL_ControllerButtonEvent& button);
    void reportAxis(const SDL_ControllerAxisEvent& axis);

    std::map<SDL_JoystickID, SDL_GameController*> _pads;
    bool _started = false;
};

} // namespace engine
