/*
 * Keeps one SQLite row per purchase, with a flag for whether the game has received it. record
 * inserts the row with the flag at 0 and returns its number, markHandedOver sets the flag for that
 * number, and pending lists the rows still at 0. A null connection stands for a store that could
 * not be opened: no statement can be prepared then, so the methods log the failure and report 0,
 * false or an empty list.
 */
#include "host/desktop/SandboxStore.h"

#include <sqlite3.h>

#include "engine/base/Log.h"

namespace desktop {

namespace {

void logFailure(sqlite3* db, const char* what) {
    engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "sandbox store: %s failed: %s", what,
                       db != nullptr ? sqlite3_errmsg(db) : "no database");
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A null database or refused SQL leaves the pointer null, which the methods test through
        // operator bool before binding.
        if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            _statement = nullptr;
        }
    }
    // Finalising null does nothing. Statements are local to a method, so they are gone before the
    // store closes its connection.
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return _statement != nullptr; }
    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement = nullptr;
};

} // namespace

SandboxStore::SandboxStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        logFailure(_db, "opening the book of purchases");
        sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    // A purchase must survive a crash right after it was made.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS purchases (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " product TEXT NOT NULL, handed_over INTEGER NOT NULL DEFAULT 0)";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        logFailure(_db, "creating the book of purchases");
        sqlite3_close(_db);
        _db = nullptr;
    }
}

SandboxStore::~SandboxStore() { sqlite3_close(_db); }

std::int64_t SandboxStore::record(const std::string& product) {
    Statement insert(_db, "INSERT INTO purchases (product) VALUES (?)");
    if (!insert) {
        logFailure(_db, "preparing a purchase");
        return 0;
    }
    sqlite3_bind_text(insert.get(), 1, product.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        logFailure(_db, "writing a purchase down");
        return 0;
    }
    // AUTOINCREMENT numbers start at 1 here, which leaves 0 free to mean failure.
    return sqlite3_last_insert_rowid(_db);
}

void SandboxStore::markHandedOver(std::int64_t purchase) {
    Statement update(_db, "UPDATE purchases SET handed_over = 1 WHERE id = ?");
    if (!update) {
        logFailure(_db, "preparing a hand-over");
        return;
    }
    sqlite3_bind_int64(update.get(), 1, purchase);
    if (sqlite3_step(update.get()) != SQLITE_DONE) {
        logFailure(_db, "marking a purchase handed over");
    }
}

std::vector<std::pair<std::int64_t, std::string>> SandboxStore::pending() const {
    std::vector<std::pair<std::int64_t, std::string>> purchases;
    Statement query(_db, "SELECT id, product FROM purchases WHERE handed_over = 0 ORDER BY id");
    if (!query) {
        logFailure(_db, "reading the purchases");
        return purchases;
    }
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        // The text belongs to SQLite and lasts only until the next step, so it is copied into the
        // list at once. A std::string cannot be built from null, hence the test.
        const auto* product = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 1));
        purchases.emplace_back(sqlite3_column_int64(query.get(), 0), product != nullptr ? product : "");
    }
    return purchases;
}

// Counts rows whether handed over or not, so a purchase still on its way is owned already.
bool SandboxStore::owns(const std::string& product) const {
    Statement query(_db, "SELECT 1 FROM purchases WHERE product = ? LIMIT 1");
    if (!query) {
        logFailure(_db, "reading the purchases");
        return false;
    }
    sqlite3_bind_text(query.get(), 1, product.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

} // namespace desktop
