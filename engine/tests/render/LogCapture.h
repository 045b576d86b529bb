#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

/// Collects log records while it lives (from any thread), then restores the previous sink.
class LogCapture {
public:
    LogCapture() {
        _previous = setLogSink([this](const LogRecord& record) {
            std::lock_guard<std::mutex> lock(_mutex);
            _records.push_back(record);
        });
    }
    ~LogCapture() { setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// How many records contain `text`.
    std::size_t count(const std::string& text) const {
        std::lock_guard<std::mutex> lock(_mutex);
        std::size_t matches = 0;
        for (const auto& record : _records) {
            matches += record.message.find(text) != std::string::npos;
        }
        return matches;
    }
    bool contains(const std::string& text) const { return count(text) > 0; }

private:
    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
    LogSink _previous;
};

} // namespace engine::testing
