/*
 * Answers what time it is from a replaceable source, falling back on the system clock while that
 * source is empty.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {
Clock::Source& source() {
    static Clock::Source installed;
    return installed;
}
} // namespace

std::int64_t Clock::nowEpochSeconds() {
    if (source()) {
        return source()();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::tm Clock::localNow() { return localTime(nowEpochSeconds()); }

std::tm Clock::localTime(std::int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

void Clock::setSource(Source newSource) { source() = std::move(newSource); }

// Pins nest if destroyed in reverse order of creation, since each puts back the source it moved
// out, an empty one included.
Clock::Pin::Pin(std::int64_t epochSeconds) : _replaced(std::move(source())) {
    source() = [epochSeconds] { return epochSeconds; };
}

Clock::Pin::~Pin() { source() = std::move(_replaced); }

} // namespace engine
