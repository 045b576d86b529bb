/*
 * Drives the director by hand for tests. The constructor sets up the file paths, a view and a
 * renderer, which useRenderer can replace. Time moves only through step, which runs one main loop
 * with the given duration. Touches enter through the view, keys through the event dispatcher and
 * controller input through the controller. The engine's singletons are shared, so the destructor
 * takes the view, renderer and controllers away again.
 */
#include "engine/testing/Harness.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"

namespace engine::testing {

Harness::Harness(const Size& framePixels, const Size& designSize, ResolutionPolicy policy)
    : _writablePath(_writableFolder.path().string() + "/") {
    FileUtils::getInstance()->setResourceRoot(TUVIK_RESOURCES_DIR);
    FileUtils::getInstance()->setWritablePath(_writablePath);
    Director* director = Director::getInstance();
    _view = GLView::createWithFrameSize("harness", framePixels);
    _view->setDesignResolutionSize(designSize.width, designSize.height, policy);
    director->setOpenGLView(_view);
    director->setRenderer(&_nullRenderer);
    director->startAnimation();
}

Harness::Harness() : Harness(Size(1080, 1920), Size(1080, 1920), ResolutionPolicy::FIXED_WIDTH) {}

Harness::~Harness() {
    Director* director = Director::getInstance();
    director->end();
    // One more loop runs after end while the view and renderer are still set; they are taken away
    // only afterwards.
    director->mainLoop(0);
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    Controller::removeAllControllers();
    // Cleared last, so that objects autoreleased during the steps above are released too.
    AutoreleasePool::getInstance().clear();
}

void Harness::useRenderer(Renderer* renderer) { Director::getInstance()->setRenderer(renderer); }

void Harness::runScene(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    // Runs one frame at once with no time passing.
    step(0);
}

void Harness::step(float dt) { Director::getInstance()->mainLoop(dt); }

void Harness::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        step(dt);
    }
}

// Rounds to the nearest whole frame: a quotient of 59.9999 gives 60 frames where truncation would
// give 59. Less than half a frame runs none.
void Harness::advance(float seconds) { stepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

void Harness::touchBegin(const Vec2& screen, int id) { _view->handleTouchBegin(id, screen.x, screen.y); }
void Harness::touchMove(const Vec2& screen, int id) { _view->handleTouchMove(id, screen.x, screen.y); }
void Harness::touchEnd(const Vec2& screen, int id) { _view->handleTouchEnd(id, screen.x, screen.y); }
void Harness::touchCancel(const Vec2& screen, int id) { _view->handleTouchCancel(id, screen.x, screen.y); }

// No frame runs between the two, so the touch begins and ends within the same step.
void Harness::tap(const Vec2& screen, int id) {
    touchBegin(screen, id);
    touchEnd(screen, id);
}

Vec2 Harness::screenPointOf(const Vec2& designPoint) const {
    Rect viewport = _view->getViewportRect();
    // Design y grows upwards and screen y downwards. With a viewport starting at 100, scale 2 and
    // frame height 1920, design y 50 is 200 from the bottom and 1720 on screen.
    float fromBottom = viewport.origin.y + designPoint.y * _view->getScaleY();
    return {viewport.origin.x + designPoint.x * _view->getScaleX(), _view->getFrameSize().height - fromBottom};
}

void Harness::keyDown(KeyCode key) {
    EventKeyboard event(key, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

void Harness::keyUp(KeyCode key) {
    EventKeyboard event(key, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

// Press and release are dispatched back to back, so code that polls once per frame does not see
// the key held.
void Harness::pressKey(KeyCode key) {
    keyDown(key);
    keyUp(key);
}

Controller* Harness::connectController(int deviceId) { return Controller::connect(deviceId, "harness controller"); }

void Harness::controllerButton(Controller* controller, int keyCode, bool pressed) {
    // The value follows the state: 1 when pressed, 0 when released.
    controller->reportButton(keyCode, pressed, pressed ? 1.0f : 0.0f, false);
}

void Harness::controllerAxis(Controller* controller, int axisCode, float value) {
    controller->reportAxis(axisCode, value, true);
}

} // namespace engine::testing
