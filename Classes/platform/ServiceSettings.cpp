/*
 * Resolves a named value by asking the environment first and then scanning a text file of
 * NAME=value lines. The file's path comes from the environment too, so without a usable directory
 * the answer is empty.
 */
#include "platform/ServiceSettings.h"

#include <cstdlib>
#include <fstream>

namespace {
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first line with a matching name wins, and its first '=' splits it: " A = b=c" gives A the
// value "b=c". A file that cannot be opened yields no lines and so "".
std::string valueInFile(const std::string& path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::size_t equals = line.find('=');
        if (equals != std::string::npos && trimmed(line.substr(0, equals)) == name) {
            return trimmed(line.substr(equals + 1));
        }
    }
    return "";
}
} // namespace

std::string ServiceSettings::get(const std::string& name) {
    const char* fromEnvironment = std::getenv(name.c_str());
    // A variable set to nothing counts as unset, so the file still gets its turn.
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return fromEnvironment;
    }
    std::string path = configurationFile();
    return path.empty() ? "" : valueInFile(path, name);
}

std::string ServiceSettings::configurationFile() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative path is passed over, and HOME is tried next.
    if (configHome != nullptr && configHome[0] == '/') {
        return std::string(configHome) + "/tuvik-bubble/services.conf";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/tuvik-bubble/services.conf";
    }
    return "";
}
