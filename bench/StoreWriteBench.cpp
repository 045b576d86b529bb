// What a durable wallet write costs against the bare database: the game's own write path
// (an encrypted value set and flushed through the settings store) and a bare SQLite commit of
// one row in WAL mode with synchronous FULL, measured in the same run on the same disk.
// Prints the time of each and their ratio. Usage: store_write_bench [writes, default 2000]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MyUtils/UserEncrytionUtil.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/testing/TemporaryDirectory.h"

namespace {

using Clock = std::chrono::steady_clock;

// The keys a round and the shop write, in turn.
const char* const kKeys[] = {"ElixierNum", "RubineNum", "BestSocre", "ElixierTime"};
const char* const kCipherKey = "bench";

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double gameWrites(int writes) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    auto start = Clock::now();
    for (int i = 0; i < writes; ++i) {
        UserEncrytionUtil::setIntegerForKey(store, kKeys[i % 4], i, kCipherKey);
    }
    return secondsSince(start);
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// One row upserted and committed a write, as plainly as SQLite allows.
double bareWrites(const std::string& path, int writes) {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || !exec(db, "PRAGMA journal_mode=WAL") ||
        !exec(db, "PRAGMA synchronous=FULL") ||
        !exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID") ||
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &upsert, nullptr) !=
            SQLITE_OK) {
        std::fprintf(stderr, "store_write_bench: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    auto start = Clock::now();
    for (int i = 0; i < writes; ++i) {
        std::string value = std::to_string(i);
        sqlite3_bind_text(upsert, 1, kKeys[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            std::fprintf(stderr, "store_write_bench: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(upsert);
    }
    double seconds = secondsSince(start);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int writes = argc > 1 ? std::atoi(argv[1]) : 2000;
    TemporaryDirectory folder;
    engine::FileUtils::getInstance()->setWritablePath(folder.path().string() + "/");
    gameWrites(10); // opens and creates the store
    bareWrites((folder.path() / "warm.db").string(), 10);

    // Short interleaved rounds, so that the disk's mood changes both sides alike.
    constexpr int kWritesARound = 50;
    double game = 0;
    double bare = 0;
    for (int round = 0; round < writes / kWritesARound; ++round) {
        game += gameWrites(kWritesARound);
        bare += bareWrites((folder.path() / ("bare" + std::to_string(round) + ".db")).string(), kWritesARound);
    }
    engine::UserDefault::destroyInstance();
    std::printf("%d durable writes each\n", writes);
    std::printf("game's write path: %8.1f us a write\n", 1e6 * game / writes);
    std::printf("bare SQLite WAL+FULL commit: %8.1f us a write\n", 1e6 * bare / writes);
    std::printf("game / bare: %.2f\n", game / bare);
    return 0;
}
