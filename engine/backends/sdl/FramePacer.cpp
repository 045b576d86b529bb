#include "engine/backends/sdl/FramePacer.h"

#include <thread>

namespace engine {

double FramePacer::waitForNextFrame(double intervalSeconds) {
    using std::chrono::steady_clock;
    steady_clock::time_point now = steady_clock::now();
    if (!_started) {
        _started = true;
        _lastFrame = now;
        return 0;
    }
    steady_clock::time_point due =
        _lastFrame + std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(intervalSeconds));
    if (now < due) {
        // The kernel wakes a sleeper within tens of microseconds here: sleeping to the deadline
        // keeps the frame on time without burning a core on the clock.
        std::this_thread::sleep_until(due);
        now = steady_clock::now();
    }
    double frameSeconds = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return frameSeconds;
}

} // namespace engine
