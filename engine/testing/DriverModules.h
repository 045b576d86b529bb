#pragma once

namespace engine::testing {

/// Keeps the graphics driver's shared libraries loaded until the process ends. The GL loader
/// unloads them at exit, before LeakSanitizer looks, which leaves the driver's own allocations
/// without a library name that the suppression list could match. Call once a context exists.
void keepGraphicsDriverLoaded();

} // namespace engine::testing
