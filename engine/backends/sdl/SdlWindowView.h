#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/app/GLView.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/GLWindowContext.h"
#include "engine/backends/sdl/SdlGamepads.h"
#include "engine/render/Image.h"

namespace engine {

/// The game's window on the desktop and on Android: an SDL window with its OpenGL ES 2 context
/// and renderer, input turned into the engine's (the mouse as touch 0, each finger as a touch
/// of its own with the smallest id free when it goes down, keys as the platform's key codes,
/// game controllers as Controller codes). Minimise and restore, a system sleep, and SDL's
/// application events (Android's activity pausing and resuming) are the application's
/// background and foreground; losing the focus is neither. Touches held when the game leaves
/// are cancelled. A GL context SDL had to make anew (SDL_RENDER_DEVICE_RESET, on Android's
/// return from the background) has the renderer build what it drew with again. Main thread only.
class SdlWindowView : public GLView {
public:
    /// Opens a window of `windowSize` (SDL window units; fullscreen on the desktop's size when
    /// asked); null, with the reason logged, when no window or renderer can be had, or when
    /// SDL found no display and fell back to a driver nobody sees (unless that one was asked
    /// for in SDL_VIDEODRIVER). Autoreleased.
    static SdlWindowView* create(const std::string& title, const Size& windowSize, bool fullscreen);
    ~SdlWindowView() override;

    /// The renderer drawing into this window; lives as long as the view.
    GLRenderer& getRenderer() { return *_renderer; }

    /// Shows the frame, unless it redrew nothing of the one the window shows (and the window
    /// was not exposed since), or left part of a new screen to the next frame.
    void swapBuffers() override;
    /// Holds the loop to the director's frame interval since the last frame (at once after a
    /// sleep an event ended).
    void waitForNextFrame();
    /// True when the window goes on showing its last frame while no frame is shown: no change
    /// of size settling, no exposure to answer, no frame drawn in part.
    bool keepsItsPicture() const { return _wholeFramesLeft == 0 && !_exposed && !_renderer->owesDrawing(); }
    /// Sleeps through up to `frames` frame intervals after the last frame, until they are over
    /// or an event comes (it stays queued); returns the whole intervals that passed.
    int sleepThroughFrames(int frames);
    /// Wakes a loop asleep in sleepThroughFrames() with an event of its own. Any thread.
    std::function<void()> wakeUpCall() const;
    /// Frames shown in the window so far.
    long getFramesShown() const { return _framesShown; }
    /// Handles every pending SDL event, after a system sleep since the last call has been
    /// reported as a background and a return.
    void pollEvents() override;
    /// A gap of more wall-clock seconds than this between two polls is a sleep: the frames and
    /// the monotonic clock that paces them stand still while the machine sleeps.
    static constexpr std::int64_t kSleepGapSeconds = 5;
    /// True once the user asked to close the window, or the system is ending the program.
    bool windowShouldClose() const override { return _closeRequested; }
    /// True while the system has the program in the background (between SDL's "did enter
    /// background" and "will enter foreground"): there is no surface to draw on, so the frame
    /// loop waits for events instead of running frames.
    bool isSuspended() const { return _suspended; }
    /// Waits up to `milliseconds` for an event and handles it with any others pending.
    void waitForEvents(int milliseconds);
    /// Seconds between the last two shown frames.
    double getLastFrameSeconds() const { return _lastFrameSeconds; }
    /// The picture the desktop shows for the window (title bar, task switcher).
    void setIcon(const Image& picture);
    /// Full screen on the desktop's size, or back to the window; F11 and Alt+Enter do this.
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool isFullscreen() const;
    /// The keyboard stands in for a TV remote: Enter is the centre of its direction pad.
    void setKeyboardAsRemote(bool asRemote) { _keyboardAsRemote = asRemote; }
    /// While off, the window only shows: mouse, keys, pads, minimising and system sleeps do
    /// not reach the game and the window keeps its size (a replay being watched, whose
    /// inputs are in the recorded window's pixels). On by default.
    void setPlayerInputEnabled(bool enabled);

private:
    SdlWindowView(const std::string& title, const Size& framePixels) : GLView(title, framePixels) {}

    void handleEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleApplication(Uint32 type);
    /// The game leaves: held touches are cancelled, then the application hears of it once.
    void leave();
    void comeBack();
    void cancelHeldTouches();
    /// The smallest touch id no held touch (finger or mouse) has.
    int freeTouchId() const;
    void handleKey(const SDL_KeyboardEvent& key);
    /// True when `key` is one of the window's own keys (full screen) and was acted on.
    bool handleWindowKey(const SDL_KeyboardEvent& key);
    void handleWindow(const SDL_WindowEvent& window);
    void handleContextReset();
    void noticeSystemSleep();
    /// Without a window manager full screen is a borderless window over the screen.
    void coverScreen(bool on);
    void fitFrameToDrawable();
    /// A mouse position (window units, y down) in frame pixels (y down).
    Vec2 toFramePixels(int x, int y) const;

    // Members die in reverse order: the renderer before the context it draws with.
    std::unique_ptr<GLWindowContext> _context;
    std::unique_ptr<GLRenderer> _renderer;
    std::unique_ptr<SdlGamepads> _gamepads;
    FramePacer _pacer;
    Uint32 _wakeUpEvent = 0; ///< SDL's number for the event that ends a sleep, 0 if none was had
    double _lastFrameSeconds = 0;
    long _framesShown = 0;
    bool _exposed = false; ///< shown again since the last swap: it needs the frame again
    bool _keyboardAsRemote = false;
    bool _playerInputEnabled = true;
    bool _mouseDown = false;
    Vec2 _mouseAt;
    /// Fingers down now: SDL's finger id, the touch id given to it and where it last was (frame pixels).
    struct HeldFinger {
        int touchId;
        Vec2 at;
    };
    std::map<SDL_FingerID, HeldFinger> _fingers;
    bool _away = false; ///< minimised, asleep or in the system's background
    bool _suspended = false;
    bool _coversScreen = false;
    bool _swapKeepsFrame = false;
    /// Frames after a change of size that are drawn whole.
    static constexpr int kWholeFramesAfterResize = 10;
    int _wholeFramesLeft = 0;
    SDL_Rect _windowedBounds{};
    std::int64_t _lastPollWallSeconds = 0;
    bool _closeRequested = false;
};

} // namespace engine
