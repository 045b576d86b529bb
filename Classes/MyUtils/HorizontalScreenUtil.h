#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// The centred portrait column of a landscape screen, and placing points in it at the
/// landscape scale.
class HorizontalScreenUtil {
public:
    /// Corners of the column, in screen coordinates.
    static engine::Vec2 getHorizontalLeftBottom();
    static engine::Vec2 getHorizontalLeftTop();
    static engine::Vec2 getHorizontalRightBottom();
    static engine::Vec2 getHorizontalRightTop();

    /// Places `pos` relative to `anchor` at the landscape scale (times `factor`) and returns
    /// the x of that point in `node`'s space.
    static float converToHorizontalScalePositionX(engine::Vec2 pos, engine::Vec2 anchor, engine::Node* node,
                                                  float factor);
    /// As above, for the y.
    static float converToHorizontalScalePositionY(engine::Vec2 pos, engine::Vec2 anchor, engine::Node* node,
                                                  float factor);

private:
    static float columnHalfWidth();
};
