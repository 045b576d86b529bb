#pragma once

#include <string>

#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/events/Controller.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TemporaryDirectory.h"

namespace engine::testing {

/// Drives the real director headless: a view of a chosen frame size and fit policy, a
/// renderer (the null one unless a test brings its own), frames stepped by hand, input
/// injected in screen pixels (y down), the log captured, the real Resources/ as resource root
/// and a fresh writable directory. One harness per test.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60;

    Harness(const Size& framePixels, const Size& designSize, ResolutionPolicy policy);
    /// A 1080 × 1920 portrait screen at the fixed-width policy.
    Harness();
    /// Ends the director and frees what the frames left behind.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    GLView* view() const { return _view; }
    /// This test's own writable directory, removed with the harness.
    const std::string& writablePath() const { return _writablePath; }
    LogCapture& log() { return _log; }
    /// Draws with `renderer` instead of the null renderer; not owned.
    void useRenderer(Renderer* renderer);

    /// Runs `scene` and steps one frame so that it has entered.
    void runScene(Scene* scene);
    /// Steps one frame of `dt` seconds.
    void step(float dt = kFrame);
    void stepFrames(int frames, float dt = kFrame);
    /// Steps whole 60 fps frames until `seconds` have passed.
    void advance(float seconds);

    void touchBegin(const Vec2& screen, int id = 0);
    void touchMove(const Vec2& screen, int id = 0);
    void touchEnd(const Vec2& screen, int id = 0);
    void touchCancel(const Vec2& screen, int id = 0);
    /// Down and up at one point, without a frame between.
    void tap(const Vec2& screen, int id = 0);
    /// The screen pixel (y down) of a design point.
    Vec2 screenPointOf(const Vec2& designPoint) const;

    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void pressKey(KeyCode key);

    Controller* connectController(int deviceId = 1);
    void controllerButton(Controller* controller, int keyCode, bool pressed);
    void controllerAxis(Controller* controller, int axisCode, float value);

private:
    LogCapture _log;
    TemporaryDirectory _writableFolder;
    std::string _writablePath;
    NullRenderer _nullRenderer;
    GLView* _view = nullptr;
};

} // namespace engine::testing
