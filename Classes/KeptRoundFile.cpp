/*
 * Keeps one round on disk without making the caller wait. keep() turns the round into text and
 * leaves it in the single slot `_waiting`; the writer thread takes it, writes a ".part" file and
 * renames that into place. giveUp() raises `_era`, which stops a job already taken from being
 * renamed. `_mutex` guards the slot, `_writing` and the era, and is released during the slow
 * writing. read() goes through KeptRound::fromText and moves a file it cannot use out of the way.
 */
#include "KeptRoundFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/base/Log.h"
#include "engine/base/WholeFile.h"
#include "engine/scheduler/Scheduler.h"

namespace {

constexpr const char* kAsideSuffix = ".set-aside";
// A field of 30 rows is under 1 KB; anything far larger is no kept round.
constexpr std::uint64_t kLargestFile = 64 * 1024;

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text, so the loop goes on from where it stopped. A
        // signal is no failure; a return of 0 counts as one, or the loop might never end.
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Written and on the disk, or false with errno telling why.
bool writeSynced(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool done = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may change errno, and the caller logs it.
    const int error = errno;
    // close stands first so that it runs even when the write failed; the other order would leak
    // the descriptor.
    done = ::close(fd) == 0 && done;
    errno = done ? 0 : error;
    return done;
}

// The rename into place is only durable once the folder that holds the name is synced.
void syncFolderOf(const std::string& path) {
    int fd = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

KeptRoundFile& KeptRoundFile::getInstance() { return engine::EngineContext::current().state<KeptRoundFile>(); }

KeptRoundFile::~KeptRoundFile() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so that the writer cannot miss it between testing its condition and
        // going to sleep.
        _stopping = true;
    }
    _changed.notify_all();
    if (_writer.joinable()) {
        _writer.join();
    }
}

bool KeptRoundFile::isKeeping() const { return _enabled && engine::UserDefault::getInstance()->isWritable(); }

std::string KeptRoundFile::path() const { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

void KeptRoundFile::keep(const KeptRound& round, Done done) {
    if (!isKeeping()) {
        if (done) {
            done(false);
        }
        return;
    }
    startWriter();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_waiting && _waiting->done) {
            // Replaced before it was written: its caller hears about the newer one instead.
            Done older = std::move(_waiting->done);
            Done newer = std::move(done);
            // Both callers get the result of the newer write. With A waiting and B arriving, A's
            // callback and then B's run with B's outcome; a third round wraps this pair again.
            done = [older, newer](bool kept) {
                older(kept);
                if (newer) {
                    newer(kept);
                }
            };
        }
        // The era is stamped under the same lock giveUp() takes, so a job belongs clearly to
        // before or after it.
        _waiting = Job{round.toText(), _era, std::move(done)};
    }
    _changed.notify_all();
}

void KeptRoundFile::giveUp() {
    // Held across the removal, because the writer renames under the same lock. A rename that came
    // first is removed here; one that comes later finds a raised era and is dropped.
    std::lock_guard<std::mutex> lock(_mutex);
    _waiting.reset();
    ++_era;
    if (std::remove(path().c_str()) != 0 && errno != ENOENT) {
        engine::log("cannot remove the kept round '%s': %s", path().c_str(), std::strerror(errno));
    }
}

void KeptRoundFile::startWriter() {
    if (!_writer.joinable()) {
        _writer = std::thread([this] { writeLoop(); });
    }
}

void KeptRoundFile::writeLoop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _waiting || _stopping; });
        // `_waiting` is tested before stopping matters, so a last job is still written before the
        // thread ends.
        if (!_waiting) {
            return;
        }
        Job job = std::move(*_waiting);
        // Moving from an optional leaves it engaged, so it is emptied explicitly; otherwise the
        // loop would take the same job again.
        _waiting.reset();
        // Set before the lock is released, so waitUntilWritten() never sees an empty slot while a
        // job is in hand.
        _writing = true;
        // writeDurably locks `_mutex` itself, and a std::mutex cannot be locked twice by one
        // thread.
        lock.unlock();
        const bool kept = writeDurably(job);
        if (job.done && !_stopping) {
            engine::Director::getInstance()->getScheduler()->runOnMainThread([done = job.done, kept] { done(kept); });
        }
        lock.lock();
        _writing = false;
        _changed.notify_all();
    }
}

bool KeptRoundFile::writeDurably(const Job& job) {
    const std::string target = path();
    // Next to the target, so the rename stays within one file system and replaces the old file in
    // one step.
    const std::string part = target + ".part";
    if (!writeSynced(part, job.text)) {
        // `_failing` is touched only on the writer thread and needs no lock.
        if (!_failing) {
            engine::log("cannot keep the round in '%s': %s", part.c_str(), std::strerror(errno));
        }
        _failing = true;
        std::remove(part.c_str());
        return false;
    }
    {
        // A round given up meanwhile must not come back.
        std::lock_guard<std::mutex> lock(_mutex);
        if (job.era != _era || std::rename(part.c_str(), target.c_str()) != 0) {
            std::remove(part.c_str());
            return false;
        }
    }
    syncFolderOf(target);
    _failing = false;
    return true;
}

void KeptRoundFile::waitUntilWritten() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return !_waiting && !_writing; });
}

std::optional<KeptRound> KeptRoundFile::read(const std::string& shape) {
    if (!isKeeping()) {
        return std::nullopt;
    }
    std::string text;
    std::string why;
    std::error_code missing;
    // The error_code form does not throw; a path that cannot be examined counts as no kept round.
    if (!std::filesystem::exists(path(), missing)) {
        return std::nullopt;
    }
    if (!engine::readWholeFile(path(), text, why, kLargestFile)) {
        setAside("it cannot be read: " + why);
        return std::nullopt;
    }
    std::optional<KeptRound> round = KeptRound::fromText(text, why);
    if (!round) {
        setAside(why);
        return std::nullopt;
    }
    if (round->shape != shape) {
        setAside("it was laid out for a screen of " + round->shape + ", this one is " + shape);
        return std::nullopt;
    }
    return round;
}

void KeptRoundFile::setAside(const std::string& why) {
    const std::string aside = path() + kAsideSuffix;
    // A file set aside earlier under this name is replaced, so at most one is there.
    if (std::rename(path().c_str(), aside.c_str()) == 0) {
        engine::log("the kept round '%s' cannot be used (%s); set it aside as '%s'", path().c_str(), why.c_str(),
                    aside.c_str());
    } else {
        engine::log("the kept round '%s' cannot be used (%s) nor set aside: %s", path().c_str(), why.c_str(),
                    std::strerror(errno));
    }
}
