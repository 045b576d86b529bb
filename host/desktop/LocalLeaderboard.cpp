/*
 * Keeps each submitted score as a row of one SQLite table and ranks the rows only when asked. The
 * constructor picks a writable or a read-only connection; each later call prepares its own
 * statement on it, runs it and finalises it. Without a connection the calls log a failure and do
 * nothing, or return no scores.
 */
#include "host/desktop/LocalLeaderboard.h"

#include <sqlite3.h>

#include "engine/app/SqliteFile.h"
#include "engine/base/Log.h"

namespace desktop {

namespace {
void logFailure(sqlite3* db, const char* what) {
    engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "leaderboard: %s failed: %s", what,
                       db != nullptr ? sqlite3_errmsg(db) : "no database");
}
} // namespace

LocalLeaderboard::LocalLeaderboard(const std::string& path, bool mayWrite) {
    if (!mayWrite) {
        _db = engine::sqlite_file::openForReadingOnly(path);
        return;
    }
    // A read-only folder gives a read-only connection: the scores still read.
    std::string aside;
    _db = engine::sqlite_file::openKeepingDamagedAside(
        path, "leaderboard", engine::LogCategory::Host,
        [](sqlite3* db, std::string& why) {
            // The statements below count on this table; IF NOT EXISTS leaves the rows of an
            // earlier run alone.
            const char* schema = "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL)";
            int code = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
            why = sqlite3_errmsg(db);
            return code;
        },
        "no scores are kept", aside);
}

LocalLeaderboard::~LocalLeaderboard() { sqlite3_close(_db); }

void LocalLeaderboard::submit(const std::string& board, std::int64_t score) {
    sqlite3_stmt* insert = nullptr;
    if (_db == nullptr ||
        sqlite3_prepare_v2(_db, "INSERT INTO scores (board, score) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK) {
        logFailure(_db, "preparing a score");
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text. Parameters count from 1, the columns of a
    // result from 0.
    sqlite3_bind_text(insert, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, score);
    if (sqlite3_step(insert) != SQLITE_DONE) {
        logFailure(_db, "keeping a score");
    }
    sqlite3_finalize(insert);
}

std::int64_t LocalLeaderboard::topScore(const std::string& board) const {
    std::vector<std::int64_t> best = topScores(board, 1);
    // A failed read comes out as -1 too, just like a board without scores.
    return best.empty() ? -1 : best.front();
}

// Equal scores each take a place: with 50, 50 and 30 stored, a count of 2 gives 50 and 50.
std::vector<std::int64_t> LocalLeaderboard::topScores(const std::string& board, int count) const {
    std::vector<std::int64_t> scores;
    sqlite3_stmt* query = nullptr;
    const char* sql = "SELECT score FROM scores WHERE board = ? ORDER BY score DESC LIMIT ?";
    if (_db == nullptr || sqlite3_prepare_v2(_db, sql, -1, &query, nullptr) != SQLITE_OK) {
        logFailure(_db, "reading scores");
        return scores;
    }
    sqlite3_bind_text(query, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    // Zero gives no rows; a negative count means no limit to SQLite.
    sqlite3_bind_int(query, 2, count);
    while (sqlite3_step(query) == SQLITE_ROW) {
        scores.push_back(sqlite3_column_int64(query, 0));
    }
    sqlite3_finalize(query);
    return scores;
}

} // namespace desktop
