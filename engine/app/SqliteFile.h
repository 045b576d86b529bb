#pragma once

#include <functional>
#include <string>

#include "engine/base/Log.h"

struct sqlite3;

namespace engine {

/// What the stores kept in SQLite files share when they open one that may be damaged.
namespace sqlite_file {

/// True when a result code says the file holds something other than a healthy database.
bool meansNotAStore(int code);
/// SQLite's quick check of an open database: SQLITE_OK when healthy, else a result code for
/// which meansNotAStore holds (or the code of the failed query), with the reason in `why`.
int quickCheck(sqlite3* db, std::string& why);
/// Renames the damaged database at `path`, with the journal beside it, to the first free
/// "<path>.corrupt-N" and returns that name; "" after logging why, when it cannot.
std::string keepAside(const std::string& path);
/// `path` as an SQLite URI with `options` ("mode=ro"), its special characters escaped.
std::string fileUri(const std::string& path, const char* options);
/// Opens the database at `path` only to read it, changing nothing in its folder (no journal
/// or shared-memory file is made): for a run that does not own the folder. Null when there
/// is no such file or it cannot be read.
sqlite3* openForReadingOnly(const std::string& path);
/// Opens the database at `path` for reading and writing (created when missing, read-only
/// where the file cannot be written), checks it and runs `setUp` on it (an SQLite result
/// code, with the reason in `why`). A file that is no healthy database is kept aside and a
/// fresh one opened in its place: one log line naming `what`, and `aside` holds the name it
/// was kept under. Null, after one log line ending in `withoutIt`, when nothing usable opens.
sqlite3* openKeepingDamagedAside(const std::string& path, const char* what, LogCategory category,
                                 const std::function<int(sqlite3*, std::string& why)>& setUp, const char* withoutIt,
                                 std::string& aside);

} // namespace sqlite_file
} // namespace engine
