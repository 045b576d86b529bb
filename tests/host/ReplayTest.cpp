#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/TemporaryDirectory.h"
#include "host/desktop/SessionScript.h"

extern char** environ;

using desktop::SessionScript;
using engine::ViewInput;

namespace {

// Runs the desktop program with `arguments`, its errors going to `errors`; its exit status,
// or -1 when it did not run.
int runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& errors = "/dev/null") {
    std::vector<char*> argv{const_cast<char*>(TUVIK_PROGRAM)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int status = 0;
    const bool started = posix_spawn(&child, TUVIK_PROGRAM, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A round of taps across the screen, one every 15 frames once the countdown is over, each
// held for four frames: shots into the field, and whatever a menu or panel there may be.
std::string aRound(bool withInputs) {
    SessionScript script;
    script.seed = 7;
    script.clockStart = 1766570000;
    script.frames = 480;
    std::string text = script.headerText();
    for (int frame = 180, i = 0; withInputs && frame + 4 < script.frames; frame += 15, ++i) {
        const engine::Vec2 at(40.0f + static_cast<float>(i * 97 % 460), 150.0f + static_cast<float>(i * 131 % 700));
        text += SessionScript::inputLine(frame, {ViewInput::Kind::TouchBegin, 0, at, engine::KeyCode::KEY_NONE});
        text += SessionScript::inputLine(frame + 4, {ViewInput::Kind::TouchEnd, 0, at, engine::KeyCode::KEY_NONE});
    }
    return text + SessionScript::endLine(script.frames);
}

} // namespace

TEST(ReplayTest, ARecordedRoundReplayedTwiceGivesTheSamePictureByteForByte) {
    TemporaryDirectory folder;
    const auto played = folder.path() / "round.session";
    const auto idle = folder.path() / "idle.session";
    std::ofstream(played) << aRound(true);
    std::ofstream(idle) << aRound(false);

    auto replay = [&](const std::filesystem::path& session, const char* picture) {
        const auto screenshot = folder.path() / picture;
        const auto errors = folder.path() / "errors.txt";
        EXPECT_EQ(runProgram({"--replay", session.string(), "--screenshot", screenshot.string()}, errors), 0)
            << picture << ": " << readFile(errors);
        return readFile(screenshot);
    };
    const std::string first = replay(played, "first.png");
    const std::string second = replay(played, "second.png");
    const std::string untouched = replay(idle, "untouched.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two replays of one session drew different last frames";
    // The taps were played: without them the round ends elsewhere.
    EXPECT_FALSE(first == untouched);
}

TEST(ReplayTest, AFaultySessionIsRefusedWithTheReason) {
    TemporaryDirectory folder;
    const auto session = folder.path() / "bug.session";
    const auto errors = folder.path() / "errors.txt";
    std::ofstream(session) << "tuvik-bubble session 1\nseed 1\n";
    EXPECT_EQ(runProgram({"--replay", session.string()}, errors), 1);
    EXPECT_EQ(readFile(errors),
              "tuvik-bubble: " + session.string() + ", line 2: the seed or the clock line is missing\n");
}
