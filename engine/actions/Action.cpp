/*
 * Binds actions to a target and turns elapsed time into the progress passed to update, which does
 * nothing by default.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { _target = target; }
void Action::stop() { _target = nullptr; }
void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // At a duration of 0.5 s, 0.6 s elapsed clamps to 1; a zero duration skips the division.
    update(_duration <= 0 ? 1.0f : std::clamp(_elapsed / _duration, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

} // namespace engine
