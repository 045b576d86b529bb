/*
 * Takes the time at a frame's start, end and showing, and writes the line only at the showing.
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
    _file << "# frame milliseconds scene shown-milliseconds\n";
}

void FrameTimeLog::frameStarts(long frame) {
    _frame = frame;
    _started = Clock::now();
    _ended.reset();
}

void FrameTimeLog::frameEnded(const engine::Scene* runningScene) {
    if (!_file.is_open()) {
        return;
    }
    _ended = Clock::now();
    // Scenes are told apart by address. The number starts at 0, so the first scene that is not
    // null becomes 1.
    if (runningScene != _scene) {
        _scene = runningScene;
        ++_sceneNumber;
    }
}

void FrameTimeLog::frameShown() {
    if (!_file.is_open() || !_ended) {
        return;
    }
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const Milliseconds work = *_ended - _started;
    const Milliseconds shown = Clock::now() - _started;
    _file << _frame << ' ' << work.count() << ' ' << _sceneNumber << ' ' << shown.count() << '\n';
    // Without this, a second call for the same frame would write a second line.
    _ended.reset();
}

} // namespace desktop
