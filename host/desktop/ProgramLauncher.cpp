#include "host/desktop/ProgramLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace desktop {
namespace {

// The program and its first argument (the address or the title), enough to say what failed.
std::string describe(const std::vector<std::string>& arguments) {
    return arguments.size() > 1 ? arguments[0] + " " + arguments[1] : arguments[0];
}

void reportFailure(const std::string& command, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        engine::logMessage(engine::LogLevel::Warning, engine::LogCategory::Host, "desktop: %s failed with status %d",
                           command.c_str(), WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        engine::logMessage(engine::LogLevel::Warning, engine::LogCategory::Host, "desktop: %s was ended by signal %d",
                           command.c_str(), WTERMSIG(status));
    }
}

} // namespace

bool ProgramLauncher::start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // What the program prints is not the game's to show (a browser opener names each of a
    // dozen browsers it does not find, a browser talks on): it goes nowhere, and how the
    // program ended is one line of the game's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        return false;
    }
    // Collects the child when it ends, so that it leaves no zombie; the game does not wait.
    std::thread([child, command = describe(arguments)] {
        int status = 0;
        if (waitpid(child, &status, 0) == child) {
            reportFailure(command, status);
        }
    }).detach();
    return true;
}

bool ProgramLauncher::isOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty entries are skipped: /usr/bin::/bin checks two folders.
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace desktop
