#include "engine/render/DrawnLevel.h"

#include <algorithm>

namespace engine {

namespace {

// Pictures at least this wide or high are kept at the level the window draws them at.
constexpr int kSmallestReducedPicture = 1024;

} // namespace

DrawnLevel DrawnLevel::of(int width, int height, float pixelsPerPoint) {
    DrawnLevel level{width, height};
    if (std::max(width, height) < kSmallestReducedPicture) {
        return level;
    }
    for (float scale = pixelsPerPoint; scale > 0 && scale <= 0.5f; scale *= 2) {
        level = {(level.width + 1) / 2, (level.height + 1) / 2};
    }
    return level;
}

Image DrawnLevel::reduce(const Image& image) const {
    Image reduced = image.halved();
    while (!holds(reduced)) {
        reduced = reduced.halved();
    }
    return reduced;
}

} // namespace engine
