/*
 * Combines actions into larger ones. The sequence, the spawn and the counted repeat hand their
 * parts a progress through update(t), so the parent's clock is the only one that counts; the
 * endless repeat steps its inner action instead, because it reads that action's own elapsed time.
 * Starts and stops are passed on to the parts, and progress fields tell which parts still need a
 * stop. A part's update may call back into its parent, so the loops look at _target, and some at
 * _runs, before going on.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector<FiniteTimeAction*> collect(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            parts.pushBack(action);
        }
    }
    return parts;
}
} // namespace

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> parts = collect(actions);
    float duration = 0;
    for (FiniteTimeAction* part : parts) {
        duration += part->getDuration();
    }
    auto* sequence = new Sequence(duration);
    sequence->_actions = std::move(parts);
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_runs;
    _current = 0;
    _currentStart = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the part under way needs a stop: earlier ones got theirs in driveCurrent, later ones
    // never started.
    if (_currentStarted && _current < _actions.size()) {
        _actions.at(_current)->stop();
    }
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // At the end every remaining part finishes, whatever rounding left of the time.
    float now = t >= 1 ? INFINITY : t * _duration;
    // A part may stop the whole sequence (its node removed) or start it over; then this run
    // goes no further.
    const unsigned run = _runs;
    while (_target && _runs == run && _current < _actions.size() && driveCurrent(now)) {
    }
}

// With parts of 0.2 s and 0.3 s and now = 0.3, the first part gets update(1) and is stopped,
// _currentStart becomes 0.2, and the next call drives the second to 0.1 / 0.3, a third of its way.
bool Sequence::driveCurrent(float now) {
    FiniteTimeAction* part = _actions.at(_current);
    if (!_currentStarted) {
        part->startWithTarget(_target);
        _currentStarted = true;
    }
    float duration = part->getDuration();
    float end = _currentStart + duration;
    if (now < end) {
        part->update(duration > 0 ? (now - _currentStart) / duration : 1);
        return false;
    }
    const unsigned run = _runs;
    part->update(1);
    // After a stop or restart from inside the part, the fields below belong to another run;
    // advancing _current would skip that run's first part.
    if (!_target || _runs != run) {
        return false;
    }
    part->stop();
    _currentStarted = false;
    _currentStart = end;
    ++_current;
    return true;
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> parts = collect(actions);
    float duration = 0;
    for (FiniteTimeAction* part : parts) {
        duration = std::max(duration, part->getDuration());
    }
    auto* spawn = new Spawn(duration);
    spawn->_actions = std::move(parts);
    return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* part : _actions) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // Parts that ended early were already stopped in update; the size check covers a stop
        // before the first start, when _finished is still empty.
        if (i < _finished.size() && !_finished[i]) {
            _actions.at(i)->stop();
            _finished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* part = _actions.at(i);
        float duration = part->getDuration();
        // Rescales the spawn's progress to the part's length: in a 2 s spawn, a 0.5 s part is at
        // 0.4 when t = 0.1, and done from t = 0.25.
        float local = t >= 1 || duration <= 0 ? 1.0f : std::min(1.0f, t * _duration / duration);
        part->update(local);
        if (local >= 1 && _target) {
            part->stop();
            _finished[i] = true;
        }
    }
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), _inner(action), _times(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_runs;
    _completed = 0;
    if (_times > 0) {
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // After the last repetition the inner action has already been stopped, and with zero times it
    // was never started.
    if (_completed < _times) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Counts in repetitions: with 3 times and t = 0.5 the total is 1.5, so the loop ends the first
    // repetition and the second is then set to 0.5. A long frame may finish several.
    float total = t >= 1 ? static_cast<float>(_times) : t * static_cast<float>(_times);
    const unsigned run = _runs;
    while (_target && _completed < _times && total >= static_cast<float>(_completed + 1)) {
        _inner->update(1);
        if (!_target || _runs != run) {
            return;
        }
        _inner->stop();
        if (++_completed < _times) {
            _inner->startWithTarget(_target);
        }
    }
    if (_target && _runs == run && _completed < _times) {
        _inner->update(total - static_cast<float>(_completed));
    }
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // Restart as often as the frame covers, carrying the time past each end.
    while (_target && _inner->isDone()) {
        // An inner action of 0.5 s stepped by 1.2 s leaves 0.7, is restarted and stepped by that,
        // leaves 0.2, and ends the frame 0.2 s into its third run.
        float overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A zero-length action is done again after every step, so without this break the loop
        // would never end; it runs once a frame instead.
        if (_inner->getDuration() <= 0 || overshoot <= 0) {
            break;
        }
        _inner->step(overshoot);
    }
}

} // namespace engine
