#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

/// The wall clock, the one place the game reads the date and time from. Tests replace the
/// source; local time follows the process's time zone (TZ). Thread-safe to read.
class Clock {
public:
    using Source = std::function<std::int64_t()>;

    /// Seconds since the Unix epoch, 64-bit.
    static std::int64_t nowEpochSeconds();
    /// The broken-down local time of now.
    static std::tm localNow();
    /// The broken-down local time of `epochSeconds`.
    static std::tm localTime(std::int64_t epochSeconds);
    /// Replaces the source of now; an empty function restores the system clock. Main thread,
    /// before anything reads the clock concurrently.
    static void setSource(Source source);

    /// Holds now at `epochSeconds` while it lives, then gives the clock back the source it
    /// replaced: for a host that learns of a stay away only afterwards and reports the leaving
    /// at the time it happened. Main thread, as setSource.
    class Pin {
    public:
        explicit Pin(std::int64_t epochSeconds);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        Source _replaced;
    };
};

} // namespace engine
