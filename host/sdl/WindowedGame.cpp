/*
 * Carries a game in an SDL window from launch to shutdown. Starting hands the view and its
 * renderer to the shared director before the application launches; the loop then polls events,
 * runs a frame, shows it and may sleep through idle ones. One frame counter covers frames run and
 * frames slept through, and the hooks receive its numbers. The destructor takes the director's
 * view and renderer away again.
 */
#include "host/sdl/WindowedGame.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#if TUVIK_AUDIO
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#endif

namespace host {

using namespace engine;

void shutDownGame() {
    Director* director = Director::getInstance();
    director->end();
    // One more pass of the main loop follows the end request while the director still has its
    // renderer and view; they are taken away only afterwards.
    director->mainLoop(0);
    AudioEngine::getInstance()->setBackend(nullptr); // closes the audio device
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
}

std::unique_ptr<WindowedGame> WindowedGame::start(Application& application, const Window& window,
                                                  const std::function<void(SdlWindowView&)>& prepare) {
    application.initGLContextAttrs();    // the window's context is made before the launch
    application.applicationWillLaunch(); // its first pictures decode while the window opens
    SdlWindowView* view = SdlWindowView::create(window.title, window.size, window.fullscreen);
    if (!view) {
        std::fprintf(stderr, "tuvik-bubble: no window can be opened here; --headless runs without one\n");
        return nullptr;
    }
    view->setKeyboardAsRemote(window.keyboardAsRemote);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setRenderer(&view->getRenderer());
    if (prepare) {
        prepare(*view);
    }
#if TUVIK_AUDIO
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
#endif // a build without audio plays silent
    std::unique_ptr<WindowedGame> game(new WindowedGame(application, *view));
    if (!application.launch()) {
        std::fprintf(stderr, "tuvik-bubble: the game did not start\n");
        return nullptr; // the game's destructor shuts it down
    }
    return game;
}

WindowedGame::~WindowedGame() { shutDownGame(); }

int WindowedGame::run(const FrameHooks& hooks) {
    Director* director = Director::getInstance();
    // The wake-up call belongs to this view, so it is cleared again before returning: the
    // scheduler must not keep it once the view is gone.
    director->getScheduler()->setWakeUp(_view->wakeUpCall());
    int frame = 0;
    while (!_view->windowShouldClose() && !director->hasEnded()) {
        if (_view->isSuspended()) {
            _view->waitForEvents(kSuspendedWaitMilliseconds);
            continue;
        }
        _view->pollEvents();
        // Polling can itself suspend or close the window. Going back before the counter rises
        // leaves no gap in the frame numbers.
        if (_view->isSuspended() || _view->windowShouldClose()) {
            continue; // no surface to draw on any more
        }
        ++frame;
        if (hooks.beforeFrame) {
            hooks.beforeFrame(frame);
        }
        _application.frame(hooks.step ? hooks.step() : static_cast<float>(_view->getLastFrameSeconds()));
        // A false answer is only remembered here, so the last frame is still shown and reported to
        // afterSwap before the loop breaks.
        bool goOn = !hooks.afterFrame || hooks.afterFrame(frame);
        _view->swapBuffers();
        if (hooks.afterSwap) {
            hooks.afterSwap();
        }
        if (!goOn) {
            break;
        }
        // If 5 frames pass asleep after frame 10, the counter becomes 15 and the next frame runs
        // as 16.
        frame += sleepWhileIdle(hooks, frame);
        _view->waitForNextFrame();
    }
    director->getScheduler()->setWakeUp({});
    return frame;
}

int WindowedGame::sleepWhileIdle(const FrameHooks& hooks, int frame) {
    if (!_view->keepsItsPicture()) {
        return 0;
    }
    Director* director = Director::getInstance();
    // With a replayed input due at frame 181, the desktop hook allows 20 after frame 160: if all
    // pass, 181 is the next to run. After frame 100 it allows 80, which is cut to 60.
    const int allowed =
        hooks.idleFramesAllowed ? std::min(kMostIdleFrames, hooks.idleFramesAllowed(frame)) : kMostIdleFrames;
    const float step = hooks.step ? hooks.step() : static_cast<float>(director->getAnimationInterval());
    const int idle = director->idleFramesAhead(step, allowed);
    const int passed = idle > 0 ? _view->sleepThroughFrames(idle) : 0;
    // Only the frames really slept through are passed on, one by one, with the same step the idle
    // count was based on.
    for (int i = 0; i < passed; ++i) {
        director->passIdleFrame(step);
    }
    if (passed > 0 && hooks.afterIdle) {
        hooks.afterIdle(frame + passed);
    }
    return passed;
}

} // namespace host
