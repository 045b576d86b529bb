#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/EngineContext.h"

namespace engine::testing {

/// Gives every test an engine context of its own, made before its fixture and destroyed after
/// it, so that nothing one test leaves in the director, the caches, the store or the game's
/// per-run state reaches the next one in the same process. Installed by the tests' main.
class FreshContextPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::unique_ptr<EngineContext> _context;
};

} // namespace engine::testing
