#include "engine/backends/sdl/SdlWindowView.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlInputMap.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

constexpr int MOUSE_TOUCH_ID = 0;

Uint32 windowFlags(bool fullscreen) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return fullscreen ? flags | SDL_WINDOW_FULLSCREEN_DESKTOP : flags;
}

} // namespace

SdlWindowView* SdlWindowView::create(const std::string& title, const Size& windowSize, bool fullscreen) {
    auto context = GLWindowContext::create(title, static_cast<int>(windowSize.width),
                                           static_cast<int>(windowSize.height), windowFlags(fullscreen));
    if (!context) {
        return nullptr;
    }
    auto renderer = std::make_unique<GLRenderer>();
    if (!renderer->isReady()) {
        logMessage(LogLevel::Error, LogCategory::Render, "the window's renderer could not start");
        return nullptr;
    }
    auto* view = new SdlWindowView(title, context->getDrawableSize());
    view->_context = std::move(context);
    view->_renderer = std::move(renderer);
    if (!view->_context->setVsync(true)) {
        logMessage(LogLevel::Info, LogCategory::Render, "no vsync: frames are paced by the clock alone");
    }
    view->_gamepads = std::make_unique<SdlGamepads>();
    view->autorelease();
    return view;
}

SdlWindowView::~SdlWindowView() = default;

void SdlWindowView::swapBuffers() {
    _context->swapBuffers();
    _lastFrameSeconds = _pacer.waitForNextFrame(Director::getInstance()->getAnimationInterval());
}

void SdlWindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
}

void SdlWindowView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_WINDOWEVENT:
        handleWindow(event.window);
        break;
    default:
        _gamepads->handleEvent(event);
        break;
    }
}

void SdlWindowView::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (_mouseDown) {
            Vec2 at = toFramePixels(event.motion.x, event.motion.y);
            handleTouchMove(MOUSE_TOUCH_ID, at.x, at.y);
        }
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    Vec2 at = toFramePixels(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN && !_mouseDown) {
        _mouseDown = true;
        handleTouchBegin(MOUSE_TOUCH_ID, at.x, at.y);
    } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
        _mouseDown = false;
        handleTouchEnd(MOUSE_TOUCH_ID, at.x, at.y);
    }
}

void SdlWindowView::handleKey(const SDL_KeyboardEvent& key) {
    KeyCode code = keyCodeForSdlKey(key.keysym.sym, _keyboardAsRemote);
    if (code == KeyCode::KEY_NONE || key.repeat != 0) {
        return;
    }
    EventKeyboard event(code, key.type == SDL_KEYDOWN);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

void SdlWindowView::handleWindow(const SDL_WindowEvent& window) {
    Application* application = Application::getInstance();
    switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!_minimized && application) {
            application->enterBackground();
        }
        _minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (_minimized && application) {
            application->enterForeground();
        }
        _minimized = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        setFrameSize(_context->getDrawableSize());
        break;
    default:
        break;
    }
}

Vec2 SdlWindowView::toFramePixels(int x, int y) const {
    Size window = _context->getWindowSize();
    Size drawable = _context->getDrawableSize();
    float sx = window.width > 0 ? drawable.width / window.width : 1.0f;
    float sy = window.height > 0 ? drawable.height / window.height : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

} // namespace engine
