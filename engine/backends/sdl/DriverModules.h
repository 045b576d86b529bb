#pragma once

namespace engine {

/// Keeps the graphics driver's shared libraries, and every other one loaded so far, loaded
/// until the process ends. Mesa unloads its driver when the last display closes, which
/// leaves the driver's own allocations without a library name that LeakSanitizer's
/// suppression list could match, and their thread-local blocks dangling. Called by every
/// GL context once it exists; main thread.
void keepGraphicsDriverLoaded();

} // namespace engine
