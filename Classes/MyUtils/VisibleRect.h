#pragma once

#include "engine/app/EngineContext.h"
#include "engine/base/Geometry.h"

/// Anchor points of the visible screen rectangle, in design points. The rectangle is read
/// from the view on first use and kept for the life of the process.
class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

private:
    static void lazyInit();
    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        engine::Rect _visibleRect;
        bool _isInit = false;
    };
    static RunState& run();
};
