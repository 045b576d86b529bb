#pragma once

#include <optional>
#include <string_view>

namespace desktop {

/// A window's size in pixels, as `--window` and a recorded session give it.
struct WindowSize {
    int width = 0;
    int height = 0;
};

/// What a window size may be, for error messages.
inline constexpr const char* kWindowSizeRule = "WxH, 64 to 7680 pixels a side and at most 7680x4320 in all";

/// Reads "WxH". Sizes beyond an 8K screen are refused: the frame and its copies grow with
/// the area, and a mistyped 16384x16384 asked for over 3 GiB.
std::optional<WindowSize> parseWindowSize(std::string_view text);

} // namespace desktop
