#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// A small tmpfs mounted over a folder, so that a test can fill a disk or make it read-only
// for real; unmounted when the object goes away. Mounting needs root (or CAP_SYS_ADMIN):
// without it mounted() is false and error() says why, and the test must fail on that.
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& where, std::size_t bytes) : _where(where) {
        std::filesystem::create_directories(_where);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        _mounted = ::mount("tmpfs", _where.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!_mounted) {
            _error = failure("mount a tmpfs on");
        }
    }
    ~TmpfsMount() {
        if (_mounted) {
            ::umount2(_where.c_str(), MNT_DETACH);
        }
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return _mounted; }
    const std::filesystem::path& path() const { return _where; }
    const std::string& error() const { return _error; }

    // Takes all the space left with one file and returns its name; removing it frees it again.
    std::filesystem::path fillUp() const {
        std::filesystem::path filler = _where / "filler";
        std::FILE* file = std::fopen(filler.c_str(), "wb");
        static const char block[4096] = {};
        while (file != nullptr && std::fwrite(block, 1, sizeof block, file) == sizeof block && std::fflush(file) == 0) {
        }
        // The last partial block may have reached the disk only in part: fill byte by byte.
        while (file != nullptr && std::fputc(0, file) != EOF && std::fflush(file) == 0) {
        }
        if (file != nullptr) {
            std::fclose(file);
        }
        return filler;
    }

    // From now on every write into the folder fails with EROFS.
    bool makeReadOnly() {
        if (::mount(nullptr, _where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
            return true;
        }
        _error = failure("remount read-only");
        return false;
    }

    // Writes into the folder work again.
    bool makeWritable() {
        if (::mount(nullptr, _where.c_str(), nullptr, MS_REMOUNT, nullptr) == 0) {
            return true;
        }
        _error = failure("remount writable");
        return false;
    }

private:
    std::string failure(const char* what) const {
        return std::string("cannot ") + what + " '" + _where.string() + "': " + std::strerror(errno) +
               " (these tests need root or CAP_SYS_ADMIN to mount a tmpfs)";
    }

    std::filesystem::path _where;
    bool _mounted = false;
    std::string _error;
};
