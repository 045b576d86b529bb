#pragma once

#include "engine/base/PackageFiles.h"

namespace engine {

/// The package read through SDL's file streams (SDL_RWops): on Android a relative path names
/// an asset of the APK; elsewhere a path is a file as for the folder reader. Any thread.
class SdlPackageFiles : public PackageFiles {
public:
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
              std::uint64_t limit = ANY_FILE_SIZE) const override;
    bool exists(const std::string& path) const override;
    /// A package read through streams holds files only: what cannot be opened is not there.
    bool isAbsent(const std::string& path) const override { return !exists(path); }
};

} // namespace engine
