#pragma once

#include <filesystem>
#include <string>

namespace engine::testing {

/// The committed test pictures written by data/make_pictures.py.
inline std::string testPicture(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

} // namespace engine::testing
