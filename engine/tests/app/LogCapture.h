/*
 * Replaces the global log sink on construction and hands the old one back on destruction. There is
 * no lock, so logging and reading belong on one thread.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Log.h"

// Collects every log record while it lives, so that a test can check which messages fired.
class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogSink([this](const engine::LogRecord& record) { _records.push_back(record); });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    // The installed sink points at this object, so a copy would not receive any records.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The reference follows later records, and clear() empties it.
    const std::vector<engine::LogRecord>& records() const { return _records; }
    std::size_t countContaining(std::string_view text) const {
        std::size_t count = 0;
        for (const engine::LogRecord& record : _records) {
            count += record.message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void clear() { _records.clear(); }

private:
    engine::LogSink _previous;
    std::vector<engine::LogRecord> _records;
};
