/*
 * Writes each purchase down as a row with an order id and a flag that tells whether it was handed
 * over. record() inserts with the flag at 0, pending() lists the rows still at 0, and
 * markHandedOver() sets it to 1; no row is deleted, so owns() can answer from all of them. When
 * the constructor had to put a damaged book aside, carryOver() copies its readable rows into the
 * new one before any other call. The methods share one connection, and a missing one shows up in
 * them as a statement that could not be prepared.
 */
#include "host/desktop/SandboxStore.h"

#include <sqlite3.h>

#include "engine/app/SqliteFile.h"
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
    // A missing connection and SQL that does not compile both leave a null statement, so callers
    // need one test for both. The column checks below rely on this: a query naming an unknown
    // column fails here.
    Statement(sqlite3* db, const char* sql) {
        if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return _statement != nullptr; }
    sqlite3_stmt* get() const { return _statement; }
    // Copies the text, because SQLite's own buffer is only good until the next step, reset or
    // finalise. NULL becomes an empty string.
    std::string text(int column) const {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return value != nullptr ? value : "";
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

int setUpBook(sqlite3* db, std::string& why) {
    // A purchase must survive a crash right after it was made.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS purchases (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " product TEXT NOT NULL, handed_over INTEGER NOT NULL DEFAULT 0, order_id TEXT)";
    int code = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    // CREATE TABLE IF NOT EXISTS does not touch an existing table, so one without order_id gets
    // the column here. Its old rows then hold NULL, which the queries replace with an id made from
    // the row number.
    if (code == SQLITE_OK && !Statement(db, "SELECT order_id FROM purchases LIMIT 0")) {
        code = sqlite3_exec(db, "ALTER TABLE purchases ADD COLUMN order_id TEXT", nullptr, nullptr, nullptr);
    }
    why = sqlite3_errmsg(db);
    return code;
}

} // namespace

SandboxStore::SandboxStore(const std::string& path, bool mayWrite) {
    if (!mayWrite) {
        _db = engine::sqlite_file::openForReadingOnly(path);
        return;
    }
    std::string aside;
    _db = engine::sqlite_file::openKeepingDamagedAside(path, "sandbox store's book of purchases",
                                                       engine::LogCategory::Host, setUpBook, "nothing can be bought",
                                                       aside);
    if (_db != nullptr && !aside.empty()) {
        carryOver(aside);
    }
}

SandboxStore::~SandboxStore() { sqlite3_close(_db); }

void SandboxStore::carryOver(const std::string& aside) {
    sqlite3* damaged = nullptr;
    const std::string uri = engine::sqlite_file::fileUri(aside, "mode=ro");
    if (sqlite3_open_v2(uri.c_str(), &damaged, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        const bool named = static_cast<bool>(Statement(damaged, "SELECT order_id FROM purchases LIMIT 0"));
        // A row without an order id gets one from its number, as in pending(): row 7 becomes
        // 'sandbox-7'. It has to be fixed here, because the insert leaves the number out and the
        // new book may give the row another.
        Statement old(damaged, named ? "SELECT product, handed_over, coalesce(order_id, 'sandbox-' || id) FROM "
                                       "purchases ORDER BY id"
                                     : "SELECT product, handed_over, 'sandbox-' || id FROM purchases ORDER BY id");
        Statement insert(_db, "INSERT INTO purchases (product, handed_over, order_id) VALUES (?, ?, ?)");
        // What is read before the damage goes over whole; the rest is lost with the file.
        sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
        while (old && insert && sqlite3_step(old.get()) == SQLITE_ROW) {
            sqlite3_bind_text(insert.get(), 1, old.text(0).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert.get(), 2, sqlite3_column_int(old.get(), 1));
            sqlite3_bind_text(insert.get(), 3, old.text(2).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert.get());
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert.get());
        }
        if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            logFailure(_db, "carrying the readable purchases over");
            // A failed commit can leave the transaction open, and later purchases would then be
            // written inside it.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    // The statements ended with the block above, which matters: sqlite3_close() refuses while any
    // is open. A failed open usually leaves a handle as well, so this runs in both cases.
    sqlite3_close(damaged);
}

SandboxStore::Purchase SandboxStore::record(const std::string& product) {
    // Row numbers start over in a new book, so the order id is made of 16 random bytes, written as
    // 32 hex digits. RETURNING hands back both without a second query.
    Statement insert(_db, "INSERT INTO purchases (product, order_id) VALUES (?, lower(hex(randomblob(16)))) "
                          "RETURNING id, order_id");
    if (!insert) {
        logFailure(_db, "preparing a purchase");
        return {};
    }
    sqlite3_bind_text(insert.get(), 1, product.c_str(), -1, SQLITE_TRANSIENT);
    Purchase purchase;
    if (sqlite3_step(insert.get()) != SQLITE_ROW) {
        logFailure(_db, "writing a purchase down");
        return {};
    }
    // Read before the next step, after which the row's values are gone.
    purchase = {sqlite3_column_int64(insert.get(), 0), insert.text(1), product};
    // The row is kept once the statement has run to its end.
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        logFailure(_db, "writing a purchase down");
        return {};
    }
    return purchase;
}

// Marking a purchase twice, or a number that is not in the book, is no error: the update just
// changes nothing.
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

std::vector<SandboxStore::Purchase> SandboxStore::pending() const {
    std::vector<Purchase> purchases;
    Statement query(_db, "SELECT id, coalesce(order_id, 'sandbox-' || id), product FROM purchases "
                         "WHERE handed_over = 0 ORDER BY id");
    if (!query) {
        logFailure(_db, "reading the purchases");
        return purchases;
    }
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        purchases.push_back({sqlite3_column_int64(query.get(), 0), query.text(1), query.text(2)});
    }
    return purchases;
}

// Purchases still waiting to be handed over count as well. A failed read answers false.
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
