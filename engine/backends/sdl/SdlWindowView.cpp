#include "engine/backends/sdl/SdlWindowView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/backends/sdl/SdlInputMap.h"
#include "engine/backends/sdl/WindowManagerCheck.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int MOUSE_TOUCH_ID = 0;

constexpr Uint32 WINDOW_FLAGS = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// Without a display SDL quietly opens its offscreen or dummy driver: a window nobody sees.
bool showsNothing(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    // Falling back to "dummy" with no hint set counts as showing nothing; asking for "dummy" and
    // getting it does not.
    return invisible && (asked == nullptr || SDL_strcmp(asked, driver) != 0);
}

} // namespace

SdlWindowView* SdlWindowView::create(const std::string& title, const Size& windowSize, bool fullscreen) {
    auto context = GLWindowContext::create(title, static_cast<int>(windowSize.width),
                                           static_cast<int>(windowSize.height), WINDOW_FLAGS);
    if (!context) {
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && showsNothing(driver)) {
        logMessage(LogLevel::Error, LogCategory::Render, "no display to open a window on (SDL fell back to '%s')",
                   driver);
        return nullptr;
    }
    auto renderer = std::make_unique<GLRenderer>();
    if (!renderer->isReady()) {
        logMessage(LogLevel::Error, LogCategory::Render, "the window's renderer could not start");
        return nullptr;
    }
    const bool swapKeepsFrame = context->swapKeepsBackBuffer();
    renderer->setFrameKept(swapKeepsFrame);
    renderer->setWholeRedrawsSplit(swapKeepsFrame);
    auto* view = new SdlWindowView(title, context->getDrawableSize());
    view->_swapKeepsFrame = swapKeepsFrame;
    view->_context = std::move(context);
    view->_renderer = std::move(renderer);
    if (!view->_context->setVsync(true)) {
        logMessage(LogLevel::Info, LogCategory::Render, "no vsync: frames are paced by the clock alone");
    }
    if (const Uint32 wakeUp = SDL_RegisterEvents(1); wakeUp != static_cast<Uint32>(-1)) {
        view->_wakeUpEvent = wakeUp;
    }
    view->_gamepads = std::make_unique<SdlGamepads>();
    view->setFullscreen(fullscreen);
    view->fitFrameToDrawable();
    view->autorelease();
    return view;
}

SdlWindowView::~SdlWindowView() = default;

void SdlWindowView::swapBuffers() {
    // A kept frame that redrew nothing is what the window shows already: showing it again
    // would only cost the copy to the window and the display server's round trip.
    // Nor is a frame shown before the next one has drawn what it left: half a new screen.
    if ((_renderer->getLastFrameRedrawnPixels() > 0 || _exposed) && !_renderer->owesDrawing()) {
        _context->swapBuffers();
        ++_framesShown;
        _exposed = false;
    }
    if (_wholeFramesLeft > 0 && --_wholeFramesLeft == 0) {
        _renderer->setFrameKept(_swapKeepsFrame);
    }
}

void SdlWindowView::waitForNextFrame() {
    _lastFrameSeconds = _pacer.waitForNextFrame(Director::getInstance()->getAnimationInterval());
}

int SdlWindowView::sleepThroughFrames(int frames) {
    return _pacer.sleepThroughFrames(frames, Director::getInstance()->getAnimationInterval(), [](double seconds) {
        const int milliseconds = std::max(1, static_cast<int>(std::ceil(seconds * 1000)));
        return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
    });
}

std::function<void()> SdlWindowView::wakeUpCall() const {
    if (_wakeUpEvent == 0) {
        return {};
    }
    return [type = _wakeUpEvent] {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    };
}

void SdlWindowView::pollEvents() {
    SDL_Event event;
    if (!_playerInputEnabled) {
        while (SDL_PollEvent(&event)) {
            _closeRequested = _closeRequested || event.type == SDL_QUIT;
            if (event.type == SDL_RENDER_DEVICE_RESET) {
                handleContextReset();
            }
        }
        return;
    }
    noticeSystemSleep();
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    fitFrameToDrawable();
}

void SdlWindowView::fitFrameToDrawable() {
    // Some changes of size come without a size event (leaving full screen under some window
    // managers): the drawable's size is the truth.
    if (Size drawable = _context->getDrawableSize(); drawable != getFrameSize()) {
        setFrameSize(drawable);
        // The driver may take a few frames to give its buffers the new size; a frame kept
        // from one of those would stay on screen while nothing changes.
        _wholeFramesLeft = kWholeFramesAfterResize;
        _renderer->setFrameKept(false);
    }
}

void SdlWindowView::waitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds); // leaves the event in the queue
    pollEvents();
}

void SdlWindowView::setPlayerInputEnabled(bool enabled) {
    _playerInputEnabled = enabled;
    _mouseDown = false;
    _fingers.clear();
    SDL_SetWindowResizable(_context->getWindow(), enabled ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowView::noticeSystemSleep() {
    const std::int64_t now = Clock::nowEpochSeconds();
    const std::int64_t lastPoll = _lastPollWallSeconds;
    _lastPollWallSeconds = now;
    Application* application = Application::getInstance();
    // Asleep while minimised is still away: the restore brings the game back.
    if (lastPoll == 0 || now - lastPoll <= kSleepGapSeconds || _away || application == nullptr) {
        return;
    }
    logMessage(LogLevel::Info, LogCategory::Engine, "the system slept: the game was away");
    {
        // It left when the last frame was shown.
        Clock::Pin asleep(lastPoll);
        application->enterBackground();
    }
    application->enterForeground();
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
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_WINDOWEVENT:
        handleWindow(event.window);
        break;
    case SDL_RENDER_DEVICE_RESET:
        handleContextReset();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_APP_LOWMEMORY:
    case SDL_APP_TERMINATING:
        handleApplication(event.type);
        break;
    default:
        _gamepads->handleEvent(event);
        break;
    }
}

void SdlWindowView::handleMouse(const SDL_Event& event) {
    // SDL also reports each finger as the mouse; the finger itself is the touch.
    if (event.type == SDL_MOUSEMOTION) {
        if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            _mouseAt = toFramePixels(event.motion.x, event.motion.y);
            handleTouchMove(MOUSE_TOUCH_ID, _mouseAt.x, _mouseAt.y);
        }
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    Vec2 at = toFramePixels(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN && !_mouseDown && freeTouchId() == MOUSE_TOUCH_ID) {
        _mouseDown = true;
        _mouseAt = at;
        handleTouchBegin(MOUSE_TOUCH_ID, at.x, at.y);
    } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
        _mouseDown = false;
        handleTouchEnd(MOUSE_TOUCH_ID, at.x, at.y);
    }
}

void SdlWindowView::handleFinger(const SDL_TouchFingerEvent& finger) {
    // A mouse SDL reports as a finger too is already the mouse's touch.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    // Fingers come in window fractions; the drawable is the frame.
    Size drawable = _context->getDrawableSize();
    Vec2 at(finger.x * drawable.width, finger.y * drawable.height);
    auto held = _fingers.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (held == _fingers.end()) {
            int id = freeTouchId();
            _fingers.emplace(finger.fingerId, HeldFinger{id, at});
            handleTouchBegin(id, at.x, at.y);
        }
        return;
    }
    if (held == _fingers.end()) {
        return; // went down before the game listened, or was cancelled
    }
    const int id = held->second.touchId;
    held->second.at = at;
    if (finger.type == SDL_FINGERMOTION) {
        handleTouchMove(id, at.x, at.y);
        return;
    }
    _fingers.erase(held);
    handleTouchEnd(id, at.x, at.y);
}

int SdlWindowView::freeTouchId() const {
    for (int id = 0;; ++id) {
        bool taken = (_mouseDown && id == MOUSE_TOUCH_ID) ||
                     std::any_of(_fingers.begin(), _fingers.end(),
                                 [id](const auto& finger) { return finger.second.touchId == id; });
        if (!taken) {
            return id;
        }
    }
}

void SdlWindowView::cancelHeldTouches() {
    if (_mouseDown) {
        _mouseDown = false;
        handleTouchCancel(MOUSE_TOUCH_ID, _mouseAt.x, _mouseAt.y);
    }
    std::map<SDL_FingerID, HeldFinger> fingers;
    fingers.swap(_fingers);
    for (const auto& [fingerId, finger] : fingers) {
        handleTouchCancel(finger.touchId, finger.at.x, finger.at.y);
    }
}

void SdlWindowView::leave() {
    cancelHeldTouches();
    if (!_away) {
        _away = true;
        handleBackground();
    }
}

void SdlWindowView::comeBack() {
    if (_away) {
        _away = false;
        handleForeground();
    }
}

// Android's activity pausing, resuming and ending, as SDL reports them.
void SdlWindowView::handleApplication(Uint32 type) {
    switch (type) {
    case SDL_APP_WILLENTERBACKGROUND:
        leave();
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        _suspended = true;
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        _suspended = false;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        comeBack();
        break;
    case SDL_APP_LOWMEMORY:
        if (Application* application = Application::getInstance()) {
            application->receiveMemoryWarning();
        }
        break;
    case SDL_APP_TERMINATING:
        // The system ends the program now: the game's background step saves what it saves.
        leave();
        _closeRequested = true;
        break;
    default:
        break;
    }
}

void SdlWindowView::setIcon(const Image& picture) {
    if (picture.isEmpty()) {
        return;
    }
    // SDL wants straight alpha; our pictures keep theirs premultiplied.
    std::vector<std::uint8_t> pixels = picture.getData();
    if (picture.hasPremultipliedAlpha()) {
        for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
            // Fully transparent pixels are left alone: there is no colour to recover, and dividing
            // by 0 must not happen.
            if (std::uint8_t alpha = pixels[at + 3]; alpha != 0) {
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    // A stored 64 at alpha 128 becomes 64 * 255 / 128 = 127. A colour above its
                    // alpha would exceed a byte (130 gives 258, which would wrap to 2), hence the
                    // cap.
                    pixels[at + channel] = static_cast<std::uint8_t>(std::min(255, pixels[at + channel] * 255 / alpha));
                }
            }
        }
    }
    // The surface points into `pixels` without copying them, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.getWidth(), picture.getHeight(),
                                                              32, picture.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "no window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(_context->getWindow(), surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

bool SdlWindowView::isFullscreen() const {
    return _coversScreen || (SDL_GetWindowFlags(_context->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindowView::toggleFullscreen() { setFullscreen(!isFullscreen()); }

void SdlWindowView::setFullscreen(bool on) {
    if (on == isFullscreen()) {
        return;
    }
    // The size-changed event that follows fits the game to the new frame.
    if (!windowManagerRuns(_context->getWindow())) {
        coverScreen(on);
    } else if (SDL_SetWindowFullscreen(_context->getWindow(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "cannot switch full screen: %s", SDL_GetError());
    }
}

void SdlWindowView::coverScreen(bool on) {
    // With nobody to honour SDL's request, the window itself is moved over the whole screen
    // and back to where it was.
    SDL_Window* window = _context->getWindow();
    if (!on) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, _windowedBounds.w, _windowedBounds.h);
        SDL_SetWindowPosition(window, _windowedBounds.x, _windowedBounds.y);
        _coversScreen = false;
        return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) {
        logMessage(LogLevel::Warning, LogCategory::Engine, "cannot switch full screen: %s", SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(window, &_windowedBounds.x, &_windowedBounds.y);
    SDL_GetWindowSize(window, &_windowedBounds.w, &_windowedBounds.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_RaiseWindow(window);
    _coversScreen = true;
}

bool SdlWindowView::handleWindowKey(const SDL_KeyboardEvent& key) {
    bool altEnter = (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (key.keysym.sym != SDLK_F11 && !altEnter) {
        return false;
    }
    // Repeats are swallowed without acting; otherwise holding F11 would flip the window back and
    // forth.
    if (key.type == SDL_KEYDOWN && key.repeat == 0) {
        toggleFullscreen();
    }
    return true; // neither press nor release reaches the game
}

void SdlWindowView::handleKey(const SDL_KeyboardEvent& key) {
    if (handleWindowKey(key)) {
        return;
    }
    KeyCode code = keyCodeForSdlKey(key.keysym.sym, _keyboardAsRemote);
    // Without repeats, holding a key is one press and one release for the game.
    if (code == KeyCode::KEY_NONE || key.repeat != 0) {
        return;
    }
    // The base class must be named: this class's own handleKey hides it.
    GLView::handleKey(code, key.type == SDL_KEYDOWN);
}

void SdlWindowView::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        leave();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        comeBack();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitFrameToDrawable();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        _exposed = true; // the display may have lost what the window showed
        break;
    default:
        break;
    }
}

// The context before is gone with everything in it; SDL's new one is current.
void SdlWindowView::handleContextReset() {
    logMessage(LogLevel::Info, LogCategory::Render, "the GL context was lost: building the pictures again");
    _renderer->contextLost();
    _context->adoptCurrentContext();
    if (!_renderer->contextRestored()) {
        logMessage(LogLevel::Error, LogCategory::Render, "the renderer cannot start in the new GL context");
    }
    _context->setVsync(true);
}

Vec2 SdlWindowView::toFramePixels(int x, int y) const {
    Size window = _context->getWindowSize();
    Size drawable = _context->getDrawableSize();
    // A window 800 units wide with a 1600-pixel drawable scales x by 2, so 100 becomes 200. A zero
    // size falls back to 1 instead of dividing by it.
    float sx = window.width > 0 ? drawable.width / window.width : 1.0f;
    float sy = window.height > 0 ? drawable.height / window.height : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

} // namespace engine
