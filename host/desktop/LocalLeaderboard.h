#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace desktop {

/// The desktop's leaderboard: the local player's scores per board, kept in SQLite in the
/// writable directory. Main thread only.
class LocalLeaderboard {
public:
    /// Opens (or creates) the scores at `path`. A file that is no healthy database is kept
    /// aside as "<path>.corrupt-N" and a fresh one starts; without a usable file nothing is
    /// kept. With `mayWrite` false it is only read, and nothing in its folder changes.
    explicit LocalLeaderboard(const std::string& path, bool mayWrite = true);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    void submit(const std::string& board, std::int64_t score);
    /// The best score of `board`; -1 when it has none.
    std::int64_t topScore(const std::string& board) const;
    /// The best `count` scores of `board`, best first.
    std::vector<std::int64_t> topScores(const std::string& board, int count) const;

private:
    sqlite3* _db = nullptr;
};

} // namespace desktop
