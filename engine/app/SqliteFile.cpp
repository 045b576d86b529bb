#include "engine/app/SqliteFile.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/base/Log.h"

namespace engine::sqlite_file {

namespace fs = std::filesystem;

bool meansNotAStore(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

int quickCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string check = text ? text : "";
        code = check == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        why = "integrity check: " + check;
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return code;
}

std::string keepAside(const std::string& path) {
    std::string aside;
    std::error_code probe;
    for (int n = 1; n <= 1000; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        // A name that cannot be looked at counts as taken; a folder that cannot be looked into
        // at all leaves the last name, and the rename below says why it fails.
        if (!fs::exists(aside, probe) && !probe) {
            break;
        }
    }
    std::error_code error;
    fs::rename(path, aside, error);
    // The journal beside a broken file belongs to it and may hold the latest writes; it goes
    // aside with it, where a fresh database would only delete it.
    if (!error && fs::exists(path + "-wal", probe)) {
        fs::rename(path + "-wal", aside + "-wal", error);
    }
    if (error) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot move the damaged database '%s' aside: %s",
                   path.c_str(), error.message().c_str());
        return {};
    }
    fs::remove(path + "-shm", error);
    return aside;
}

namespace {
// Another run of the game may be writing the same file at this moment.
constexpr int kBusyMilliseconds = 2000;

int openChecked(const std::string& path, const std::function<int(sqlite3*, std::string&)>& setUp, sqlite3*& db,
                std::string& why) {
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    } else if ((code = sqlite3_busy_timeout(db, kBusyMilliseconds)) == SQLITE_OK &&
               (code = quickCheck(db, why)) == SQLITE_OK) {
        code = setUp(db, why);
    }
    if (code != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    return code;
}
} // namespace

std::string fileUri(const std::string& path, const char* options) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += {'%', hex[static_cast<unsigned char>(c) >> 4], hex[c & 0xf]};
        } else {
            uri += c;
        }
    }
    return uri + "?" + options;
}

sqlite3* openForReadingOnly(const std::string& path) {
    std::error_code probe;
    if (!fs::exists(path, probe)) {
        return nullptr;
    }
    // With a journal beside it the owner has it open, shared memory and all, and a plain
    // read-only connection sees its latest writes; without one the file alone is the data.
    const bool journal = fs::exists(path + "-wal", probe);
    const std::string uri = fileUri(path, journal ? "mode=ro" : "immutable=1");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        logMessage(LogLevel::Error, LogCategory::Engine, "cannot read the database '%s': %s", path.c_str(),
                   sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    return db;
}

sqlite3* openKeepingDamagedAside(const std::string& path, const char* what, LogCategory category,
                                 const std::function<int(sqlite3*, std::string& why)>& setUp, const char* withoutIt,
                                 std::string& aside) {
    sqlite3* db = nullptr;
    std::string why;
    int code = openChecked(path, setUp, db, why);
    if (code != SQLITE_OK && meansNotAStore(code)) {
        aside = keepAside(path);
        if (!aside.empty()) {
            logMessage(LogLevel::Error, category,
                       "%s '%s' is not a valid database (%s); kept it as '%s' and started a fresh one", what,
                       path.c_str(), why.c_str(), aside.c_str());
            code = openChecked(path, setUp, db, why);
        }
    }
    if (code != SQLITE_OK) {
        logMessage(LogLevel::Error, category, "%s '%s' cannot be opened (%s); %s", what, path.c_str(), why.c_str(),
                   withoutIt);
    }
    return db;
}

} // namespace engine::sqlite_file
