#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/render/Image.h"

/// Encodes the share picture as PNG and writes it on a background thread, so that the frame
/// the result panel slides in on only draws and reads the picture back. The outcome comes
/// back on the main thread; whatever shares the file waits until it is complete. One per run;
/// main thread only.
class ShareImageWriter : public engine::ContextState {
public:
    /// Receives whether the file was written.
    using Done = std::function<void(bool written)>;

    static ShareImageWriter& getInstance();
    ShareImageWriter() = default;
    ShareImageWriter(const ShareImageWriter&) = delete;
    ShareImageWriter& operator=(const ShareImageWriter&) = delete;
    /// Waits for a write in progress, so that the process never leaves half a picture.
    ~ShareImageWriter() override;

    /// Writes `picture` without transparency to `path` through a temporary file beside it, so
    /// the path never holds half a picture; a failed write leaves no file at `path` (a stale
    /// one would show another score). `done` runs on the main thread, in a later frame.
    void write(engine::Image picture, const std::string& path, Done done);
    /// True from write until its `done` has run.
    bool isWriting() const { return _writesInFlight > 0; }
    /// Runs `task` now when nothing is being written, else right after the last write's `done`.
    void whenFinished(std::function<void()> task);

private:
    static bool writeFile(const engine::Image& picture, const std::string& path);
    void finished(const Done& done, bool written);

    std::thread _thread;
    int _writesInFlight = 0;
    std::vector<std::function<void()>> _waiting;
};
