/*
 * Drives the game frame by frame and passes each scene through enter, exit and cleanup. A
 * requested scene only waits in _nextScene until runFrame swaps it in, so a scene is not replaced
 * in the middle of its own update. Drawn and idle frames share runFrame, which keeps actions and
 * timers counting alike in both. An end request is also only a flag, which the next frame turns
 * into purge.
 */
#include "engine/app/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    EngineContext& context = EngineContext::current();
    if (!context._director) {
        context._director.reset(new Director);
    }
    return context._director.get();
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // The cache gets the scheduler by pointer because getInstance() cannot serve yet: the context
    // stores the director only once this constructor returns. The scheduler is declared before the
    // cache, so it is destroyed after it and the pointer holds. The scale is read at call time, so
    // a view set later counts.
    Scheduler* scheduler = _scheduler.get();
    _textureCache = std::make_unique<TextureCache>(
        [scheduler](std::function<void()> task) { scheduler->runOnMainThread(std::move(task)); },
        [](const std::string& path) { return FileUtils::getInstance()->fullPathForFilename(path); },
        [this] { return _view ? _view->getScaleX() : 1.0f; });
}

Director::~Director() = default;

void Director::setOpenGLView(GLView* view) { _view = view; }

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

// The last call before the swap wins, and null withdraws a waiting scene while the running one
// stays.
void Director::replaceScene(Scene* scene) { _nextScene = scene; }

void Director::setNotificationNode(Node* node) {
    // Setting the same node again must not make it exit and enter once more.
    if (_notificationNode == node) {
        return;
    }
    if (_notificationNode) {
        _notificationNode->onExit();
        _notificationNode->cleanup();
    }
    _notificationNode = node;
    if (_notificationNode) {
        _notificationNode->onEnter();
        _notificationNode->onEnterTransitionDidFinish();
    }
}

void Director::startAnimation() {
    _animating = true;
    _nextDeltaTimeZero = true;
}

void Director::mainLoop(float dt) { runFrame(dt, true); }

void Director::passIdleFrame(float dt) { runFrame(dt, false); }

int Director::idleFramesAhead(float dt, int most) const {
    // Stands before the check for stopped frames because runFrame delivers tasks and ends the game
    // even then.
    if (_endRequested || _scheduler->hasMainThreadTasks()) {
        return 0;
    }
    if (!_animating || _paused) {
        return most; // the frames only draw the same again; tasks wake the loop
    }
    // A dt of zero or less is also answered here, which keeps the division below valid.
    if (_nextScene || _nextDeltaTimeZero || _textureCache->getWaitingForUploadCount() > 0 ||
        _actionManager->hasActionsToStep() || dt <= 0) {
        return 0;
    }
    float quiet = _scheduler->secondsUntilNextCall();
    if (_notificationNode) {
        quiet = std::min(quiet, _notificationNode->secondsUpdateStaysQuiet());
    }
    // Whole frames until the soonest call is due (a quotient a hair under a whole number is
    // that number), one short: the frames' times add up with rounding of their own.
    const float frames = std::floor(quiet / dt + 1e-3f) - 1;
    // With 1 s of quiet and a dt of 0.25, frames is 4 - 1 = 3; with 0.1 s it is -1 and becomes 0.
    // Comparing as floats first keeps a huge or infinite quiet time out of the int conversion.
    return frames >= static_cast<float>(most) ? most : std::max(0, static_cast<int>(frames));
}

void Director::runFrame(float dt, bool draw) {
    // Tasks from other threads (a purchase, a sign-in) are delivered even while frames stand
    // still or the game ends, so that none is lost.
    if (_endRequested || !_animating) {
        _scheduler->runMainThreadTasks();
    }
    // Checked after the tasks, so a task that calls end() while frames stand still ends the game
    // in this same call.
    if (_endRequested) {
        purge();
        return;
    }
    if (!_animating) {
        return;
    }
    _deltaTime = _nextDeltaTimeZero ? 0.0f : dt;
    _nextDeltaTimeZero = false;

    // The swap comes before the tasks, so they meet the new scene; a scene that a task requests
    // waits for the next frame.
    swapToNextScene();
    _scheduler->runMainThreadTasks();
    if (!_paused) {
        if (_notificationNode) {
            _notificationNode->update(_deltaTime);
        }
        _actionManager->update(_deltaTime);
        _scheduler->update(_deltaTime);
    }
    if (draw) {
        drawScene();
    }
    ++_totalFrames;
    AutoreleasePool::getInstance().clear();
}

void Director::swapToNextScene() {
    if (!_nextScene) {
        return;
    }
    // Holds the old scene until its exit and cleanup are done, since _runningScene already names
    // the new one.
    RefPtr<Scene> previous = _runningScene;
    _runningScene = _nextScene;
    // Emptied before the scenes' callbacks run, so a replaceScene() made inside one of them
    // survives for the next frame.
    _nextScene.reset();
    if (previous) {
        previous->onExit();
        previous->cleanup();
    }
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
}

void Director::drawScene() {
    if (!_renderer || !_view) {
        return;
    }
    if (_view->hasMargins()) {
        drawWithMargins();
    } else {
        // The visible part of the design area fills the frame (offset under the no-border policy).
        _renderer->beginFrame(_view->getVisibleRect(), _view->getFrameSize());
        drawNodes();
    }
    _renderer->endFrame();
    _textureCache->uploadAhead(*_renderer, kUploadAheadBudget);
}

void Director::drawNodes() {
    if (_runningScene) {
        _runningScene->visit(*_renderer, AffineTransform::IDENTITY);
    }
    if (_notificationNode) {
        _notificationNode->visit(*_renderer, AffineTransform::IDENTITY);
    }
}

void Director::drawWithMargins() {
    const Rect frame = _view->getFrameRectInPoints();
    const Rect visible = _view->getVisibleRect();
    _renderer->beginFrame(frame, _view->getFrameSize());
    // Drawn before the clip begins, or the mask would cut it out of the margins.
    _backdrop.draw(*_renderer, frame, visible);
    // What lies beyond the visible rectangle (panels waiting to slide in, splashes flying
    // off) stays hidden, as it is on a screen of a supported shape.
    Quad mask = Quad::make(visible, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    _renderer->beginClipMask(1.0f, false);
    _renderer->drawQuads(nullptr, &mask, 1);
    _renderer->beginClippedContent();
    drawNodes();
    _renderer->endClip();
}

void Director::purge() {
    // Cleared so that the purge runs once per request.
    _endRequested = false;
    _ended = true;
    _nextScene.reset();
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene.reset();
    }
    setNotificationNode(nullptr);
    _backdrop.setPicture(nullptr);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::getInstance().clear();
}

} // namespace engine
