#pragma once

#include <memory>
#include <string>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/GLWindowContext.h"

namespace engine {

/// Real pixels with no display: SDL's offscreen video driver, an OpenGL ES 2 context through
/// EGL (Mesa here) and the GL renderer on it. For screenshots in tests and headless runs.
/// Main thread only.
class OffscreenBackend {
public:
    /// A `width` × `height` pixel frame; null, with the reason logged, when no context can be
    /// had or the renderer cannot start.
    static std::unique_ptr<OffscreenBackend> create(int width, int height);

    GLRenderer& getRenderer() { return *_renderer; }
    /// The frame size in pixels.
    Size getFramePixels() const { return _context->getDrawableSize(); }
    /// Loses the GL context and makes a new one, as Android does to a game in the background;
    /// false when the renderer cannot start again in it (logged).
    bool replaceContext();
    /// Writes the frame as last drawn to `path` as an RGB PNG; false (logged) on failure.
    bool saveScreenshot(const std::string& path);

private:
    OffscreenBackend() = default;

    // Members die in reverse order: the renderer before the context it draws with.
    std::unique_ptr<GLWindowContext> _context;
    std::unique_ptr<GLRenderer> _renderer;
};

} // namespace engine
