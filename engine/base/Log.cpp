/*
 * Formats log messages and delivers them one at a time to an installed sink, or to stderr when
 * there is none. The printf-style functions build their text first and then go through logRecord,
 * which holds one mutex while it delivers. The setters take the same mutex, so a sink is never
 * swapped in the middle of a record.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Never destroyed, so that what logs while the program exits still finds them.
std::mutex& sinkMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

LogSink& currentSink() {
    static LogSink* sink = new LogSink;
    return *sink;
}

LogSink& assertObserver() {
    static LogSink* observer = new LogSink;
    return *observer;
}

// An enum has no destructor to run, so a plain static lasts through exit too.
LogLevel& stderrLeast() {
    static LogLevel least = LogLevel::Debug;
    return least;
}

void writeToStderr(const LogRecord& record) {
    // Relies on LogLevel being declared from least to most severe.
    if (record.level < stderrLeast()) {
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", toString(record.category), toString(record.level), record.message.c_str());
}

// Formats twice, first to measure and then to write. The measuring pass uses up its va_list, hence
// the copy. An empty result and a formatting error both give an empty string.
std::string formatArguments(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

// Waits for a record being delivered, so the previous sink is idle by the time the caller gets it
// back.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setStderrLogLevel(LogLevel least) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    stderrLeast() = least;
}

LogSink setAssertObserver(LogSink observer) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(assertObserver());
    assertObserver() = std::move(observer);
    return previous;
}

void logRecord(LogLevel level, LogCategory category, const std::string& message) {
    LogRecord record{level, category, message};
    // Held while the observer and sink run: neither may log or call a setter here, as the mutex is
    // not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (level == LogLevel::Assert && assertObserver()) {
        assertObserver()(record);
    }
    if (currentSink()) {
        currentSink()(record);
    } else {
        writeToStderr(record);
    }
}

void logMessage(LogLevel level, LogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatArguments(format, args);
    va_end(args);
    logRecord(level, category, message);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatArguments(format, args);
    va_end(args);
    logRecord(LogLevel::Info, LogCategory::Game, message);
}

void assertLog(const char* message, const char* file, int line) {
    // The message goes in as an argument, so a percent sign in it stays literal.
    logMessage(LogLevel::Assert, LogCategory::Engine, "%s (%s:%d)", message, file, line);
}

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Assert:
        return "assert";
    }
    return "?";
}

const char* toString(LogCategory category) {
    switch (category) {
    case LogCategory::Engine:
        return "engine";
    case LogCategory::Render:
        return "render";
    case LogCategory::Audio:
        return "audio";
    case LogCategory::Game:
        return "game";
    case LogCategory::Host:
        return "host";
    }
    return "?";
}

} // namespace engine
