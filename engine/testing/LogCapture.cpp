/*
 * Swaps a recording sink into the global log on construction and puts the earlier one back on
 * destruction. The sink and the readers take the same mutex, so a record logged from another
 * thread cannot disturb a copy, a count or a clear.
 */
#include "engine/testing/LogCapture.h"

#include <algorithm>

namespace engine::testing {

LogCapture::LogCapture() {
    _previous = setLogSink([this](const LogRecord& record) {
        std::lock_guard<std::mutex> lock(_mutex);
        _records.push_back(record);
    });
}

// Nested captures must end in reverse order, since each one puts back the sink it found.
LogCapture::~LogCapture() { setLogSink(std::move(_previous)); }

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _records;
}

std::size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_records.begin(), _records.end(), [&text](const LogRecord& r) {
        return r.message.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.clear();
}

} // namespace engine::testing
