#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backends/gl/GLClipStack.h"
#include "engine/backends/gl/PixelMapping.h"
#include "engine/render/Quad.h"

namespace engine {

/// The pixels of a surface that a frame must draw again, gathered in tiles of TILE pixels.
class DamageRegion {
public:
    static constexpr int TILE = 16;
    /// Rectangles a frame redraws at most; more are joined, as each costs a pass over the
    /// batches that reach it.
    static constexpr std::size_t MAX_PIECES = 8;

    explicit DamageRegion(const PixelMapping& mapping);

    const PixelMapping& getMapping() const { return _mapping; }
    void add(const PixelRect& pixels);
    /// The pixels `quad` (design points) may touch.
    void add(const Quad& quad) { add(_mapping.boundsOf(quad)); }
    /// The pixels `quad` may colour, showing a picture whose colour lies within `reach` of its
    /// centre (PixelMapping::boundsWithin).
    void add(const Quad& quad, const Vec2& reach) { add(_mapping.boundsWithin(quad, reach)); }
    void add(const Vec2* points, std::size_t count) { add(_mapping.boundsOf(points, count)); }
    void addAll() { add(_mapping.getSurface()); }
    bool isEmpty() const { return _tilesMarked == 0; }

    /// Disjoint rectangles holding every marked pixel, at most MAX_PIECES of them; the whole
    /// surface as one piece once most of it is marked.
    std::vector<PixelRect> pieces() const;

private:
    std::vector<PixelRect> tileRuns() const;

    PixelMapping _mapping;
    int _columns;
    int _rows;
    std::vector<std::uint8_t> _tiles; // row by row from the bottom, 1: marked
    std::size_t _tilesMarked = 0;
};

} // namespace engine
