/*
 * Measures each frame from frameStarts to the frameEnded that follows it, and writes one line per
 * frame to a text file that is emptied when opened.
 */
#include "host/desktop/FrameTimeLog.h"

#include <cstdio>

namespace desktop {

FrameTimeLog::FrameTimeLog(const std::string& path) {
    if (path.empty()) {
        return;
    }
    _file.open(path, std::ios::trunc);
    if (!_file) {
        std::fprintf(stderr, "tuvik-bubble: cannot write the frame log '%s'\n", path.c_str());
        return;
    }
    _file << "# frame milliseconds scene\n";
}

void FrameTimeLog::frameStarts() { _started = std::chrono::steady_clock::now(); }

void FrameTimeLog::frameEnded(const engine::Scene* runningScene) {
    if (!_file.is_open()) {
        return;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - _started;
    // Scenes are told apart by address; the first one that is not null becomes number 1.
    if (runningScene != _scene) {
        _scene = runningScene;
        ++_sceneNumber;
    }
    _file << ++_frame << ' ' << took.count() << ' ' << _sceneNumber << '\n';
}

} // namespace desktop
