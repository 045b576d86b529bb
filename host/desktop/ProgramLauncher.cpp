/*
 * Starts helper programs through posix_spawnp with the game's own environment, and looks programs
 * up in the folders of PATH.
 */
#include "host/desktop/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktop {

bool ProgramLauncher::start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the spawn call and are not changed
    // by it. The null pointer added afterwards marks the end of the list.
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    // Collects the child when it ends, so that it leaves no zombie; the game does not wait.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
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
