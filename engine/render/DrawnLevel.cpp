/*
 * Works out how many halvings a low-density surface allows and applies them to an image.
 */
#include "engine/render/DrawnLevel.h"

namespace engine {

DrawnLevel DrawnLevel::of(int width, int height, float pixelsPerPoint) {
    DrawnLevel level{width, height};
    // At 0.25 a width of 101 becomes 51, then 26.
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
