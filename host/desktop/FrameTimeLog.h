#pragma once

#include <chrono>
#include <fstream>
#include <string>

namespace engine {
class Scene;
}

namespace desktop {

/// Writes how long each frame's work took, so that slow frames (a scene change, a picture
/// decoded on the main thread) can be found afterwards. One line a frame: the frame number,
/// the milliseconds from the frame's start to its end (without waiting for the display), and
/// the number of the scene it ended on, counted from 1 and raised at every scene change.
class FrameTimeLog {
public:
    /// A log that writes nothing when `path` is empty or cannot be opened (said on stderr).
    explicit FrameTimeLog(const std::string& path);

    void frameStarts();
    void frameEnded(const engine::Scene* runningScene);

private:
    std::ofstream _file;
    std::chrono::steady_clock::time_point _started;
    const engine::Scene* _scene = nullptr;
    int _sceneNumber = 0;
    long _frame = 0;
};

} // namespace desktop
