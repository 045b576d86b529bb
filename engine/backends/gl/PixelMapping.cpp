/*
 * Converts design points to a surface's pixels and finds the pixel rectangles that drawing may
 * touch. The constructor fixes the origin and scale, which toPixels() applies to each point. Both
 * quad bounds end in the boundsOf() that takes points, which widens the box by a pixel and clamps
 * it to the surface, so results err towards too large within it.
 */
#include "engine/backends/gl/PixelMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

PixelMapping::PixelMapping(const Size& pixels, const Rect& visiblePoints)
    : _surface{0, 0, static_cast<int>(pixels.width), static_cast<int>(pixels.height)},
      _origin(visiblePoints.getMinX(), visiblePoints.getMinY()),
      _showsPoints(visiblePoints.size.width > 0 && visiblePoints.size.height > 0) {
    // An empty view would divide by zero, so the scale is then left as it was initialised.
    if (_showsPoints) {
        _pixelsPerPoint = Vec2(pixels.width / visiblePoints.size.width, pixels.height / visiblePoints.size.height);
    }
}

Vec2 PixelMapping::toPixels(const Vec2& point) const {
    return Vec2((point.x - _origin.x) * _pixelsPerPoint.x, (point.y - _origin.y) * _pixelsPerPoint.y);
}

PixelRect PixelMapping::boundsOf(const Quad& quad) const {
    const Vec2 corners[] = {quad.bottomLeft.position, quad.bottomRight.position, quad.topLeft.position,
                            quad.topRight.position};
    return boundsOf(corners, 4);
}

namespace {

// The quad samples its texture from one edge to the other, along its own sides.
bool showsWholePicture(const Quad& quad) {
    const Vec2& bl = quad.bottomLeft.texCoord;
    const Vec2& br = quad.bottomRight.texCoord;
    const Vec2& tl = quad.topLeft.texCoord;
    // Differences of -1 pass too, so mirrored pictures count; a quad showing part of a texture,
    // say 0 to 0.5, does not.
    return std::abs(br.x - bl.x) == 1 && br.y == bl.y && std::abs(tl.y - bl.y) == 1 && tl.x == bl.x;
}

} // namespace

// `reach` is a fraction of the quad's sides, measured from its centre. A square of side 100 turned
// by 45 degrees spans about 141 across its corners, but with a reach of 0.5 both ways its ellipse
// is only 100 wide. Without a positive reach, or with only part of the picture shown, the corners'
// box is used.
PixelRect PixelMapping::boundsWithin(const Quad& quad, const Vec2& reach) const {
    const PixelRect whole = boundsOf(quad);
    if (reach.x <= 0 || reach.y <= 0 || !showsWholePicture(quad)) {
        return whole;
    }
    const Vec2& origin = quad.bottomLeft.position;
    const Vec2 across = quad.bottomRight.position - origin;
    const Vec2 up = quad.topLeft.position - origin;
    const Vec2 centre = origin + (across + up) * 0.5f;
    // The ellipse centre + across·reach.x·cos a + up·reach.y·sin a, at its widest along x and y.
    const Vec2 half(std::hypot(across.x * reach.x, up.x * reach.y), std::hypot(across.y * reach.x, up.y * reach.y));
    const Vec2 corners[] = {centre - half, centre + half};
    // A reach above 0.5 can carry the ellipse past the quad's sides, where nothing is drawn, hence
    // the cut to the corners' box.
    return boundsOf(corners, 2).intersection(whole);
}

PixelRect PixelMapping::boundsOf(const Vec2* points, std::size_t count) const {
    if (count == 0) {
        return {};
    }
    float left = std::numeric_limits<float>::max();
    float bottom = left;
    float right = std::numeric_limits<float>::lowest();
    float top = right;
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 pixel = toPixels(points[i]);
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        bottom = std::min(bottom, pixel.y);
        top = std::max(top, pixel.y);
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top)) {
        return _surface; // a point lost to overflow: anything may be touched
    }
    // Clamped before converting: a quad far off the surface must not overflow an int.
    auto edge = [](float value, int low, int high) {
        return static_cast<int>(std::clamp(value, static_cast<float>(low), static_cast<float>(high)));
    };
    const int right0 = _surface.x + _surface.width;
    const int top0 = _surface.y + _surface.height;
    // Edges at 10.3 and 20.6 give 9 to 22, a width of 13. When both clamp to the same side of the
    // surface, the width is 0.
    int x0 = edge(std::floor(left) - 1, _surface.x, right0);
    int x1 = edge(std::ceil(right) + 1, _surface.x, right0);
    int y0 = edge(std::floor(bottom) - 1, _surface.y, top0);
    int y1 = edge(std::ceil(top) + 1, _surface.y, top0);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
