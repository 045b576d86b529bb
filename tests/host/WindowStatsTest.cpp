#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/testing/TemporaryDirectory.h"

extern char** environ;

// The desktop program in a window (SDL's offscreen one) with --stats, its output into a pipe
// as a script reads it: the line saying the first frame is shown comes on its own at once,
// not held back with the first second's figures.
TEST(WindowStatsTest, TheFirstFrameLineReachesAPipeBeforeTheFirstSecondsFigures) {
    TemporaryDirectory folder;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> arguments{TUVIK_PROGRAM, "--window",   "108x192",
                                       "--stats",     "--data-dir", folder.path().string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawn(&child, TUVIK_PROGRAM, &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_TRUE(started);

    pollfd ready{out[0], POLLIN, 0};
    std::string firstOutput;
    if (poll(&ready, 1, 60'000) == 1) {
        char buffer[4096];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        firstOutput.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    kill(child, SIGTERM); // the window hears a close request
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    EXPECT_EQ(firstOutput, "first frame shown\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
