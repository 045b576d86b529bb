#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves the node by a delta. Several at once on one node add up: each applies only its own
/// share of the movement to wherever the node is now.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    Vec2 _delta;
    double _appliedX = 0;
    double _appliedY = 0;
};

/// Moves the node from wherever it is to `position`, ending exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), _end(position) {}
    Vec2 _start;
    Vec2 _end;
};

/// Scales the node to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), _endX(sx), _endY(sy) {}
    float _startX = 1, _startY = 1, _endX, _endY;
};

/// Turns the node by `degrees` clockwise.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), _delta(degrees) {}
    float _start = 0;
    float _delta;
};

/// Fades the node's opacity to a value 0–255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), _end(opacity) {}
    std::uint8_t _start = 255;
    std::uint8_t _end;
};

/// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades to full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
