#pragma once

#include <SDL.h>

namespace engine {

/// Holds frames to a minimum interval on top of vsync (a display faster than the game's
/// frame rate, or no vsync at all). Reads SDL's clock; main thread.
class FramePacer {
public:
    /// Sleeps until `intervalSeconds` have passed since the last call returned, then returns
    /// the seconds since that last return (0 on the first call).
    double waitForNextFrame(double intervalSeconds);

private:
    Uint64 _lastFrame = 0;
};

} // namespace engine
