// What the fuzz targets share: a scratch folder of their own, a headless director drawing
// into the null renderer, and a quiet log (broken input is expected to be logged).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

/// A folder of this process's own, removed when it exits.
const std::filesystem::path& scratchFolder();
/// Writes `bytes` to `path`, making its folders.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
/// Drops every log record; call once.
void silenceLog();
/// Once: resources resolve against scratchFolder()/"resources", the writable folder is
/// scratchFolder()/"data", and the director runs headless on a 1080 × 1920 view.
void startHeadlessDirector();
/// Forgets every cached texture, sprite frame and font, so that one input never sees the
/// files of another and memory stays flat.
void forgetCachedResources();
/// Copies a file of the real package into the scratch resources, under the same name.
void copyPackageFile(const std::string& name);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
