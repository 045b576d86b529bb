#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// An SDL window with an OpenGL ES 2 context (the colour bits the application asks for, no
/// depth or stencil) made current on the calling thread, which must stay the main thread.
class GLWindowContext {
public:
    /// Opens the window; null, with SDL's reason logged, when the video driver or the context
    /// cannot be had. `flags` are SDL window flags added to SDL_WINDOW_OPENGL.
    static std::unique_ptr<GLWindowContext> create(const std::string& title, int width, int height, Uint32 flags);
    GLWindowContext(const GLWindowContext&) = delete;
    GLWindowContext& operator=(const GLWindowContext&) = delete;
    ~GLWindowContext();

    SDL_Window* getWindow() const { return _window; }
    /// The size of the drawable in pixels (larger than the window's on high-density screens).
    Size getDrawableSize() const;
    /// The window's size in SDL's window coordinates, those of mouse events.
    Size getWindowSize() const;
    /// Waits for the display's refresh between frames when `on`; false when unsupported.
    bool setVsync(bool on);
    void swapBuffers();
    /// Tries whether a swap leaves the last frame in the back buffer, with two frames of dark
    /// grey the window shows before its first.
    bool swapKeepsBackBuffer();
    /// Takes the context current now as the window's: SDL made it when the one before was lost
    /// (Android, on return from the background), and the one before is gone.
    void adoptCurrentContext();
    /// Deletes the context with all it holds and makes a new one for the window, current;
    /// false, logged, when none can be had. What a lost context does, on a desktop.
    bool replaceContext();

private:
    GLWindowContext() = default;

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _videoStarted = false;
};

} // namespace engine
