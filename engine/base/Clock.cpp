#include "engine/base/Clock.h"

#include <chrono>
#include <limits>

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

namespace {
// 28 Gregorian years between 1901 and 2099 hold exactly 1461 weeks: a moment moved by them
// falls on the same weekday, in a year as leap, and so under the same daylight-saving rule.
constexpr std::int64_t kSecondsIn28Years = (28 * 365 + 7) * 86400LL;

// A moment a time_t can hold that the zone treats as it does `epochSeconds`.
std::time_t representableStandIn(std::int64_t epochSeconds) {
    const std::int64_t highest = std::numeric_limits<std::time_t>::max();
    const std::int64_t lowest = std::numeric_limits<std::time_t>::min();
    while (epochSeconds > highest) {
        epochSeconds -= kSecondsIn28Years;
    }
    while (epochSeconds < lowest) {
        epochSeconds += kSecondsIn28Years;
    }
    return static_cast<std::time_t>(epochSeconds);
}

// The calendar fields of `localSeconds` (seconds since 1970 on the local wall clock), worked
// out in 64 bits.
void setCalendarFields(std::int64_t localSeconds, std::tm& local) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{localSeconds}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{moment - day};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = static_cast<int>(time.hours().count());
    local.tm_min = static_cast<int>(time.minutes().count());
    local.tm_sec = static_cast<int>(time.seconds().count());
    local.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    local.tm_yday = static_cast<int>((day - sys_days{date.year() / January / 1}).count());
}
} // namespace

std::tm Clock::localTime(std::int64_t epochSeconds) {
    // Where time_t has 32 bits (32-bit Android, armhf) it ends in January 2038; the zone's
    // offset is then read at a stand-in moment and the date worked out here.
    const std::time_t standIn = representableStandIn(epochSeconds);
    std::tm local{};
    localtime_r(&standIn, &local);
    if (standIn != epochSeconds) {
        setCalendarFields(epochSeconds + local.tm_gmtoff, local);
    }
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
