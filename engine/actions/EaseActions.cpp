#include "engine/actions/EaseActions.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (action == nullptr) {
        return nullptr;
    }
    ENGINE_ASSERT(period > 0, "elastic period must be positive");
    if (period <= 0) {
        period = 0.3f;
    }
    return autoreleased(new EaseElasticOut(action, period));
}

float EaseElasticOut::ease(float t, float period) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    float shift = period / 4;
    // exp2 is the cheaper call for a power of two, and gives the same floats as pow(2, x) for
    // every x this curve passes (-10 to 0).
    return std::exp2(-10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

void EaseElasticOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void EaseElasticOut::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void EaseElasticOut::update(float t) { _inner->update(ease(t, _period)); }

} // namespace engine
