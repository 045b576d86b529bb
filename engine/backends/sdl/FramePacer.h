#pragma once

#include <chrono>

namespace engine {

/// Holds frames to a minimum interval on top of vsync (a display faster than the game's
/// frame rate, or no vsync at all) by sleeping, never by spinning. Main thread.
class FramePacer {
public:
    /// Sleeps until `intervalSeconds` have passed since the last call returned, then returns
    /// the seconds since that last return (0 on the first call).
    double waitForNextFrame(double intervalSeconds);

private:
    bool _started = false;
    std::chrono::steady_clock::time_point _lastFrame;
};

} // namespace engine
