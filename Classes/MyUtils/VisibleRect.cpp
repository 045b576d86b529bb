/*
 * Derives the corners, edge midpoints and centre from one cached rectangle, which lazyInit fetches
 * from the director's view. Each accessor calls lazyInit first, so callers need no setup of their
 * own.
 */
#include "MyUtils/VisibleRect.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"

using namespace engine;

Rect VisibleRect::_visibleRect;
bool VisibleRect::_isInit = false;

void VisibleRect::lazyInit() {
    if (_isInit) {
        return;
    }
    // The first answer is final, even Rect::ZERO for a missing view, so the view has to exist
    // before the first accessor call.
    _isInit = true;
    GLView* view = Director::getInstance()->getOpenGLView();
    _visibleRect = view ? view->getVisibleRect() : Rect::ZERO;
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return _visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    return {_visibleRect.getMinX(), _visibleRect.getMidY()};
}

Vec2 VisibleRect::right() {
    lazyInit();
    return {_visibleRect.getMaxX(), _visibleRect.getMidY()};
}

Vec2 VisibleRect::top() {
    lazyInit();
    // For a rectangle at (0, 20) sized 320 by 440 this gives (160, 460).
    return {_visibleRect.getMidX(), _visibleRect.getMaxY()};
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return {_visibleRect.getMidX(), _visibleRect.getMinY()};
}

Vec2 VisibleRect::center() {
    lazyInit();
    return {_visibleRect.getMidX(), _visibleRect.getMidY()};
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {_visibleRect.getMinX(), _visibleRect.getMaxY()};
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {_visibleRect.getMaxX(), _visibleRect.getMaxY()};
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return _visibleRect.origin;
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {_visibleRect.getMaxX(), _visibleRect.getMinY()};
}
