/*
 * Paces frames against _lastFrame, a steady-clock time that both waits move on. When an event ends
 * sleepThroughFrames, _eventWaits stays set until the next waitForNextFrame, which then skips its
 * sleep and returns the time since the last whole frame.
 */
#include "engine/backends/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

FramePacer::Clock::duration FramePacer::seconds(double count) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count));
}

double FramePacer::waitForNextFrame(double intervalSeconds) {
    Clock::time_point now = Clock::now();
    if (!_started) {
        _started = true;
        _lastFrame = now;
        return 0;
    }
    const Clock::time_point due = _lastFrame + seconds(intervalSeconds);
    if (now < due && !_eventWaits) {
        // The kernel wakes a sleeper within tens of microseconds here: sleeping to the deadline
        // keeps the frame on time without burning a core on the clock.
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    _eventWaits = false;
    double frameSeconds = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return frameSeconds;
}

int FramePacer::sleepThroughFrames(int frames, double intervalSeconds, const EventWait& waitForEvent) {
    if (!_started || frames <= 0 || intervalSeconds <= 0) {
        return 0;
    }
    const Clock::time_point due = _lastFrame + seconds(frames * intervalSeconds);
    Clock::time_point now = Clock::now();
    while (now < due && !_eventWaits) {
        _eventWaits = waitForEvent(std::chrono::duration<double>(due - now).count());
        now = Clock::now();
    }
    const double slept = std::chrono::duration<double>(now - _lastFrame).count();
    // With 5 frames of 0.02 s, an event after 0.05 s gives 2.5, so 2 frames pass and _lastFrame
    // moves by 0.04 s; the other 0.01 s counts towards the next frame. The small addend keeps
    // rounding from losing a frame just completed.
    const int passed = std::min(frames, static_cast<int>(std::floor(slept / intervalSeconds + 1e-6)));
    _lastFrame += seconds(passed * intervalSeconds);
    return passed;
}

} // namespace engine
