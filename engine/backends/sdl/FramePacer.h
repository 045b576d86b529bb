#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Holds frames to a minimum interval on top of vsync (a display faster than the game's
/// frame rate, or no vsync at all) by sleeping, never by spinning, and lets the loop sleep
/// through frames that would change nothing until an event comes. Main thread.
class FramePacer {
public:
    /// Waits up to the given seconds for an event; true when one came (and is still pending).
    using EventWait = std::function<bool(double seconds)>;

    /// Sleeps until `intervalSeconds` have passed since the last frame (not at all after an
    /// idle sleep an event ended), then returns the seconds since that last frame (0 on the
    /// first call).
    double waitForNextFrame(double intervalSeconds);
    /// Sleeps through up to `frames` frames of `intervalSeconds` after the last one, until
    /// their time is over or `waitForEvent` says an event came; returns the whole frames that
    /// passed, which count as frames for the pacing from then on.
    int sleepThroughFrames(int frames, double intervalSeconds, const EventWait& waitForEvent);

private:
    using Clock = std::chrono::steady_clock;
    static Clock::duration seconds(double count);

    bool _started = false;
    bool _eventWaits = false; // an idle sleep ended with an event: its frame runs at once
    Clock::time_point _lastFrame;
};

} // namespace engine
