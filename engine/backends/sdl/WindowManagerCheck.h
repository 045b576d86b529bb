#pragma once

#include <SDL.h>

namespace engine {

/// True when a window manager looks after `window`'s screen, and so turns a request for full
/// screen into a window that covers it. On X11 that is a manager announcing itself on the root
/// window; a bare X session (a kiosk, a console-style game session) has none, and its windows
/// keep whatever size and place they are given. Other video drivers always have one.
bool windowManagerRuns(SDL_Window* window);

} // namespace engine
