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

} // namespace engine::sqlite_file
