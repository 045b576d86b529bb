#include "engine/backends/sdl/SdlPackageFiles.h"

#include <SDL.h>

#include <memory>

namespace engine {

namespace {

struct StreamCloser {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, StreamCloser>;

// A stream's size; a stream that cannot tell (some compressed assets) is read to its end.
bool readStream(SDL_RWops* stream, std::vector<std::uint8_t>& bytes, std::string& why, std::uint64_t limit) {
    constexpr std::size_t kChunk = 64 * 1024;
    const Sint64 size = SDL_RWsize(stream);
    bytes.clear();
    if (size > 0) {
        bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size), limit)));
    }
    std::uint8_t chunk[kChunk];
    for (;;) {
        const std::size_t got = SDL_RWread(stream, chunk, 1, kChunk);
        if (got == 0) {
            break;
        }
        if (bytes.size() + got > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // A folder opens as a stream on some systems, but yields nothing although it has a size.
    if (bytes.empty() && size != 0) {
        why = "not a readable file";
        return false;
    }
    return true;
}

} // namespace

bool SdlPackageFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why,
                           std::uint64_t limit) const {
    Stream stream(SDL_RWFromFile(path.c_str(), "rb"));
    if (!stream) {
        why = SDL_GetError();
        return false;
    }
    return readStream(stream.get(), bytes, why, limit);
}

bool SdlPackageFiles::exists(const std::string& path) const {
    Stream stream(SDL_RWFromFile(path.c_str(), "rb"));
    if (!stream) {
        return false;
    }
    std::uint8_t first = 0;
    return SDL_RWsize(stream.get()) == 0 || SDL_RWread(stream.get(), &first, 1, 1) == 1;
}

} // namespace engine
