/*
 * Watches asserts from each test's start to its end: ExpectedAsserts is offered every message
 * first, and one it does not take fails the test.
 */
#include "engine/testing/AssertsFailTests.h"

#include "engine/base/Log.h"
#include "engine/testing/ExpectedAsserts.h"

namespace engine::testing {

void AssertsFailTests::OnTestStart(const ::testing::TestInfo&) {
    setAssertObserver([](const LogRecord& record) {
        if (!ExpectedAsserts::take(record.message)) {
            ADD_FAILURE() << "assert logged: " << record.message;
        }
    });
}

void AssertsFailTests::OnTestEnd(const ::testing::TestInfo&) { setAssertObserver(nullptr); }

} // namespace engine::testing
