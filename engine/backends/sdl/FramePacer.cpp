#include "engine/backends/sdl/FramePacer.h"

namespace engine {

double FramePacer::waitForNextFrame(double intervalSeconds) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    if (_lastFrame == 0) {
        _lastFrame = now;
        return 0;
    }
    double elapsed = static_cast<double>(now - _lastFrame) / ticksPerSecond;
    if (elapsed < intervalSeconds) {
        SDL_Delay(static_cast<Uint32>((intervalSeconds - elapsed) * 1000.0));
        // SDL_Delay sleeps whole milliseconds: wait out the rest without sleeping.
        while (static_cast<double>(SDL_GetPerformanceCounter() - _lastFrame) / ticksPerSecond < intervalSeconds) {
        }
        now = SDL_GetPerformanceCounter();
    }
    double frameSeconds = static_cast<double>(now - _lastFrame) / ticksPerSecond;
    _lastFrame = now;
    return frameSeconds;
}

} // namespace engine
