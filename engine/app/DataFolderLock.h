#pragma once

#include <string>

namespace engine {

/// An exclusive claim on a data folder, held as an flock on a file inside it for as long as
/// the object lives. The kernel drops the claim when the process ends, however it ends, so
/// a crashed run never keeps the next one out.
class DataFolderLock {
public:
    /// Tries once, without waiting, to claim the folder that holds `lockFile`.
    explicit DataFolderLock(const std::string& lockFile);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool isHeld() const { return _fd >= 0; }
    /// Why the claim failed ("" while it is held).
    const std::string& whyNotHeld() const { return _why; }

private:
    int _fd = -1;
    std::string _why;
};

} // namespace engine
