#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Assert };
enum class LogCategory { Engine, Render, Audio, Game, Host };

struct LogRecord {
    LogLevel level;
    LogCategory category;
    std::string message;
};

/// Receives every log record. Called on the thread that logs, one record at a time.
using LogSink = std::function<void(const LogRecord&)>;

/// Replaces the sink (an empty function restores stderr) and returns the previous one.
LogSink setLogSink(LogSink sink);
/// The least level written to stderr when no sink is set (Debug, everything, unless changed):
/// a player's terminal shows warnings and errors only. A sink still receives every record.
void setStderrLogLevel(LogLevel least);
/// Hears every record at assert level besides the sink, whichever sink is set (the tests fail
/// on them); an empty function stops it. Returns the previous one.
LogSink setAssertObserver(LogSink observer);
/// Writes one record to the sink. Thread-safe.
void logRecord(LogLevel level, LogCategory category, const std::string& message);
/// printf-style log with a level and a category. Thread-safe.
void logMessage(LogLevel level, LogCategory category, const char* format, ...) __attribute__((format(printf, 3, 4)));
/// printf-style information line of the game.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Reports a broken expectation to the assertion log; the caller goes on with a safe value.
void assertLog(const char* message, const char* file, int line);

const char* toString(LogLevel level);
const char* toString(LogCategory category);

} // namespace engine

/// Logs `message` to the assertion log when `condition` is false; never aborts.
#define ENGINE_ASSERT(condition, message)                                                                              \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::engine::assertLog(message, __FILE__, __LINE__);                                                          \
        }                                                                                                              \
    } while (false)
