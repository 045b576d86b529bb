#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace desktop {

/// The desktop store's book of purchases, kept in SQLite in the data folder: every purchase
/// is written down before the game hears of it, under an order id of its own, and marked
/// handed over only once the game has kept it, so that a purchase the game did not keep is
/// handed over again at the next start. A book that is no healthy database is kept aside,
/// and the purchases still readable in it go into the fresh one. Main thread only.
class SandboxStore {
public:
    struct Purchase {
        std::int64_t number = 0; // 0: not written down
        std::string orderId;     // unique across books, as a real store's order ids are
        std::string product;
    };

    /// Opens (or creates) the book at `path`; without a usable file nothing can be bought.
    /// With `mayWrite` false it is only read: nothing can be bought or handed over.
    explicit SandboxStore(const std::string& path, bool mayWrite = true);
    ~SandboxStore();
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    /// Writes a purchase down; its number is 0 when it could not be kept.
    Purchase record(const std::string& product);
    /// The game has kept the purchase: it is never handed over again.
    void markHandedOver(std::int64_t purchase);
    /// Purchases written down but not handed over, oldest first.
    std::vector<Purchase> pending() const;
    /// Whether `product` was ever bought (what a store answers for an item bought for good).
    bool owns(const std::string& product) const;

private:
    void carryOver(const std::string& aside);

    sqlite3* _db = nullptr;
};

} // namespace desktop
