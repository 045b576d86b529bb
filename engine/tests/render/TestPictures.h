#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {

/// The committed test pictures written by data/make_pictures.py.
inline std::string testPicture(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

/// The colour type byte of a PNG file's header (2: RGB, 6: RGBA), or -1 when unreadable.
inline int pngColourType(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[26] = {};
    file.read(header, sizeof header);
    return file ? static_cast<unsigned char>(header[25]) : -1;
}

} // namespace engine::testing
