/*
 * Reads a window size such as 540x960 by splitting the text at the first x, checking each half
 * alone and then the area of both.
 */
#include "host/desktop/WindowSize.h"

#include <charconv>

namespace desktop {

namespace {

constexpr long long kSmallestSide = 64;
constexpr long long kLargestSide = 7680;
constexpr long long kMostPixels = 7680LL * 4320;

std::optional<long long> side(std::string_view text) {
    long long value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so the end check refuses a half such
    // as 960x2; an empty half fails with an error status.
    if (status != std::errc() || end != text.data() + text.size() || value < kSmallestSide || value > kLargestSide) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<long long> width = side(text.substr(0, x)), height = side(text.substr(x + 1));
    // Both sides are at most 7680 here, so the product cannot overflow: 4320x7680 passes,
    // 7680x7680 does not.
    if (!width || !height || *width * *height > kMostPixels) {
        return std::nullopt;
    }
    return WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
}

} // namespace desktop
