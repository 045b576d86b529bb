#include "engine/base/PackageFiles.h"

#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::mutex installation;

std::shared_ptr<const PackageFiles>& installed() {
    static std::shared_ptr<const PackageFiles> reader = std::make_shared<PackageFiles>();
    return reader;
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

std::shared_ptr<const PackageFiles> PackageFiles::current() {
    std::lock_guard<std::mutex> lock(installation);
    return installed();
}

void PackageFiles::install(std::shared_ptr<const PackageFiles> reader) {
    std::lock_guard<std::mutex> lock(installation);
    installed() = reader ? std::move(reader) : std::make_shared<PackageFiles>();
}

} // namespace engine
