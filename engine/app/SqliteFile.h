#pragma once

#include <string>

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

} // namespace sqlite_file
} // namespace engine
