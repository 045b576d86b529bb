#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an interval action on the elastic-out curve: it overshoots and settles, exact at
/// 0 and 1. `period` is the length of one oscillation relative to the duration.
class EaseElasticOut : public ActionInterval {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The curve itself.
    static float ease(float t, float period);

private:
    EaseElasticOut(ActionInterval* action, float period)
        : ActionInterval(action->getDuration()), _inner(action), _period(period) {}
    RefPtr<ActionInterval> _inner;
    float _period;
};

} // namespace engine
