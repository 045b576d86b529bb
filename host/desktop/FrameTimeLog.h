#pragma once

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace desktop {

/// Writes how long each frame's work took, so that slow frames (a scene change, a picture
/// decoded on the main thread) can be found afterwards. One line a frame run: its number,
/// the milliseconds from the frame's start to its end (without showing it), the number of the
/// scene it ended on (counted from 1 and raised at every scene change), and the milliseconds
/// from its start until it was shown: in a window until its swap returned (the drawing the
/// driver had left for then included, the wait for the next frame not), headless the same as
/// its work.
class FrameTimeLog {
public:
    /// A log that writes nothing when `path` is empty or cannot be opened (said on stderr).
    explicit FrameTimeLog(const std::string& path);

    /// Frame number `frame` of the run starts.
    void frameStarts(long frame);
    /// The frame's work is done, on `runningScene`; in a window it is shown next.
    void frameEnded(const engine::Scene* runningScene);
    /// The frame is on screen: its line is written. Headless frames call it right after
    /// frameEnded().
    void frameShown();

private:
    using Clock = std::chrono::steady_clock;

    std::ofstream _file;
    Clock::time_point _started;
    std::optional<Clock::time_point> _ended;
    const engine::Scene* _scene = nullptr;
    int _sceneNumber = 0;
    long _frame = 0;
};

} // namespace desktop
