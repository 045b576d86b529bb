#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"

namespace engine {

/// Lines and filled shapes in the node's own points, drawn in the order they were added,
/// faded by the node's displayed opacity. Main thread only.
class DrawNode : public Node {
public:
    static DrawNode* create();

    /// A one-pixel line from `from` to `to` in `color` (straight alpha).
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// A band `2 × radius` points thick from `from` to `to`, with square ends at the points.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// The outline of the rectangle with corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// The filled rectangle with corners `origin` and `destination`.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Forgets everything drawn so far.
    void clear() { _shapes.clear(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;

private:
    // Lines have two corners, filled shapes four (bottom left, bottom right, top left, top right).
    struct Shape {
        bool filled;
        Vec2 corners[4];
        Color4F color;
    };

    void addQuad(const Vec2& bottomLeft, const Vec2& bottomRight, const Vec2& topLeft, const Vec2& topRight,
                 const Color4F& color);
    Color4B shownColor(const Color4F& color) const;
    void drawLines(Renderer& renderer, const AffineTransform& transform, std::size_t first, std::size_t end);
    void drawFilled(Renderer& renderer, const AffineTransform& transform, std::size_t first, std::size_t end);

    std::vector<Shape> _shapes;
};

} // namespace engine
