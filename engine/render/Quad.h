#pragma once

#include <cmath>
#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

/// One corner of a quad: where it lands in world points, where it samples the texture
/// (0..1, v = 0 at the texture's first row) and its colour, premultiplied by its alpha.
struct QuadVertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

/// Four corners of a textured rectangle, possibly rotated or sheared by its transform.
struct Quad {
    QuadVertex bottomLeft, bottomRight, topLeft, topRight;

    /// The points it covers (an affine map keeps it a parallelogram).
    float area() const {
        Vec2 across = bottomRight.position - bottomLeft.position;
        Vec2 up = topLeft.position - bottomLeft.position;
        return std::abs(across.cross(up));
    }

    /// `rect` (node points) mapped by `transform`, sampling `texRect` (0..1 texture space,
    /// origin at its first row, so texRect's y grows towards the picture's bottom), one colour.
    static Quad make(const Rect& rect, const AffineTransform& transform, const Rect& texRect, Color4B color);
    /// The vertex colour for `tint` at `opacity` (0–255) on a texture with or without
    /// premultiplied alpha.
    static Color4B tintColor(const Color3B& tint, std::uint8_t opacity, bool premultiplied);
};

} // namespace engine
