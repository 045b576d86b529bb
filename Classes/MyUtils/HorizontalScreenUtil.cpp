/*
 * Computes the corners of a centred column whose width follows the landscape scale while its
 * height is that of the visible area, and scales points about an anchor before expressing them in
 * a node's space.
 */
#include "MyUtils/HorizontalScreenUtil.h"

#include "MyUtils/VisibleRect.h"
#include "engine/scene/Node.h"
#include "platform/Helper.h"

using namespace engine;

namespace {
// Half the width of the portrait design.
constexpr float kPortraitHalfWidth = 540;
} // namespace

// At a scale of 0.5 this is 270, so around a centre x of 960 the column runs from 690 to 1230.
float HorizontalScreenUtil::columnHalfWidth() { return Helper::getHorizontallyScale() * kPortraitHalfWidth; }

Vec2 HorizontalScreenUtil::getHorizontalLeftBottom() {
    return {VisibleRect::center().x - columnHalfWidth(), VisibleRect::bottom().y};
}

Vec2 HorizontalScreenUtil::getHorizontalLeftTop() {
    return {VisibleRect::center().x - columnHalfWidth(), VisibleRect::top().y};
}

Vec2 HorizontalScreenUtil::getHorizontalRightBottom() {
    return {VisibleRect::center().x + columnHalfWidth(), VisibleRect::bottom().y};
}

Vec2 HorizontalScreenUtil::getHorizontalRightTop() {
    return {VisibleRect::center().x + columnHalfWidth(), VisibleRect::top().y};
}

float HorizontalScreenUtil::converToHorizontalScalePositionX(Vec2 pos, Vec2 anchor, Node* node, float factor) {
    float s = Helper::getHorizontallyScale();
    // With s 0.5, factor 1, anchor x 100 and pos x 300 the result is 200 in world space.
    Vec2 world(anchor.x + s * (pos.x - anchor.x) * factor, anchor.y);
    return node->convertToNodeSpace(world).x;
}

float HorizontalScreenUtil::converToHorizontalScalePositionY(Vec2 pos, Vec2 anchor, Node* node, float factor) {
    float s = Helper::getHorizontallyScale();
    Vec2 world(anchor.x, anchor.y + s * (pos.y - anchor.y) * factor);
    return node->convertToNodeSpace(world).y;
}
