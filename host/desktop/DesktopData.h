#pragma once

#include <filesystem>

#include "engine/render/Image.h"

namespace desktop {

/// The pictures, fonts and sounds of the program in `programFolder`: `Resources/` beside it in
/// a build, or the data folder of the prefix it was installed to. When neither exists, the one
/// beside it (every file then reports itself missing once).
std::filesystem::path findResourceFolder(const std::filesystem::path& programFolder);

/// The game's icon for the window, compiled into the program.
engine::Image windowIcon();

} // namespace desktop
