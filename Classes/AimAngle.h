#pragma once

#include <cmath>

#include "engine/base/Geometry.h"

// Angles on the field are degrees from the vertical: 0 points up, positive turns right
// (clockwise, as the launcher's arrow turns).

constexpr float kDegreesPerRadian = 57.29578f;

/// The unit vector of a field angle.
inline engine::Vec2 aimDirection(float degrees) {
    float radians = degrees / kDegreesPerRadian;
    return {std::sin(radians), std::cos(radians)};
}

/// The field angle of the direction from `from` to `to`.
inline float aimAngleBetween(const engine::Vec2& from, const engine::Vec2& to) {
    return std::atan2(to.x - from.x, to.y - from.y) * kDegreesPerRadian;
}
