#include "engine/app/UserDefault.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "UserDefault.sqlite";
constexpr const char* kInMemory = ":memory:";
constexpr int kBusyMilliseconds = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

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
        sqlite3_clear_bindings(_statement);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    StatementRun& bind(int index, const std::string& text) {
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    int step() { return sqlite3_step(_statement); }
    std::string columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }

private:
    sqlite3_stmt* _statement;
};

// Result codes that mean the file holds something other than a healthy store of ours.
bool meansNotAStore(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

int prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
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
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

} // namespace

struct UserDefault::Statements {
    Statement select;
    Statement upsert;
    Statement remove;
};

UserDefault* UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
    }
    return slot.get();
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

UserDefault::UserDefault(std::string path) : _path(std::move(path)), _statements(std::make_unique<Statements>()) {
    openOrStartAfresh();
}

UserDefault::~UserDefault() {
    flush();
    close();
}

void UserDefault::openOrStartAfresh() {
    std::string why;
    bool notAStore = false;
    if (open(_path, true, why, notAStore)) {
        return;
    }
    if (notAStore) {
        std::string aside = moveAside();
        if (!aside.empty()) {
            logMessage(LogLevel::Error, LogCategory::Engine,
                       "settings store '%s' is not a valid store (%s); kept it as '%s' and started a fresh one",
                       _path.c_str(), why.c_str(), aside.c_str());
            if (open(_path, true, why, notAStore)) {
                return;
            }
        }
    }
    logMessage(LogLevel::Error, LogCategory::Engine,
               "cannot open the settings store '%s' (%s); settings will not be kept after this run", _path.c_str(),
               why.c_str());
    _path = kInMemory;
    bool opened = open(_path, false, why, notAStore);
    ENGINE_ASSERT(opened, "an in-memory settings store could not be opened");
}

bool UserDefault::open(const std::string& path, bool durable, std::string& why, bool& notAStore) {
    auto fail = [&](int code, std::string reason) {
        why = std::move(reason);
        notAStore = meansNotAStore(code);
        close();
        return false;
    };
    int code = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        return fail(code, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    }
    sqlite3_busy_timeout(_db, kBusyMilliseconds);
    // A file kept aside must be exactly what was found: so no checkpoint on closing a rejected
    // file (it would write its journal into it), and everything that could reject the file runs
    // before the switch to WAL, which rewrites its header.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    if ((code = queryText(_db, "PRAGMA quick_check", check)) != SQLITE_OK) {
        return fail(code, sqlite3_errmsg(_db));
    }
    if (check != "ok") {
        return fail(SQLITE_CORRUPT, "integrity check: " + check);
    }
    if ((code = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (code = prepare(_db, "SELECT value FROM settings WHERE key = ?1", _statements->select)) != SQLITE_OK ||
        (code = prepare(_db, kUpsert, _statements->upsert)) != SQLITE_OK ||
        (code = prepare(_db, "DELETE FROM settings WHERE key = ?1", _statements->remove)) != SQLITE_OK) {
        return fail(code, sqlite3_errmsg(_db));
    }
    std::string journal;
    if ((code = queryText(_db, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK ||
        (code = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code, sqlite3_errmsg(_db));
    }
    if (durable && journal != "wal") {
        return fail(SQLITE_CANTOPEN, "the WAL journal is not available, got '" + journal + "'");
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

void UserDefault::close() {
    *_statements = Statements{};
    sqlite3_close(_db);
    _db = nullptr;
}

std::string UserDefault::getStringForKey(const std::string& key) const { return getStringForKey(key, ""); }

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

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    beginWriting();
    StatementRun run(_statements->upsert.get());
    if (run.bind(1, key).bind(2, value).step() != SQLITE_DONE) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot store setting '%s': %s", key.c_str(),
                   sqlite3_errmsg(_db));
    }
}

void UserDefault::deleteValueForKey(const std::string& key) {
    beginWriting();
    StatementRun run(_statements->remove.get());
    if (run.bind(1, key).step() != SQLITE_DONE) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot delete setting '%s': %s", key.c_str(),
                   sqlite3_errmsg(_db));
    }
}

void UserDefault::beginWriting() {
    if (sqlite3_get_autocommit(_db) && sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot start writing settings: %s", sqlite3_errmsg(_db));
    }
}

void UserDefault::flush() {
    if (sqlite3_get_autocommit(_db)) {
        return;
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logMessage(LogLevel::Error, LogCategory::Engine,
                   "cannot save settings, the writes since the last flush are lost: %s", sqlite3_errmsg(_db));
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::string UserDefault::moveAside() const {
    std::string aside;
    std::error_code probe;
    for (int n = 1; n <= 1000; ++n) {
        aside = _path + ".corrupt-" + std::to_string(n);
        // A name that cannot be looked at counts as taken; a folder that cannot be looked into
        // at all leaves the last name, and the rename below says why it fails.
        if (!fs::exists(aside, probe) && !probe) {
            break;
        }
    }
    std::error_code error;
    fs::rename(_path, aside, error);
    // The journal beside a broken file belongs to it and may hold the latest writes; it goes
    // aside with it, where a fresh store would only delete it.
    if (!error && fs::exists(_path + "-wal", probe)) {
        fs::rename(_path + "-wal", aside + "-wal", error);
    }
    if (error) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot move the settings store '%s' aside: %s", _path.c_str(),
                   error.message().c_str());
        return {};
    }
    fs::remove(_path + "-shm", error);
    return aside;
}

} // namespace engine
