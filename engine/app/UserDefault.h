#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DataFolderLock;

/// The persistent key/value store of texts, kept in SQLite as "UserDefault.sqlite" in the
/// writable directory. Writes gather in one transaction until flush(), which makes them
/// durable together (WAL journal, synchronous FULL), so a write followed by flush survives a
/// crash or power loss the moment flush returns true. Keys and values go to SQLite as bound
/// parameters only.
///
/// One process owns a data folder at a time, by a lock file beside the store. A run that
/// cannot own it, or cannot write the file (read-only folder, no such place), still reads
/// what the file holds, but every write fails: nothing a caller is told is kept is lost when
/// the owner writes, and nothing it is told failed shows up next time. Main thread only.
class UserDefault {
public:
    /// The current run's store, opened on first use in the writable directory; never null.
    static UserDefault* getInstance();
    /// Flushes and closes the store; the next getInstance() opens it again (tests).
    static void destroyInstance();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    /// The text stored under `key`, or the empty string when there is none.
    std::string getStringForKey(const std::string& key) const;
    /// The text stored under `key`, or `defaultValue` when there is none.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) const;
    /// Stores `value` under `key` until flush(). False when the store cannot take it; the
    /// writes since the last flush are then undone, and the store reads as before them.
    bool setStringForKey(const std::string& key, const std::string& value);
    /// Removes `key` until flush(); false as setStringForKey.
    bool deleteValueForKey(const std::string& key);
    /// Commits every write since the last flush as one durable transaction. False when they
    /// could not be kept (a full disk, a write error, an earlier write that failed): none of
    /// them is, and the store reads as before them. Once a write has failed, every write until
    /// this flush fails too, so that no part of a group of writes is kept without the rest.
    bool flush();

    /// Opens a batch: the writes until commitBatch() or discardBatch() are kept together or
    /// not at all. Meanwhile flush() commits nothing and only says whether the writes so far
    /// can still be kept. Reads see the batch's writes at once.
    void beginBatch();
    /// Closes the batch and commits its writes as flush() does: all of them durable, or none.
    bool commitBatch();
    /// Closes the batch and undoes its writes.
    void discardBatch();

    /// False when every write of this run fails; whyNotWritable() says why.
    bool isWritable() const { return _whyNotWritable.empty(); }
    /// True when the store found was damaged, was kept aside, and this run began afresh
    /// without what it held (the player's progress could not be read).
    bool startedAfresh() const { return _startedAfresh; }
    const std::string& whyNotWritable() const { return _whyNotWritable; }
    const std::string& getFilePath() const { return _path; }

private:
    struct Statements;

    explicit UserDefault(std::string path);
    void openOrStartAfresh();
    bool openForWriting(std::string& why, bool& notAStore, std::vector<std::pair<std::string, std::string>>& carried);
    bool carryOver(const std::vector<std::pair<std::string, std::string>>& settings);
    void openForReading();
    bool openReadOnly(const std::string& uri);
    void refuseWrites(const std::string& why);
    void close();
    bool beginWriting();
    bool wrote(bool done, const std::string& what);
    void undoPendingWrites();

    std::string _path;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    std::unique_ptr<DataFolderLock> _lock;
    std::string _whyNotWritable;
    bool _startedAfresh = false;
    bool _pendingWritesLost = false; // a failed write undid writes the next flush must not claim
    bool _failing = false;           // the last write failed; logged once until one succeeds
    bool _inBatch = false;
};

} // namespace engine
