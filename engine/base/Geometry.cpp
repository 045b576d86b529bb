/*
 * Holds the shared constants and the vector and rectangle arithmetic that is not inline.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// The constexpr constructors make these constant-initialised, so static initialisers elsewhere may
// read them.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

Vec2 Vec2::getNormalized() const {
    float len = length();
    // Only an exact zero is caught, to avoid dividing by it; (3, 4) has length 5 and gives (0.6,
    // 0.8).
    return len == 0 ? *this : *this / len;
}

Vec2 Vec2::rotateByAngle(float radians) const {
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
}

bool Vec2::fuzzyEquals(const Vec2& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
}

Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    // Any gap between the two is covered: x spans 0 to 2 and 5 to 6 give minX 0 and width 6.
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
