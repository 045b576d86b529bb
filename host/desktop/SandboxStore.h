#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace desktop {

/// The desktop store's book of purchases, kept in SQLite in the data folder: every purchase
/// is written down before the game hears of it and marked handed over afterwards, so that a
/// purchase the game never received is handed over at the next start and none twice. Main
/// thread only.
class SandboxStore {
public:
    /// Opens (or creates) the book at `path`; without a usable file nothing can be bought.
    explicit SandboxStore(const std::string& path);
    ~SandboxStore();
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    /// Writes a purchase down; its number, or 0 when it could not be kept.
    std::int64_t record(const std::string& product);
    /// The game has the purchase: it is never handed over again.
    void markHandedOver(std::int64_t purchase);
    /// Purchases written down but not handed over, oldest first.
    std::vector<std::pair<std::int64_t, std::string>> pending() const;
    /// Whether `product` was ever bought (what a store answers for an item bought for good).
    bool owns(const std::string& product) const;

private:
    sqlite3* _db = nullptr;
};

} // namespace desktop
