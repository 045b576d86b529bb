#pragma once

#include <gtest/gtest.h>

namespace engine::testing {

/// Fails the running test for every record logged at assert level, from any thread, unless
/// the test holds an ExpectedAsserts. Installed by the tests' main.
class AssertsFailTests : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

} // namespace engine::testing
