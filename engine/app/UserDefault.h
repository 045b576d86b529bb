#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key/value store of texts, kept in SQLite as "UserDefault.sqlite" in the
/// writable directory. Writes gather in one transaction until flush(), which makes them
/// durable together (WAL journal, synchronous FULL), so a write followed by flush survives a
/// crash or power loss the moment flush returns. Keys and values go to SQLite as bound
/// parameters only. Main thread only.
class UserDefault {
public:
    /// The process-wide store, opened on first use in the writable directory; never null.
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
    /// Stores `value` under `key`; durable once flush() returns.
    void setStringForKey(const std::string& key, const std::string& value);
    /// Removes `key`; durable once flush() returns.
    void deleteValueForKey(const std::string& key);
    /// Commits every write since the last flush as one durable transaction.
    void flush();

    /// Where the store lives (":memory:" when no file could be opened).
    const std::string& getFilePath() const { return _path; }

private:
    struct Statements;

    explicit UserDefault(std::string path);
    void openOrStartAfresh();
    bool open(const std::string& path, bool durable, std::string& why, bool& notAStore);
    void close();
    void beginWriting();
    std::string moveAside() const;

    std::string _path;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
};

} // namespace engine
