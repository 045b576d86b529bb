/*
 * Finds the folder with the game's resources and decodes the window icon that is built into the
 * program.
 */
#include "host/desktop/DesktopData.h"

#include <cstddef>
#include <cstdint>

namespace desktop {

// Written by CMake from data/tuvik-bubble-128.png.
extern const std::uint8_t kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

std::filesystem::path findResourceFolder(const std::filesystem::path& programFolder) {
    std::error_code error;
    std::filesystem::path beside = programFolder / "Resources";
    if (std::filesystem::is_directory(beside, error)) {
        return beside;
    }
    std::filesystem::path installed = (programFolder / TUVIK_INSTALLED_RESOURCES).lexically_normal();
    // When neither folder exists the path beside the program is returned, so a result does not
    // prove the folder is there.
    return std::filesystem::is_directory(installed, error) ? installed : beside;
}

engine::Image windowIcon() {
    engine::Image icon;
    icon.initWithPngData(kWindowIconPng, kWindowIconPngSize, "the window icon");
    return icon;
}

} // namespace desktop
