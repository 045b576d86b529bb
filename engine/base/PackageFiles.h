#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WholeFile.h"

namespace engine {

/// How the files of the application package are read: from a folder by default, or through
/// whatever a backend installs (SDL's file streams, which on Android read the APK's assets,
/// where the package is no folder at all). Paths are as FileUtils resolves them. Nothing
/// asks the file system about a package file except through this. Any thread.
class PackageFiles {
public:
    virtual ~PackageFiles() = default;

    /// Reads the file at `path` whole. False, with `why` set, when it cannot be read, is no
    /// file, or holds more than `limit` bytes.
    virtual bool read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                      std::uint64_t limit = ANY_FILE_SIZE) const;
    /// True when `path` is a file that can be read.
    virtual bool exists(const std::string& path) const;
    /// True when nothing at all is at `path`: no file, and no folder or other entry either.
    virtual bool isAbsent(const std::string& path) const;

    /// The reader in use; the folder's until another is installed.
    static std::shared_ptr<const PackageFiles> current();
    /// Reads the package through `reader` from now on; null goes back to the folder.
    static void install(std::shared_ptr<const PackageFiles> reader);
};

} // namespace engine
