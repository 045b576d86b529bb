/*
 * Answers each anchor query from one rectangle cached in the current engine context's state. Every
 * query calls lazyInit first, which asks the view once per context, so a later change of the
 * view's size does not reach the answers.
 */
#include "MyUtils/VisibleRect.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"

using namespace engine;

VisibleRect::RunState& VisibleRect::run() { return engine::EngineContext::current().state<RunState>(); }

void VisibleRect::lazyInit() {
    if (run()._isInit) {
        return;
    }
    // Set even when there is no view yet, and Rect::ZERO then stays the answer; the first query
    // has to come after the view exists.
    run()._isInit = true;
    GLView* view = Director::getInstance()->getOpenGLView();
    run()._visibleRect = view ? view->getVisibleRect() : Rect::ZERO;
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return run()._visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    return {run()._visibleRect.getMinX(), run()._visibleRect.getMidY()};
}

Vec2 VisibleRect::right() {
    lazyInit();
    return {run()._visibleRect.getMaxX(), run()._visibleRect.getMidY()};
}

Vec2 VisibleRect::top() {
    lazyInit();
    // The top edge is the larger y: a rectangle at (0, 100) of 640 x 960 gives top (320, 1060) and
    // bottom (320, 100).
    return {run()._visibleRect.getMidX(), run()._visibleRect.getMaxY()};
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return {run()._visibleRect.getMidX(), run()._visibleRect.getMinY()};
}

Vec2 VisibleRect::center() {
    lazyInit();
    return {run()._visibleRect.getMidX(), run()._visibleRect.getMidY()};
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {run()._visibleRect.getMinX(), run()._visibleRect.getMaxY()};
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {run()._visibleRect.getMaxX(), run()._visibleRect.getMaxY()};
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return run()._visibleRect.origin;
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {run()._visibleRect.getMaxX(), run()._visibleRect.getMinY()};
}
