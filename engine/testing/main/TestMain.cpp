// The main of every test binary: each test runs in an engine context of its own, and an
// assert logged during a test fails it.
#include <gtest/gtest.h>

#include "engine/testing/AssertsFailTests.h"
#include "engine/testing/FreshContextPerTest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Appended first, so that it still listens while the context is torn down at a test's end.
    listeners.Append(new engine::testing::AssertsFailTests);
    listeners.Append(new engine::testing::FreshContextPerTest);
    return RUN_ALL_TESTS();
}
