#pragma once

#include <SDL.h>

#include "engine/events/KeyCode.h"

namespace engine {

/// The platform's key code for an SDL key; KEY_NONE for keys the game does not use.
/// Escape, Backspace and the Android back key are the back key.
KeyCode keyCodeForSdlKey(SDL_Keycode key);

/// The controller code (1004–1016) of an SDL game-controller button, or 0 for one without.
/// Start stands for the centre of the direction pad, which SDL's layout lacks.
int controllerCodeForButton(Uint8 button);

/// The controller code of an SDL game-controller axis: sticks 1000–1003, triggers 1017–1018.
int controllerCodeForAxis(Uint8 axis);

/// An SDL axis reading as the contract's value: sticks −1..1 (y negative upwards, as SDL
/// reports them), triggers 0..1.
float controllerAxisValue(Uint8 axis, Sint16 raw);

} // namespace engine
