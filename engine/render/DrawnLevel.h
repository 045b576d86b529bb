#pragma once

#include "engine/render/Image.h"

namespace engine {

/// The size a picture is kept at for drawing: on a small window every picture is drawn at a
/// fraction of its size, and keeping all of it costs fill and memory for detail nobody sees.
/// Halved until it matches the window it shows the same (texture coordinates are relative, so
/// nothing else changes). A plain value; any thread.
struct DrawnLevel {
    int width = 0;
    int height = 0;

    /// The level of a `width` × `height` picture on a surface of `pixelsPerPoint` pixels per
    /// point (a picture's pixel is a point); every picture keeps its size above half a pixel
    /// per point.
    static DrawnLevel of(int width, int height, float pixelsPerPoint);
    /// True when `image` is no larger than this level.
    bool holds(const Image& image) const { return image.getWidth() <= width && image.getHeight() <= height; }
    /// `image` halved until this level holds it; for an image it does not hold yet.
    Image reduce(const Image& image) const;
};

} // namespace engine
