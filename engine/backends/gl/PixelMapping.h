#pragma once

#include <cstddef>

#include "engine/backends/gl/GLClipStack.h"
#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace engine {

/// Where design points land on a surface of `pixels` showing `visiblePoints`.
class PixelMapping {
public:
    PixelMapping() = default;
    PixelMapping(const Size& pixels, const Rect& visiblePoints);

    /// True when the surface shows some of the design area.
    bool showsPoints() const { return _showsPoints; }
    /// The surface's pixels, from its bottom-left corner.
    const PixelRect& getSurface() const { return _surface; }
    /// Where `point` lands, in pixels from the surface's bottom left.
    Vec2 toPixels(const Vec2& point) const;
    /// The surface's pixels `quad` may touch: its bounds, a pixel wider on each side for rounding.
    PixelRect boundsOf(const Quad& quad) const;
    PixelRect boundsOf(const Vec2* points, std::size_t count) const;
    /// The pixels `quad` may touch when it shows a whole picture whose colour reaches no
    /// farther than `reach` (radii in texture space) from the picture's centre: the bounds of
    /// that disc as the quad maps it, which stay put while the quad turns. Its bounds otherwise.
    PixelRect boundsWithin(const Quad& quad, const Vec2& reach) const;

private:
    PixelRect _surface;
    Vec2 _origin;
    Vec2 _pixelsPerPoint;
    bool _showsPoints = false;
};

} // namespace engine
