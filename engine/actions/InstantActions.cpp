#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return autoreleased(new CallFunc(std::move(function))); }

void CallFunc::update(float) {
    if (_function) {
        // The function may stop this very action; keep it alive until it returns.
        RefPtr<CallFunc> self(this);
        auto function = _function;
        function();
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }

void RemoveSelf::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

} // namespace engine
