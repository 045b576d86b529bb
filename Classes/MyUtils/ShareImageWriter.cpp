/*
 * Saves a picture on a worker thread and brings the result back through the scheduler. write
 * counts the job and starts the thread, writeFile produces the file, and finished lowers the
 * count, calls `done` and runs the waiting tasks. Count and waiting list are touched on the main
 * thread only, so they need no lock.
 */
#include "MyUtils/ShareImageWriter.h"

#include <cstdio>

#include "engine/app/Director.h"
#include "engine/app/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"

ShareImageWriter& ShareImageWriter::getInstance() { return engine::EngineContext::current().state<ShareImageWriter>(); }

ShareImageWriter::~ShareImageWriter() {
    // A thread whose work has ended stays joinable until joined, and destroying a joinable
    // std::thread terminates the program.
    if (_thread.joinable()) {
        _thread.join();
    }
}

void ShareImageWriter::write(engine::Image picture, const std::string& path, Done done) {
    if (_thread.joinable()) {
        _thread.join(); // one write at a time, so the later picture is the one that stays
    }
    ++_writesInFlight;
    // The writer goes with the run before its director, so the scheduler is there when the
    // write ends.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    _thread = std::thread([this, scheduler, picture = std::move(picture), path, done = std::move(done)] {
        const bool written = writeFile(picture, path);
        scheduler->runOnMainThread([this, done, written] { finished(done, written); });
    });
}

bool ShareImageWriter::writeFile(const engine::Image& picture, const std::string& path) {
    const std::string part = path + ".part";
    if (!picture.saveToFile(part, false)) {
        std::remove(path.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        engine::log("cannot move the share picture into place at '%s'", path.c_str());
        std::remove(part.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

void ShareImageWriter::finished(const Done& done, bool written) {
    --_writesInFlight;
    if (done) {
        done(written);
    }
    // The join in write waits for the earlier file, not for its queued `done`, so the count can
    // reach 2; the first call then leaves 1 and the tasks wait for the second.
    if (isWriting()) {
        return;
    }
    // Emptied before the loop, because a task may start a write and queue new tasks while the old
    // ones are being run.
    std::vector<std::function<void()>> waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& task : waiting) {
        task();
    }
}

void ShareImageWriter::whenFinished(std::function<void()> task) {
    if (isWriting()) {
        _waiting.push_back(std::move(task));
    } else {
        task();
    }
}
