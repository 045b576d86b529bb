/*
 * Takes an exclusive flock without waiting and keeps the descriptor only on success, so a
 * non-negative _fd means the claim is held until the destructor closes it.
 */
#include "engine/app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& lockFile) {
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
    // the lock on.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        _why = std::string("cannot create '") + lockFile + "': " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _why = errno == EWOULDBLOCK ? "another run of the game is using this data folder"
                                    : std::string("cannot lock '") + lockFile + "': " + std::strerror(errno);
        ::close(fd);
        return;
    }
    _fd = fd;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) {
        ::close(_fd); // closing the only descriptor releases the flock
    }
}

} // namespace engine
