#include "engine/app/UserDefault.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/app/DataFolderLock.h"
#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"
#include "engine/app/SqliteFile.h"
#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "UserDefault.sqlite";
constexpr const char* kLockFileName = "data-folder.lock";
// How long SQLite keeps retrying when another connection holds a lock, before it reports the
// database as busy.
constexpr int kBusyMilliseconds = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
// Here excluded names the row the insert proposed, so writing a key again replaces its value
// instead of failing on the primary key.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
// The journal is folded back into the store every 256 pages and cut back to 1 MiB after
// that, so a store rewritten all day stays about as large as what it holds.
constexpr const char* kBoundedJournal = "PRAGMA wal_autocheckpoint=256; PRAGMA journal_size_limit=1048576";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One run of a prepared statement; resetting it afterwards releases its locks and snapshot.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementRun() {
        sqlite3_reset(_statement);
        // Frees the copies of key and value that bind made, which a reset alone would keep until
        // the next run.
        sqlite3_clear_bindings(_statement);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    StatementRun& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
        // this call. The explicit length keeps text with a zero byte in it whole. Parameters count
        // from 1, while result columns count from 0.
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    int step() { return sqlite3_step(_statement); }
    std::string columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        // The text is fetched before its byte count, because the fetch may convert the value and
        // so change its length. It is copied since the pointer dies with the next step or reset.
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }

private:
    sqlite3_stmt* _statement;
};

int prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long. On
    // failure prepared stays null, so the caller's statement ends up empty.
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return code;
}

// Runs `sql` and keeps the text of the first column of its first row, if it gives one.
int queryText(sqlite3* db, const char* sql, std::string& text) {
    Statement statement;
    int code = prepare(db, sql, statement);
    if (code != SQLITE_OK) {
        return code;
    }
    StatementRun run(statement.get());
    code = run.step();
    if (code == SQLITE_ROW) {
        text = run.columnText(0);
    }
    // A query that gives no row still counts as a success and leaves text untouched, so a caller
    // that needs an answer has to look at the text too.
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// False when the file refuses writes as such (a header that allows only reading): one is
// tried and undone. A full disk or an I/O error says nothing of the file, and the probe leaves
// no transaction open whatever became of it.
bool takesWrites(sqlite3* db) {
    const int code = sqlite3_exec(db,
                                  "SAVEPOINT probe; INSERT INTO settings (key, value) VALUES ('', '') "
                                  "ON CONFLICT (key) DO NOTHING",
                                  nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK TO probe; RELEASE probe", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return (code & 0xff) != SQLITE_READONLY;
}

void readAllSettings(sqlite3* db, std::vector<std::pair<std::string, std::string>>& settings) {
    Statement all;
    if (prepare(db, "SELECT key, value FROM settings", all) != SQLITE_OK) {
        return;
    }
    StatementRun run(all.get());
    while (run.step() == SQLITE_ROW) {
        settings.emplace_back(run.columnText(0), run.columnText(1));
    }
}

} // namespace

// Only select is filled when the store is opened for reading; upsert and remove are then empty,
// and beginWriting turns writes away before they are used.
struct UserDefault::Statements {
    Statement select;
    Statement upsert;
    Statement remove;
};

UserDefault* UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& slot = EngineContext::current()._store;
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
    }
    return slot.get();
}

void UserDefault::destroyInstance() { EngineContext::current()._store.reset(); }

UserDefault::UserDefault(std::string path) : _path(std::move(path)), _statements(std::make_unique<Statements>()) {
    openOrStartAfresh();
}

UserDefault::~UserDefault() {
    // Closing a connection with a transaction open rolls it back, so the pending writes are
    // committed first.
    flush();
    close();
}

void UserDefault::openOrStartAfresh() {
    _lock = std::make_unique<DataFolderLock>((fs::path(_path).parent_path() / kLockFileName).string());
    if (!_lock->isHeld()) {
        refuseWrites(_lock->whyNotHeld());
        return;
    }
    std::string why;
    bool notAStore = false;
    std::vector<std::pair<std::string, std::string>> carried;
    if (openForWriting(why, notAStore, carried)) {
        return;
    }
    if (notAStore) {
        std::string aside = sqlite_file::keepAside(_path);
        if (!aside.empty()) {
            logMessage(LogLevel::Error, LogCategory::Engine,
                       "settings store '%s' is not a valid store (%s); kept it as '%s' and started a fresh one%s",
                       _path.c_str(), why.c_str(), aside.c_str(), carried.empty() ? "" : " with the settings it held");
            std::vector<std::pair<std::string, std::string>> none;
            if (openForWriting(why, notAStore, none) && carryOver(carried)) {
                _startedAfresh = carried.empty();
                return;
            }
        }
    }
    refuseWrites(why);
}

// Settings read from a store kept aside, written to the fresh one as one durable change.
bool UserDefault::carryOver(const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& [key, value] : settings) {
        if (!setStringForKey(key, value)) {
            return false;
        }
    }
    return flush();
}

bool UserDefault::openForWriting(std::string& why, bool& notAStore,
                                 std::vector<std::pair<std::string, std::string>>& carried) {
    auto fail = [&](int code, std::string reason) {
        why = std::move(reason);
        notAStore = sqlite_file::meansNotAStore(code);
        close();
        return false;
    };
    int code = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        return fail(code, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    }
    sqlite3_busy_timeout(_db, kBusyMilliseconds);
    // A file kept aside must be exactly what was found: so no checkpoint on closing a rejected
    // file (it would write its journal into it), and everything that could reject the file runs
    // before the switch to WAL, which rewrites its header.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    if ((code = sqlite_file::quickCheck(_db, check)) != SQLITE_OK) {
        return fail(code, check);
    }
    if ((code = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (code = prepare(_db, kSelect, _statements->select)) != SQLITE_OK ||
        (code = prepare(_db, kUpsert, _statements->upsert)) != SQLITE_OK ||
        (code = prepare(_db, "DELETE FROM settings WHERE key = ?1", _statements->remove)) != SQLITE_OK) {
        return fail(code, sqlite3_errmsg(_db));
    }
    // A header that allows only reading (its write version above 2) opens and reads, but then
    // refuses every write: such a file is damaged, and what it holds is taken along.
    if (!takesWrites(_db)) {
        readAllSettings(_db, carried);
        fail(SQLITE_READONLY, "its header allows only reading");
        notAStore = true;
        return false;
    }
    std::string journal;
    if ((code = queryText(_db, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK ||
        (code = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (code = sqlite3_exec(_db, kBoundedJournal, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code, sqlite3_errmsg(_db));
    }
    if (journal != "wal") {
        return fail(SQLITE_CANTOPEN, "the WAL journal is not available, got '" + journal + "'");
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

void UserDefault::refuseWrites(const std::string& why) {
    // isWritable() goes by this text being empty, so why must say something.
    _whyNotWritable = why;
    openForReading();
    logMessage(LogLevel::Error, LogCategory::Engine, "settings store '%s' cannot be written (%s); %s", _path.c_str(),
               why.c_str(),
               _db ? "this run reads it as it is and keeps no changes" : "this run starts empty and keeps nothing");
    // Reads and flush use the connection without checking it, so there must be one. With an empty
    // table in memory, reads find no row and give the caller's default.
    if (!_db) {
        bool opened = openReadOnly(":memory:");
        ENGINE_ASSERT(opened, "an in-memory settings store could not be opened");
    }
}

void UserDefault::openForReading() {
    // Without a journal beside it the file alone is the data, read as it stands: no journal or
    // shared memory is made in a folder this run may not own. With one, a read-only connection
    // sees the owner's latest writes; where its shared memory cannot be had (a read-only
    // folder) the file is read as it stands, which leaves out only writes never checkpointed.
    std::error_code probe;
    if (!fs::exists(_path, probe)) {
        return;
    }
    if (!fs::exists(_path + "-wal", probe) || !openReadOnly(sqlite_file::fileUri(_path, "mode=ro"))) {
        openReadOnly(sqlite_file::fileUri(_path, "immutable=1"));
    }
}

bool UserDefault::openReadOnly(const std::string& uri) {
    // The store in memory has to be writable because its table is created below. The file URIs
    // need the URI flag, or SQLite would take their options as part of the name.
    int flags = uri == ":memory:" ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    std::string why;
    bool opened = sqlite3_open_v2(uri.c_str(), &_db, flags, nullptr) == SQLITE_OK &&
                  sqlite3_busy_timeout(_db, kBusyMilliseconds) == SQLITE_OK &&
                  sqlite_file::quickCheck(_db, why) == SQLITE_OK &&
                  (uri != ":memory:" || sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK) &&
                  prepare(_db, kSelect, _statements->select) == SQLITE_OK;
    if (!opened) {
        close();
    }
    return opened;
}

// The statements are finalized first, since sqlite3_close refuses to close a connection that still
// has some. A null connection is ignored, so closing twice does no harm.
void UserDefault::close() {
    *_statements = Statements{};
    sqlite3_close(_db);
    _db = nullptr;
}

std::string UserDefault::getStringForKey(const std::string& key) const { return getStringForKey(key, ""); }

// Reads go through the connection that holds the open transaction, so they see writes not yet
// flushed. A stored empty text is returned as such; the default stands in only when there is no
// row or the read fails.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    StatementRun run(_statements->select.get());
    int code = run.bind(1, key).step();
    if (code == SQLITE_ROW) {
        return run.columnText(0);
    }
    if (code != SQLITE_DONE) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot read setting '%s': %s", key.c_str(),
                   sqlite3_errmsg(_db));
    }
    return defaultValue;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Without a transaction open, SQLite would commit this statement by itself instead of leaving
    // it to flush().
    if (!beginWriting()) {
        return false;
    }
    StatementRun run(_statements->upsert.get());
    return wrote(run.bind(1, key).bind(2, value).step() == SQLITE_DONE, "store setting '" + key + "'");
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    if (!beginWriting()) {
        return false;
    }
    StatementRun run(_statements->remove.get());
    // Deleting a key that is not stored also ends in SQLITE_DONE and counts as a success.
    return wrote(run.bind(1, key).step() == SQLITE_DONE, "delete setting '" + key + "'");
}

bool UserDefault::beginWriting() {
    if (!isWritable() || _pendingWritesLost) {
        return false;
    }
    if (!sqlite3_get_autocommit(_db)) {
        return true;
    }
    return wrote(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK,
                 "start writing settings");
}

bool UserDefault::wrote(bool done, const std::string& what) {
    if (done) {
        return true;
    }
    // A full disk fails every write until space comes back: one line for the whole spell.
    if (!_failing) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot %s: %s; the writes since the last save are not kept",
                   what.c_str(), sqlite3_errmsg(_db));
    }
    _failing = true;
    undoPendingWrites();
    _pendingWritesLost = true;
    return false;
}

void UserDefault::undoPendingWrites() {
    if (!sqlite3_get_autocommit(_db)) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool UserDefault::flush() {
    if (_inBatch) {
        return !_pendingWritesLost;
    }
    if (sqlite3_get_autocommit(_db)) {
        bool kept = !_pendingWritesLost;
        _pendingWritesLost = false;
        return kept;
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        wrote(false, "save settings");
        _pendingWritesLost = false;
        return false;
    }
    if (_failing) {
        logMessage(LogLevel::Info, LogCategory::Engine, "settings are saved again");
        _failing = false;
    }
    return true;
}

void UserDefault::beginBatch() {
    ENGINE_ASSERT(!_inBatch, "a settings batch opened inside another");
    _inBatch = true;
}

bool UserDefault::commitBatch() {
    _inBatch = false;
    return flush();
}

void UserDefault::discardBatch() {
    _inBatch = false;
    undoPendingWrites();
    _pendingWritesLost = false;
}

} // namespace engine
