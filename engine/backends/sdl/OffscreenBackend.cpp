/*
 * Sets up the GL renderer on a hidden window's context, so frames can be drawn and saved with no
 * display. The other methods use both objects unchecked, which holds because create hands out a
 * backend only when both have started.
 */
#include "engine/backends/sdl/OffscreenBackend.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::create(int width, int height) {
    // Whatever the environment asks for, this backend has no display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    std::unique_ptr<OffscreenBackend> backend(new OffscreenBackend);
    backend->_context = GLWindowContext::create("offscreen", width, height, SDL_WINDOW_HIDDEN);
    if (!backend->_context) {
        return nullptr;
    }
    backend->_renderer = std::make_unique<GLRenderer>();
    if (!backend->_renderer->isReady()) {
        logMessage(LogLevel::Error, LogCategory::Render, "the offscreen renderer could not start");
        return nullptr;
    }
    backend->_renderer->setFrameKept(backend->_context->swapKeepsBackBuffer());
    return backend;
}

bool OffscreenBackend::replaceContext() {
    // The renderer hears of the loss while the old context still exists, and restores itself only
    // once a new one is current; if none can be had, the restore is skipped.
    _renderer->contextLost();
    return _context->replaceContext() && _renderer->contextRestored();
}

bool OffscreenBackend::saveScreenshot(const std::string& path) {
    return _renderer->readFrame().saveToFile(path, false);
}

} // namespace engine
