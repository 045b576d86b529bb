#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/Geometry.h"

namespace host {

/// The game in its SDL window, as the desktop program and the Android entry both run it: the
/// application delegate a host made, launched in the window, and its frames until the end.
/// Start-up and shut-down are each one call, so that what a run owns can be made and let go
/// of around them. Main thread only.
class WindowedGame {
public:
    struct Window {
        std::string title;
        engine::Size size; ///< SDL window units; on Android the screen's whole size
        bool fullscreen = false;
        bool keyboardAsRemote = false;
    };

    /// What a host adds to the frames; every part may stay empty.
    struct FrameHooks {
        /// After the frame's events, before it runs (replayed inputs, reminders).
        std::function<void(int frame)> beforeFrame;
        /// The frame's step in seconds; by default the time the last frame was shown for.
        std::function<float()> step;
        /// After the frame is drawn, before it is shown; false ends the loop after this frame.
        std::function<bool(int frame)> afterFrame;
        /// After the frame is shown.
        std::function<void()> afterSwap;
        /// How many frames after `frame` may pass asleep, without running (a replayed input
        /// or the last frame comes then); as many as the game allows when empty.
        std::function<int(int frame)> idleFramesAllowed;
        /// The frames up to `frame` passed asleep: nothing changed, nothing was drawn.
        std::function<void(int frame)> afterIdle;
    };

    /// Opens the window, lets `prepare` fit the view to the host (before the launch sees
    /// it), gives the game music and effects, and launches `application`. Null, with the
    /// reason on stderr, when no window opens or the game does not start.
    static std::unique_ptr<WindowedGame> start(engine::Application& application, const Window& window,
                                               const std::function<void(engine::SdlWindowView&)>& prepare = {});
    /// Ends the game and lets go of its window, renderer and audio device.
    ~WindowedGame();

    /// Runs frames until the window is closed, the system ends the program, the game ends or
    /// a hook says so. While the system keeps the program in the background no frame runs:
    /// the loop waits for the events that bring it back. While the next frames would change
    /// nothing (Director::idleFramesAhead) and the window keeps its picture, the loop sleeps
    /// until an event, a task from another thread or the next timer, and passes those frames
    /// without drawing. Returns the number of the last frame, run or passed.
    int run(const FrameHooks& hooks = {});

    engine::SdlWindowView& view() { return *_view; }

    /// How long the loop waits for an event while in the background before looking again.
    static constexpr int kSuspendedWaitMilliseconds = 250;
    /// The most frames one idle sleep passes: the loop looks at the window and the wall clock
    /// (a system sleep, SdlWindowView::kSleepGapSeconds) at least once a second.
    static constexpr int kMostIdleFrames = 60;

private:
    /// Sleeps through the frames after `frame` that would change nothing; the frames passed.
    int sleepWhileIdle(const FrameHooks& hooks, int frame);

    WindowedGame(engine::Application& application, engine::SdlWindowView& view)
        : _application(application), _view(&view) {}

    engine::Application& _application;
    engine::SdlWindowView* _view;
};

/// Ends the running game and lets go of the director's view and renderer, and of the audio
/// device, before their owners destroy them.
void shutDownGame();

} // namespace host
