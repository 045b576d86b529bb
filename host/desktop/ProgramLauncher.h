#pragma once

#include <string>
#include <vector>

namespace desktop {

/// Starts helper programs of the desktop (the browser opener, the notifier) directly, with
/// their arguments passed as they are: no shell ever reads them.
class ProgramLauncher {
public:
    /// Starts `arguments[0]`, found on PATH, with the rest as its arguments, and does not wait
    /// for it. False when it could not be started. What it prints goes nowhere; when it fails,
    /// one warning says so.
    static bool start(const std::vector<std::string>& arguments);
    /// True when `program` is an executable file in a folder of PATH.
    static bool isOnPath(const std::string& program);
};

} // namespace desktop
