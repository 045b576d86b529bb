#pragma once

namespace engine::testing {

/// Keeps the graphics driver's shared libraries, and every other one loaded so far, loaded
/// until the process ends. The GL loader unloads them at exit, before LeakSanitizer looks,
/// which leaves the driver's own allocations without a library name that the suppression
/// list could match, and their thread-local blocks dangling. Call once a context exists.
void keepGraphicsDriverLoaded();

} // namespace engine::testing
