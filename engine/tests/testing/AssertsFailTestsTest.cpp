/*
 * Checks that a failed assert fails the running test, that a live ExpectedAsserts counts it
 * instead, and that a director ended in one test does not reach the next.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/testing/ExpectedAsserts.h"

using namespace engine;
using engine::testing::ExpectedAsserts;

TEST(AssertsFailTestsTest, AnAssertLoggedOnAnyThreadFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(ENGINE_ASSERT(false, "planted on the main thread"),
                            "assert logged: planted on the main thread");
    // The plain macro intercepts failures from the current thread only, hence this variant.
    // Joining inside the statement ensures the worker has logged before the result is checked.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { ENGINE_ASSERT(false, "planted on a worker"); }).join(),
                                           "assert logged: planted on a worker");
}

TEST(AssertsFailTestsTest, DeclaredAssertsAreCountedInsteadAndFailAgainOnceTheDeclarationGoes) {
    {
        ExpectedAsserts expected;
        ENGINE_ASSERT(false, "random range is empty");
        ENGINE_ASSERT(true, "never logged");
        logMessage(LogLevel::Error, LogCategory::Game, "an error is not an assert");
        // Of the three calls above only the false assert counts: the true one and the plain error
        // add nothing.
        EXPECT_EQ(expected.count(), 1u);
        EXPECT_EQ(expected.count("random range is empty"), 1u);
    }
    EXPECT_NONFATAL_FAILURE(ENGINE_ASSERT(false, "after the declaration"), "assert logged: after the declaration");
}

// Both end their director; whichever runs later in the process starts with a fresh one.
void startsWithAFreshDirectorAndEndsIt() {
    Director* director = Director::getInstance();
    EXPECT_FALSE(director->hasEnded());
    // A director left over from the other test would already have ended, failing the check above.
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->mainLoop(0);
    director->end();
    director->mainLoop(0);
    EXPECT_TRUE(director->hasEnded());
}

TEST(FreshContextPerTestTest, OneTestEndsItsDirector) { startsWithAFreshDirectorAndEndsIt(); }
TEST(FreshContextPerTestTest, AnotherStartsWithAFreshOne) { startsWithAFreshDirectorAndEndsIt(); }
