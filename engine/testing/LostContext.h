#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>

namespace engine::testing {

/// A new surface's pixels are anything: a loud magenta here, so that nothing of the frame
/// before a lost context can seem to have been drawn again.
inline void paintNewSurface() {
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

/// What SDL's Android backend does on the return from the background when the context could
/// not be kept: the current window's context deleted, a new one current on it, and
/// SDL_RENDER_DEVICE_RESET queued. False (with SDL's reason) when either step fails.
inline bool replaceContextAsSdlDoes() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    if (SDL_GL_CreateContext(window) == nullptr) {
        return false;
    }
    paintNewSurface();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    return SDL_PushEvent(&reset) == 1;
}

} // namespace engine::testing
