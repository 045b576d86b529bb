#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

/// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    std::function<void()> _function;
};

/// Removes its node from the parent, with clean-up unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    bool _cleanup;
};

} // namespace engine
