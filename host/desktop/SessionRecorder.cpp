/*
 * Keeps the recording on disk in step with play. open() hands over a recorder only once the header
 * is written, and record() and finish() then go through write(), which flushes each piece. The
 * first failed write stops the recording for good.
 */
#include "host/desktop/SessionRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace desktop {

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::string& path, const SessionScript& header,
                                                       std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The recorder owns the file from here on, so the early return below closes it through the
    // destructor.
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file, path));
    if (!recorder->write(header.headerText())) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return recorder;
}

SessionRecorder::~SessionRecorder() { std::fclose(_file); }

void SessionRecorder::record(int frame, const engine::ViewInput& input) {
    write(SessionScript::inputLine(frame, input));
}

bool SessionRecorder::finish(int frames) { return write(SessionScript::endLine(frames)) && !_failed; }

bool SessionRecorder::write(const std::string& text) {
    // Nothing is written after a failure, so the file cannot continue past a gap, and finish()
    // still reports it.
    if (_failed) {
        return false;
    }
    if (std::fputs(text.c_str(), _file) < 0 || std::fflush(_file) != 0) {
        // One line for a full disk, not one per input.
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "the session recording %s stops: %s",
                           _path.c_str(), std::strerror(errno));
        _failed = true;
        return false;
    }
    return true;
}

} // namespace desktop
