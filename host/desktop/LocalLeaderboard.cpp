/*
 * Stores each submitted score as its own SQLite row and answers queries by sorting those rows. The
 * constructor opens the file and, when it is no valid database, moves it aside and tries once
 * more. The methods share one connection, which open leaves null on failure; submit and topScores
 * then log the failure and return, so the object can still be called.
 */
#include "host/desktop/LocalLeaderboard.h"

#include <sqlite3.h>

#include "engine/app/SqliteFile.h"
#include "engine/base/Log.h"

namespace desktop {

namespace {
// Another run of the game may be adding a score at the same moment.
constexpr int kBusyMilliseconds = 2000;

void logFailure(sqlite3* db, const char* what) {
    engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "leaderboard: %s failed: %s", what,
                       db != nullptr ? sqlite3_errmsg(db) : "no database");
}
} // namespace

LocalLeaderboard::LocalLeaderboard(const std::string& path) {
    std::string why;
    int code = open(path, why);
    // Only the codes meansNotAStore picks lead to moving the file, and open has already closed its
    // connection by then.
    if (code != SQLITE_OK && engine::sqlite_file::meansNotAStore(code)) {
        std::string aside = engine::sqlite_file::keepAside(path);
        if (!aside.empty()) {
            engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host,
                               "leaderboard '%s' is not a valid database (%s); kept it as '%s' and started a fresh one",
                               path.c_str(), why.c_str(), aside.c_str());
            code = open(path, why);
        }
    }
    if (code != SQLITE_OK) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host,
                           "leaderboard '%s' cannot be opened (%s); no scores are kept", path.c_str(), why.c_str());
    }
}

int LocalLeaderboard::open(const std::string& path, std::string& why) {
    // A read-only folder gives a read-only connection: the scores still read.
    int code = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The waiting time is set before the quick check, so that the check and the table creation
    // also wait for a lock held by another run.
    if (code != SQLITE_OK) {
        // SQLite gives no handle when it has no memory for one; the text then comes from the code.
        why = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    } else if (sqlite3_busy_timeout(_db, kBusyMilliseconds) == SQLITE_OK &&
               (code = engine::sqlite_file::quickCheck(_db, why)) == SQLITE_OK) {
        const char* schema = "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL)";
        code = sqlite3_exec(_db, schema, nullptr, nullptr, nullptr);
        why = sqlite3_errmsg(_db);
    }
    // A failed open can still leave a handle that must be closed. Null then marks the leaderboard
    // as unavailable.
    if (code != SQLITE_OK) {
        sqlite3_close(_db);
        _db = nullptr;
    }
    return code;
}

LocalLeaderboard::~LocalLeaderboard() { sqlite3_close(_db); }

void LocalLeaderboard::submit(const std::string& board, std::int64_t score) {
    sqlite3_stmt* insert = nullptr;
    if (_db == nullptr ||
        sqlite3_prepare_v2(_db, "INSERT INTO scores (board, score) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK) {
        logFailure(_db, "preparing a score");
        return;
    }
    sqlite3_bind_text(insert, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, score);
    if (sqlite3_step(insert) != SQLITE_DONE) {
        logFailure(_db, "keeping a score");
    }
    sqlite3_finalize(insert);
}

// Also gives -1 when the scores could not be read, so -1 does not prove that the board is empty.
std::int64_t LocalLeaderboard::topScore(const std::string& board) const {
    std::vector<std::int64_t> best = topScores(board, 1);
    return best.empty() ? -1 : best.front();
}

// Equal scores are separate rows: with 300, 300 and 200 stored, a count of 2 gives 300 and 300.
std::vector<std::int64_t> LocalLeaderboard::topScores(const std::string& board, int count) const {
    std::vector<std::int64_t> scores;
    sqlite3_stmt* query = nullptr;
    const char* sql = "SELECT score FROM scores WHERE board = ? ORDER BY score DESC LIMIT ?";
    if (_db == nullptr || sqlite3_prepare_v2(_db, sql, -1, &query, nullptr) != SQLITE_OK) {
        logFailure(_db, "reading scores");
        return scores;
    }
    sqlite3_bind_text(query, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(query, 2, count);
    while (sqlite3_step(query) == SQLITE_ROW) {
        scores.push_back(sqlite3_column_int64(query, 0));
    }
    sqlite3_finalize(query);
    return scores;
}

} // namespace desktop
