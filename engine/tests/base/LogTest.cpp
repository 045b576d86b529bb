/*
 * Captures what the logger prints to stderr and compares it with what a sink receives. A helper
 * redirects the stream to a temporary file while a callback runs, and the test repeats the same
 * four log calls under different settings. The stderr level is shared state, so the test sets it
 * back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/testing/TemporaryDirectory.h"

namespace {

// What `write` printed to stderr, caught in a file.
template <typename Write>
std::string stderrOf(Write write) {
    TemporaryDirectory folder;
    const std::string path = (folder.path() / "stderr").string();
    std::fflush(stderr);
    // Reopening the stream gives up its old target, so this duplicate is what makes the way back
    // possible.
    const int saved = dup(STDERR_FILENO);
    EXPECT_NE(std::freopen(path.c_str(), "w", stderr), nullptr);
    write();
    // Text still buffered here would otherwise go to the restored stderr and be missing from the
    // file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(LogTest, StderrShowsTheLevelsFromItsLeastOnAndASinkHearsEveryRecord) {
    const auto logAllLevels = [] {
        engine::logMessage(engine::LogLevel::Debug, engine::LogCategory::Audio, "a debug line");
        engine::log("an information line");
        engine::logMessage(engine::LogLevel::Warning, engine::LogCategory::Render, "a warning");
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "an error");
    };
    EXPECT_EQ(stderrOf(logAllLevels), "[audio] debug: a debug line\n[game] info: an information line\n"
                                      "[render] warning: a warning\n[host] error: an error\n")
        << "everything by default";

    engine::setStderrLogLevel(engine::LogLevel::Warning);
    EXPECT_EQ(stderrOf(logAllLevels), "[render] warning: a warning\n[host] error: an error\n");

    // The stderr level is still Warning here, so four records prove that it does not filter what
    // the sink gets.
    std::vector<engine::LogLevel> heard;
    engine::LogSink previous = engine::setLogSink([&](const engine::LogRecord& r) { heard.push_back(r.level); });
    logAllLevels();
    engine::setLogSink(previous);
    EXPECT_EQ(heard.size(), 4u) << "a sink (the tests' own) still hears the debug lines";
    engine::setStderrLogLevel(engine::LogLevel::Debug);
}
