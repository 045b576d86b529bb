#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something that changes a node over time. The action manager starts it on its target,
/// steps it every frame and stops it when done. Main thread only.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to `target` and resets its clock; called again when it restarts.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is removed; it no longer touches its target.
    virtual void stop();
    /// Advances the action by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies the state at progress `t` in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

/// An action with a length in seconds: interval actions, and instants of length 0.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    explicit FiniteTimeAction(float duration) : _duration(duration) {}
    float _duration;
};

/// Runs `update(t)` with t rising from 0 to 1 over its duration, ending exactly on t = 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _elapsed >= _duration; }
    float getElapsed() const { return _elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    float _elapsed = 0;
};

/// An action that completes on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    bool _done = false;
};

} // namespace engine
