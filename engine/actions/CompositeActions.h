#pragma once

#include <initializer_list>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

#include <vector>

namespace engine {

/// Runs actions one after another; each ends exactly (t = 1) before the next begins.
class Sequence : public ActionInterval {
public:
    /// Null entries are skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(float duration) : ActionInterval(duration) {}
    /// Starts the current part if needed and drives it to the time `now`; true when it finished.
    bool driveCurrent(float now);

    Vector<FiniteTimeAction*> _actions;
    std::size_t _current = 0;
    float _currentStart = 0;
    bool _currentStarted = false;
    // Counts starts, so that a part that restarts the sequence ends the run it was part of.
    unsigned _runs = 0;
};

/// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(float duration) : ActionInterval(duration) {}
    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times;
    unsigned _completed = 0;
    unsigned _runs = 0; // as in Sequence
};

/// Runs an interval action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action) : _inner(action) {}
    RefPtr<ActionInterval> _inner;
};

} // namespace engine
