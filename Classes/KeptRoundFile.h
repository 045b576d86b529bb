#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "KeptRound.h"
#include "engine/app/EngineContext.h"

/// The round kept in the data folder ("kept-round.txt"). Writes go durably (written, synced,
/// renamed into place, the folder synced) on a thread of their own, so that a landing's frame
/// never waits for the disk; a newer round replaces one still waiting to be written. Giving a
/// round up removes the file before it returns, and no write asked for earlier comes back.
/// Off until the host turns it on, and only while this run owns the data folder. One a run: it
/// goes with the run's engine context, its writer finished. Main thread only.
class KeptRoundFile : public engine::ContextState {
public:
    static constexpr const char* kFileName = "kept-round.txt";
    /// Called on the main thread with whether the round is on disk.
    using Done = std::function<void(bool kept)>;

    static KeptRoundFile& getInstance();
    KeptRoundFile() = default;
    KeptRoundFile(const KeptRoundFile&) = delete;
    KeptRoundFile& operator=(const KeptRoundFile&) = delete;
    /// Finishes the write that is waiting, so that a run that ends keeps its last rest.
    ~KeptRoundFile() override;

    /// The desktop turns keeping off for seeded and replayed runs.
    void setEnabled(bool enabled) { _enabled = enabled; }
    /// On, and this run may write the data folder.
    bool isKeeping() const;

    /// Keeps `round` in the background; `done`, when given, runs on the main thread once it is
    /// on disk or has failed (at once when keeping is off).
    void keep(const KeptRound& round, Done done = {});
    /// The round ended: its file goes now.
    void giveUp();
    /// The kept round, when there is one for a screen of `shape`. One that cannot be used is
    /// set aside as "kept-round.txt.set-aside" with one log line.
    std::optional<KeptRound> read(const std::string& shape);
    /// Waits until nothing is left to write (tests, the end of the run).
    void waitUntilWritten();

    std::string path() const;

private:
    struct Job {
        std::string text;
        std::uint64_t era = 0;
        Done done;
    };
    void startWriter();
    void writeLoop();
    bool writeDurably(const Job& job);
    void setAside(const std::string& why);

    bool _enabled = false;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<Job> _waiting;
    bool _writing = false;
    bool _stopping = false;
    bool _failing = false;  // the last write failed: logged once until one succeeds
    std::uint64_t _era = 0; // raised when a round is given up; older jobs are not put in place
    std::thread _writer;
};
