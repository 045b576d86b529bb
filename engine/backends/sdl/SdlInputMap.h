#pragma once

#include <SDL.h>

#include <string>

#include "engine/events/KeyCode.h"

namespace engine {

/// The Android key code an SDL key stands for (SDL reports Android's back, menu, direction
/// pad and its centre, enter and media play as the keys below); 0 for keys without one.
/// Escape and Backspace are the back key, as on a remote.
int androidKeyCodeForSdlKey(SDL_Keycode key, bool asRemote = false);

/// The platform's key code for an SDL key, through the Android key it stands for (Space has
/// none of its own); KEY_NONE for keys the game does not use.
/// Escape, Backspace and the Android back key are the back key. A keyboard that stands in for
/// a TV remote (`asRemote`) has Enter as the centre of the direction pad.
KeyCode keyCodeForSdlKey(SDL_Keycode key, bool asRemote = false);

/// The controller code (1004–1016) of an SDL game-controller button, or 0 for one without.
/// Start stands for the centre of the direction pad, which SDL's layout lacks.
int controllerCodeForButton(Uint8 button);

/// The controller code of an SDL game-controller axis: sticks 1000–1003, triggers 1017–1018.
int controllerCodeForAxis(Uint8 axis);

/// An SDL axis reading as the contract's value: sticks −1..1 (y negative upwards, as SDL
/// reports them), triggers 0..1.
float controllerAxisValue(Uint8 axis, Sint16 raw);

/// An SDL controller mapping for a joystick SDL's database lacks, in the common order: buttons
/// A, B, X, Y, left and right shoulder, back, start; the first hat as the direction pad; axes
/// as left and right stick. Only the buttons, axes and hats the joystick has are mapped.
std::string defaultControllerMapping(SDL_JoystickGUID guid, const std::string& name, int buttons, int axes, int hats);

} // namespace engine
