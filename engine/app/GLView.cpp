/*
 * Fits a design area into a frame of pixels and turns backend input into engine events. The frame
 * size, aspect bounds and requested design size feed updateDesignResolution, which derives the
 * content rectangle, scale and viewport that the getters and convertToDesign read. Input goes to
 * the observer first, then to the event dispatcher or the application, and deliver sends a stored
 * input through the same handlers. The backend factory and context attributes belong to the
 * process, not to a view, so they can be set before one exists.
 */
#include "engine/app/GLView.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {
GLView::Factory& factory() {
    static GLView::Factory installed;
    return installed;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

const Size kDefaultFrame{1080, 1920};
} // namespace

GLView* GLView::create(const std::string& name) {
    if (factory()) {
        return factory()(name);
    }
    return createWithFrameSize(name, kDefaultFrame);
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& framePixels) {
    auto* view = new GLView(name, framePixels);
    return createAutoreleased(view, [framePixels](GLView* v) {
        // Design and frame are equal here, so one point is one pixel: 1080 / 1080 gives a scale of
        // 1.
        v->setDesignResolutionSize(framePixels.width, framePixels.height, ResolutionPolicy::FIXED_WIDTH);
        return framePixels.width > 0 && framePixels.height > 0;
    });
}

GLView::Factory GLView::setFactory(Factory newFactory) {
    // The old factory is moved out before the slot is overwritten, so the caller can install it
    // again later.
    Factory previous = std::move(factory());
    factory() = std::move(newFactory);
    return previous;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(const Size& framePixels) {
    _frameSize = framePixels;
    updateDesignResolution();
}

void GLView::setSupportedAspectRatios(float narrowest, float widest) {
    ENGINE_ASSERT(narrowest > 0 && widest >= narrowest, "aspect ratios must be positive and ordered");
    // Tested again after the assertion, so that bad bounds leave the old ones in place if
    // execution continues.
    if (narrowest <= 0 || widest < narrowest) {
        return;
    }
    _narrowestAspect = narrowest;
    _widestAspect = widest;
    // Forgets the fixed shape, or updateContentRect would ignore the new bounds. It stays open
    // until setDesignResolutionSize fixes it again.
    _contentAspect = 0;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    ENGINE_ASSERT(width > 0 && height > 0, "design resolution must be positive");
    if (width <= 0 || height <= 0) {
        return;
    }
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    // Cleared first so that the content is measured from the frame and the bounds; the shape that
    // results is then fixed below for later frame sizes.
    _contentAspect = 0;
    updateDesignResolution();
    // Guards the division when no content has been laid out yet; the shape then stays open.
    if (_content.size.height > 0) {
        _contentAspect = _content.size.width / _content.size.height;
    }
}

// Needs a frame with positive sides, which updateDesignResolution checks. With bounds 0.5 to 0.6,
// a 1000 × 1000 frame has aspect 1, clamped to 0.6: the content is 600 × 1000 at x = 200. A 900 ×
// 2000 frame has 0.45, raised to 0.5: the content is 900 × 1800 at y = 100.
void GLView::updateContentRect() {
    float aspect = _frameSize.width / _frameSize.height;
    if (_contentAspect > 0) {
        aspect = _contentAspect;
    } else if (_widestAspect > 0) {
        aspect = std::clamp(aspect, _narrowestAspect, _widestAspect);
    }
    Size size = _frameSize;
    if (aspect < _frameSize.width / _frameSize.height) {
        size.width = _frameSize.height * aspect;
    } else {
        size.height = _frameSize.width / aspect;
    }
    _content =
        Rect((_frameSize.width - size.width) / 2, (_frameSize.height - size.height) / 2, size.width, size.height);
}

void GLView::updateDesignResolution() {
    // While a size is unset or the frame has no area, the previous results stand and no division
    // below meets zero. Testing the requested width is enough, as setDesignResolutionSize stores
    // only positive pairs.
    if (_requestedDesignSize.width <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) {
        return;
    }
    updateContentRect();
    const Size& content = _content.size;
    float sx = content.width / _requestedDesignSize.width;
    float sy = content.height / _requestedDesignSize.height;
    _designSize = _requestedDesignSize;
    if (_policy == ResolutionPolicy::FIXED_WIDTH) {
        _scaleX = _scaleY = sx;
        // A 1080 × 1920 design on 540 × 1200 content has scale 0.5, so its height grows to 1200 /
        // 0.5 = 2400 points.
        _designSize.height = content.height / sx;
    } else {
        // The larger scale covers both directions. A 1000 × 1000 design on 500 × 800 content
        // compares 0.5 with 0.8 and takes 0.8, so the viewport is 800 × 800 and 150 pixels are cut
        // off on the left and right.
        _scaleX = _scaleY = std::max(sx, sy);
    }
    float viewportWidth = _designSize.width * _scaleX;
    float viewportHeight = _designSize.height * _scaleY;
    _viewport = Rect(_content.getMidX() - viewportWidth / 2, _content.getMidY() - viewportHeight / 2, viewportWidth,
                     viewportHeight);
}

bool GLView::hasMargins() const {
    // Less than a pixel of margin is rounding, not a shape the layout refused.
    return _frameSize.width - _content.size.width >= 1 || _frameSize.height - _content.size.height >= 1;
}

// The content's lower left corner is the visible origin, so the frame starts one margin before it:
// a 200 pixel margin at scale 0.5 puts it 400 points further left.
Rect GLView::getFrameRectInPoints() const {
    Vec2 origin = getVisibleOrigin();
    return {origin.x - _content.origin.x / _scaleX, origin.y - _content.origin.y / _scaleY, _frameSize.width / _scaleX,
            _frameSize.height / _scaleY};
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return {_content.size.width / _scaleX, _content.size.height / _scaleY};
    }
    // With a fixed width the design height was derived from the content, so the whole design area
    // is visible.
    return _designSize;
}

// The cut-off is equal on opposite sides, so the origin is half the hidden size: 1000 design
// points with 625 visible start at 187.5.
Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertToDesign(const Vec2& screenPixels) const {
    // Touches count y from the top and the viewport from the bottom, so y is flipped before the
    // viewport origin is subtracted. In a frame 2000 high, y = 500 becomes 1500.
    float fromBottom = _frameSize.height - screenPixels.y;
    return {(screenPixels.x - _viewport.origin.x) / _scaleX, (fromBottom - _viewport.origin.y) / _scaleY};
}

void GLView::handleTouchBegin(int id, float x, float y) { handleTouch(Phase::BEGAN, id, x, y); }
void GLView::handleTouchMove(int id, float x, float y) { handleTouch(Phase::MOVED, id, x, y); }
void GLView::handleTouchEnd(int id, float x, float y) { handleTouch(Phase::ENDED, id, x, y); }
void GLView::handleTouchCancel(int id, float x, float y) { handleTouch(Phase::CANCELLED, id, x, y); }

void GLView::handleTouch(Phase phase, int id, float x, float y) {
    // The phases run in the order of the touch kinds.
    const auto kind =
        static_cast<ViewInput::Kind>(static_cast<int>(ViewInput::Kind::TouchBegin) + static_cast<int>(phase));
    // The observer gets the raw pixels, including those of touches dropped below.
    observe({kind, id, Vec2(x, y), KeyCode::KEY_NONE});
    Vec2 location = convertToDesign(Vec2(x, y));
    auto found = _touches.find(id);
    if (phase == Phase::BEGAN) {
        if (found != _touches.end()) {
            return; // the same finger cannot go down twice
        }
        found = _touches.emplace(id, RefPtr<Touch>(Touch::create(id, location))).first;
    } else if (found == _touches.end()) {
        return; // a touch that never began here
    } else {
        found->second->moveTo(location);
    }
    // This reference keeps the touch alive through the dispatch after the map has let go of it.
    // Erasing first means the id is already free while listeners run.
    RefPtr<Touch> touch = found->second;
    if (phase == Phase::ENDED || phase == Phase::CANCELLED) {
        _touches.erase(found);
    }
    // Indexed by Phase, so the entries must stay in the order in which Phase declares them.
    static constexpr EventTouch::EventCode kCodes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                       EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    EventTouch event(kCodes[static_cast<int>(phase)], touch.get());
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

void GLView::handleKey(KeyCode key, bool pressed) {
    observe({pressed ? ViewInput::Kind::KeyDown : ViewInput::Kind::KeyUp, 0, {}, key});
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
}

void GLView::handleBackground() {
    observe({ViewInput::Kind::Background, 0, {}, KeyCode::KEY_NONE});
    // A view can be used without an application; the observer has still heard the input.
    if (Application* application = Application::getInstance()) {
        application->enterBackground();
    }
}

void GLView::handleForeground() {
    observe({ViewInput::Kind::Foreground, 0, {}, KeyCode::KEY_NONE});
    if (Application* application = Application::getInstance()) {
        application->enterForeground();
    }
}

// Goes through the public handlers, so the observer hears a delivered input just as it hears one
// from the backend.
void GLView::deliver(const ViewInput& input) {
    switch (input.kind) {
    case ViewInput::Kind::TouchBegin:
        return handleTouchBegin(input.touchId, input.at.x, input.at.y);
    case ViewInput::Kind::TouchMove:
        return handleTouchMove(input.touchId, input.at.x, input.at.y);
    case ViewInput::Kind::TouchEnd:
        return handleTouchEnd(input.touchId, input.at.x, input.at.y);
    case ViewInput::Kind::TouchCancel:
        return handleTouchCancel(input.touchId, input.at.x, input.at.y);
    case ViewInput::Kind::KeyDown:
    case ViewInput::Kind::KeyUp:
        return handleKey(input.key, input.kind == ViewInput::Kind::KeyDown);
    case ViewInput::Kind::Background:
        return handleBackground();
    case ViewInput::Kind::Foreground:
        return handleForeground();
    }
}

void GLView::observe(const ViewInput& input) const {
    // Calling an empty std::function throws, hence the test.
    if (_inputObserver) {
        _inputObserver(input);
    }
}

} // namespace engine
