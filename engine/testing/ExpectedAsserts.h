#pragma once

#include <cstddef>
#include <string>

namespace engine::testing {

/// Says that the test logs asserts on purpose while this lives: they are counted here instead
/// of failing the test (see AssertsFailTests). Main thread; one at a time.
class ExpectedAsserts {
public:
    ExpectedAsserts();
    ~ExpectedAsserts();
    ExpectedAsserts(const ExpectedAsserts&) = delete;
    ExpectedAsserts& operator=(const ExpectedAsserts&) = delete;

    /// Asserts logged since this was made.
    std::size_t count() const;
    /// The asserts logged since this was made whose message contains `text`.
    std::size_t count(const std::string& text) const;

    /// Takes an assert record: true when one of these is alive to count it.
    static bool take(const std::string& message);
};

} // namespace engine::testing
