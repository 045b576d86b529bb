/*
 * Serves the default package queries from the file system and keeps one process-wide reader behind
 * a mutex. Callers get a shared pointer from current() and read after the lock is released, so a
 * slow read blocks nobody. A reader replaced through install() lives until its last holder drops
 * it.
 */
#include "engine/base/PackageFiles.h"

#include <filesystem>
#include <mutex>

namespace engine {

namespace {
struct Installed {
    std::mutex mutex;
    std::shared_ptr<const PackageFiles> reader = std::make_shared<PackageFiles>();
};

// Never destroyed: a picture decoder may still be reading while the process exits.
Installed& installed() {
    static auto* slot = new Installed;
    return *slot;
}
} // namespace

bool PackageFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                        std::uint64_t limit) const {
    return readWholeFile(path, bytes, why, limit);
}

bool PackageFiles::exists(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool PackageFiles::isAbsent(const std::string& path) const {
    std::error_code error;
    // Links are not followed, so a dangling link counts as present here although exists() is false
    // for it.
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

std::shared_ptr<const PackageFiles> PackageFiles::current() {
    Installed& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.reader;
}

void PackageFiles::install(std::shared_ptr<const PackageFiles> reader) {
    Installed& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Null becomes a fresh folder reader, so current() never returns null.
    slot.reader = reader ? std::move(reader) : std::make_shared<PackageFiles>();
}

} // namespace engine
