/*
 * Actions that change one property of a node over time. startWithTarget must run before the first
 * update, because it records what update(t) works from: the node's current value, or for MoveBy a
 * zeroed count of movement already applied. update then turns the fraction t into a new value.
 * MoveBy adds the difference since its last call, while the other actions that touch the node
 * write an absolute value worked out from their start.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Exact at t = 1; an easing may carry t past 1 before it settles.
float lerp(float from, float to, float t) { return t == 1 ? to : from + (to - from) * t; }
} // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _appliedX = 0;
    _appliedY = 0;
}

// With a delta of 100, t = 0.25 moves the node by 25 and t = 0.75 by a further 50. If an easing
// passes 1.25, 125 has been applied, and the final t = 1 moves the node back by 25.
void MoveBy::update(float t) {
    if (!_target) {
        return;
    }
    // The product is taken in double so that rounding does not build up over many small steps.
    double shareX = t == 1 ? _delta.x : static_cast<double>(_delta.x) * t;
    double shareY = t == 1 ? _delta.y : static_cast<double>(_delta.y) * t;
    _target->movePositionBy(shareX - _appliedX, shareY - _appliedY);
    _appliedX = shareX;
    _appliedY = shareY;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), so an action built early still leaves from where the
    // node is when it begins.
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) {
        _target->setPosition(Vec2(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)));
    }
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
    }
}

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) {
        // The end angle is not wrapped: from 350 with a delta of 20 the last value set is 370. Two
        // of these on one node do not add up, since each writes its own absolute angle.
        _target->setRotation(lerp(_start, _start + _delta, t));
    }
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) {
        // An easing may overshoot; opacity stays within its byte.
        _target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(lerp(_start, _end, t)), 0L, 255L)));
    }
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

} // namespace engine
