/*
 * Holds one engine context from each test's start to its end, through gtest's listener calls.
 */
#include "engine/testing/FreshContextPerTest.h"

namespace engine::testing {

void FreshContextPerTest::OnTestStart(const ::testing::TestInfo&) { _context = std::make_unique<EngineContext>(); }

void FreshContextPerTest::OnTestEnd(const ::testing::TestInfo&) { _context.reset(); }

} // namespace engine::testing
