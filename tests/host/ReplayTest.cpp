/*
 * Starts the desktop program as a child process and judges it from outside, by its exit status,
 * its standard error and the files it leaves. Sessions are texts put together by aRound and tap,
 * written to a temporary folder and handed over with --replay. runProgram waits for the child to
 * end, so pictures and error texts are complete when readFile takes them. The tests compare the
 * last frames of repeated replays, the message for a faulty session, and when a kept round is
 * restored or left behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KeptRound.h"
#include "engine/testing/TemporaryDirectory.h"
#include "host/desktop/SessionScript.h"

extern char** environ;

using desktop::SessionScript;
using engine::ViewInput;

namespace {

// Runs the desktop program with `arguments`, its errors going to `errors`; its exit status,
// or -1 when it did not run.
int runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& errors = "/dev/null") {
    // The list holds bare pointers into `arguments`, which must stay unchanged until the spawn.
    // The casts only satisfy posix_spawn's parameter type; it does not write to the texts.
    std::vector<char*> argv{const_cast<char*>(TUVIK_PROGRAM)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file at each run, so a path shared by several runs holds the last run's
    // errors alone.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int status = 0;
    const bool started = posix_spawn(&child, TUVIK_PROGRAM, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started || waitpid(child, &status, 0) != child) {
        return -1;
    }
    // A child ended by a signal gives -1 as well, so a crash cannot pass for an expected status of
    // 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void tap(std::string& text, int frame, engine::Vec2 at) {
    text += SessionScript::inputLine(frame, {ViewInput::Kind::TouchBegin, 0, at, engine::KeyCode::KEY_NONE});
    text += SessionScript::inputLine(frame + 3, {ViewInput::Kind::TouchEnd, 0, at, engine::KeyCode::KEY_NONE});
}

// A round as a first start on a 540 x 960 window plays it: the house ad closed, the privacy
// consent given, Play pressed, then shots fanned across the field. Without inputs the house
// ad stays up.
std::string aRound(bool withInputs) {
    SessionScript script;
    script.seed = 7;
    script.clockStart = 1766570000;
    script.frames = 960;
    std::string text = script.headerText();
    if (withInputs) {
        tap(text, 200, {43, 875});  // the house ad's close button
        tap(text, 300, {270, 547}); // OK on the privacy consent
        tap(text, 400, {270, 537}); // Play
        // Ten taps, at frames 620 to 890: x grows by 47 from 60 to 483 while y cycles through 200,
        // 290 and 380. With i = 4 the tap is at (248, 290) in frame 740. The last touch ends in
        // frame 893, before the session's 960.
        for (int frame = 620, i = 0; frame < 900; frame += 30, ++i) {
            tap(text, frame, {60.0f + static_cast<float>(i * 47), 200.0f + static_cast<float>(i % 3 * 90)});
        }
    }
    return text + SessionScript::endLine(script.frames);
}

} // namespace

TEST(ReplayTest, ARecordedRoundReplayedTwiceOrWatchedInAWindowGivesTheSamePictureByteForByte) {
    TemporaryDirectory folder;
    const auto played = folder.path() / "round.session";
    const auto idle = folder.path() / "idle.session";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(played) << aRound(true);
    std::ofstream(idle) << aRound(false);

    auto replay = [&](const std::filesystem::path& session, const char* picture, bool watched = false) {
        const auto screenshot = folder.path() / picture;
        const auto errors = folder.path() / "errors.txt";
        std::vector<std::string> arguments{"--replay", session.string(), "--screenshot", screenshot.string()};
        if (watched) {
            arguments.emplace_back("--show");
        }
        EXPECT_EQ(runProgram(arguments, errors), 0) << picture << ": " << readFile(errors);
        return readFile(screenshot);
    };
    const std::string first = replay(played, "first.png");
    const std::string second = replay(played, "second.png");
    const std::string untouched = replay(idle, "untouched.png");
    ASSERT_FALSE(first.empty());
    // Compared with == inside EXPECT_TRUE, so that a failure does not print the pictures' bytes.
    EXPECT_TRUE(first == second) << "two replays of one session drew different last frames";
    // Watched, the same session steps the same frames in a window (SDL's offscreen one here).
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string watched = replay(played, "watched.png", true);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(first == watched) << "the replay watched in a window drew another last frame";
    // The taps were played: without them the game never leaves the house ad.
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

TEST(ReplayTest, SeededAndReplayedRunsNeitherKeepNorBringBackARoundUnlessAsked) {
    TemporaryDirectory folder;
    const auto played = folder.path() / "round.session";
    std::ofstream(played) << aRound(true);
    // A TV box's round, whose start shows no house ad to wait at.
    KeptRound tvRound;
    tvRound.shape = "landscape 1920x1080";
    tvRound.rest = 4;
    tvRound.score = 120;
    tvRound.round = 1;
    tvRound.rowInterval = 20;
    tvRound.rows = {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3}};
    // Each row says whether a kept round lies there before the run, whether the program must
    // report restoring it, and whether the file must exist afterwards. The seeded start ignores
    // the file but must leave one in place.
    const struct {
        const char* run;
        std::vector<std::string> arguments;
        bool keptBefore;
        bool restored;
        bool keptAfter;
    } runs[] = {
        {"a plain start", {"--headless", "--tv", "--frames", "200"}, true, true, true},
        {"a seeded start", {"--headless", "--tv", "--frames", "200", "--seed", "5"}, true, false, true},
        {"a replay", {"--replay", played.string()}, false, false, false},
        {"a replay asked to keep", {"--replay", played.string(), "--keep-round"}, false, false, true},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.run);
        // A new data folder for each run, so that a round kept by one cannot be found by the next.
        TemporaryDirectory data;
        const auto kept = data.path() / "kept-round.txt";
        if (run.keptBefore) {
            std::ofstream(kept) << tvRound.toText();
        }
        std::vector<std::string> arguments = run.arguments;
        arguments.insert(arguments.end(), {"--data-dir", data.path().string()});
        const auto errors = folder.path() / "errors.txt";
        ASSERT_EQ(runProgram(arguments, errors), 0) << readFile(errors);
        EXPECT_EQ(readFile(errors).find("kept round restored: rest 4, score 120") != std::string::npos, run.restored);
        EXPECT_EQ(std::filesystem::exists(kept), run.keptAfter);
    }
}
