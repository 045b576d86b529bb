/*
 * Loads a complete file into a string or a byte vector through one shared template. Type and size
 * are checked on the already opened handle, so the checks and the read concern the same file even
 * if the path is replaced in between.
 */
#include "engine/base/WholeFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
    // Runs on each way out of readInto; unique_ptr skips it for a null pointer, so a failed open
    // closes nothing.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

template <typename Bytes>
bool readInto(const std::string& path, Bytes& bytes, std::string& why, std::uint64_t limit) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file || ::fstat(::fileno(file.get()), &status) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return false;
    }
    // Comes before the resize, so an oversized file costs no allocation. A size equal to the limit
    // passes.
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        why = "larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        why = "the file changed while being read";
        return false;
    }
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& why, std::uint64_t limit) {
    return readInto(path, bytes, why, limit);
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why, std::uint64_t limit) {
    return readInto(path, bytes, why, limit);
}

} // namespace engine
