#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Quad.h"

namespace engine {

/// Where a picture has pixels, worked out once when it becomes a texture, so that drawing
/// can skip what would blend nothing: whether every pixel is opaque (no blending needed), and
/// for a mostly transparent picture the few rectangles that hold all its visible pixels; the
/// largest opaque rectangle, which hides whatever lies below it; and how far from the centre
/// its visible pixels reach, which a turning picture sweeps. A plain value; any thread.
struct PictureCoverage {
    /// Every pixel has full alpha.
    bool opaque = false;
    /// Rectangles in texture space (0..1, y from the first row) outside which every pixel is
    /// fully transparent; empty when the picture is worth drawing whole.
    std::vector<Rect> regions;
    /// The largest rectangle of opaque pixels, in texture space as `regions` are (the whole
    /// of an opaque picture); empty in a small picture.
    Rect opaqueInterior;
    /// The farthest a visible pixel's centre lies from the picture's centre, in texture space
    /// (radii along its width and its height); zero when no pixel is visible.
    Vec2 reachFromCentre;

    /// Looks at `image`'s alpha in tiles.
    static PictureCoverage of(const Image& image);

    /// Appends to `out` the parts of `quad` that sample the regions, or `quad` itself when
    /// it is not cut (no regions, a rotated texture mapping, corners of differing colour, or
    /// only a small part of the picture shown, as a sheet's frame is).
    void cut(const Quad& quad, std::vector<Quad>& out) const;
};

} // namespace engine
