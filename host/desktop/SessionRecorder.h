#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/ViewInput.h"
#include "host/desktop/SessionScript.h"

namespace desktop {

/// Writes a session to its file as it is played: the header at once, then each input as it
/// arrives, flushed, so that a session that ends in a crash still replays up to it.
class SessionRecorder {
public:
    /// Null, with `error` set, when the file cannot be written.
    static std::unique_ptr<SessionRecorder> open(const std::string& path, const SessionScript& header,
                                                 std::string& error);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// `input` arrived before frame `frame` (1 for the first).
    void record(int frame, const engine::ViewInput& input);
    /// The session ended after `frames` frames; false when the file could not be completed.
    bool finish(int frames);

private:
    SessionRecorder(std::FILE* file, std::string path) : _file(file), _path(std::move(path)) {}
    bool write(const std::string& text);

    std::FILE* _file;
    std::string _path;
    bool _failed = false;
};

} // namespace desktop
