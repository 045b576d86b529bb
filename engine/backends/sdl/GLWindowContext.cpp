#include "engine/backends/sdl/GLWindowContext.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "engine/app/GLView.h"
#include "engine/backends/sdl/DriverModules.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The bits the application asked for before the view existed.
void requestGLES2Attributes() {
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    // Nothing draws with depth, and the renderer keeps a stencil of its own for the frames
    // that clip by shape: without either, Mesa's software rasteriser has no depth or stencil
    // tiles to clear, load and store, for about a fifth less CPU in play.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

std::unique_ptr<GLWindowContext> GLWindowContext::create(const std::string& title, int width, int height,
                                                         Uint32 flags) {
    std::unique_ptr<GLWindowContext> context(new GLWindowContext);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    context->_videoStarted = true;
    requestGLES2Attributes();
    context->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        flags | SDL_WINDOW_OPENGL);
    if (!context->_window) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot open a %dx%d window: %s", width, height,
                   SDL_GetError());
        return nullptr;
    }
    context->_context = SDL_GL_CreateContext(context->_window);
    if (!context->_context) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot create an OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    keepGraphicsDriverLoaded();
    return context;
}

GLWindowContext::~GLWindowContext() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size GLWindowContext::getDrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

Size GLWindowContext::getWindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

void GLWindowContext::adoptCurrentContext() { _context = SDL_GL_GetCurrentContext(); }

bool GLWindowContext::replaceContext() {
    SDL_GL_DeleteContext(_context);
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot create a new OpenGL ES 2 context: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool GLWindowContext::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void GLWindowContext::swapBuffers() { SDL_GL_SwapWindow(_window); }

// Two swaps of the whole back buffer cleared to two dark colours, each read back after its swap,
// tell a swap that copies (Mesa's software rasteriser on X) or shows nothing from a chain of
// buffers, whose back buffer after a swap is another one. Whole clears, as a clear of part of
// the buffer costs Mesa's software rasteriser a shader compiled for it.
bool GLWindowContext::swapKeepsBackBuffer() {
    const GLubyte shades[] = {0, 8};
    bool kept = true;
    for (GLubyte shade : shades) {
        const float level = shade / 255.0f;
        glClearColor(level, level, level, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        swapBuffers();
        GLubyte pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        for (int channel = 0; channel < 3; ++channel) {
            kept = kept && std::abs(pixel[channel] - shade) <= 1;
        }
    }
    return kept;
}

} // namespace engine
