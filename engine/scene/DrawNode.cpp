/*
 * Records lines and filled quads in the node's own coordinates and replays them on each draw. The
 * public drawing methods only append to _shapes; draw cuts that list into runs of one kind, and
 * drawLines and drawFilled turn each run into renderer calls. Transform, tint and opacity are
 * applied at that moment, so changing them also affects shapes added earlier.
 */
#include "engine/scene/DrawNode.h"

#include "engine/render/Renderer.h"

namespace engine {

DrawNode* DrawNode::create() {
    return createAutoreleased(new DrawNode, [](DrawNode* node) { return node->init(); });
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // A line reads only its first two corners; the zeros just fill the array.
    _shapes.push_back({false, {from, to, Vec2::ZERO, Vec2::ZERO}, color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 direction = (to - from).getNormalized();
    // The unit direction turned a quarter turn left, scaled to the band's half thickness. From (0,
    // 0) to (10, 0) with radius 2, side is (0, 2) and the corners are (0, -2), (10, -2), (0, 2)
    // and (10, 2).
    Vec2 side = Vec2(-direction.y, direction.x) * radius;
    addQuad(from - side, to - side, from + side, to + side, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 corner1(destination.x, origin.y);
    Vec2 corner2(origin.x, destination.y);
    drawLine(origin, corner1, color);
    drawLine(corner1, destination, color);
    drawLine(destination, corner2, color);
    drawLine(corner2, origin, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), Vec2(origin.x, destination.y), destination, color);
}

void DrawNode::addQuad(const Vec2& bottomLeft, const Vec2& bottomRight, const Vec2& topLeft, const Vec2& topRight,
                       const Color4F& color) {
    _shapes.push_back({true, {bottomLeft, bottomRight, topLeft, topRight}, color});
}

Color4B DrawNode::shownColor(const Color4F& color) const {
    // The result is premultiplied: each channel is scaled by the final alpha as well as by the
    // tint. White with alpha 0.5, a white tint and a displayed opacity of 128 gives about 0.25 in
    // all four channels.
    float alpha = color.a * static_cast<float>(getDisplayedOpacity()) / 255.0f;
    Color3B tint = getDisplayedColor();
    return Color4B(Color4F(color.r * tint.r / 255.0f * alpha, color.g * tint.g / 255.0f * alpha,
                           color.b * tint.b / 255.0f * alpha, alpha));
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    // Runs of lines and runs of filled shapes each go to the renderer in one call.
    std::size_t first = 0;
    // Only neighbouring shapes are grouped, because sorting by kind would change what covers what.
    // Line, line, quad, line makes three runs.
    while (first < _shapes.size()) {
        std::size_t end = first + 1;
        while (end < _shapes.size() && _shapes[end].filled == _shapes[first].filled) {
            ++end;
        }
        if (_shapes[first].filled) {
            drawFilled(renderer, transform, first, end);
        } else {
            drawLines(renderer, transform, first, end);
        }
        first = end;
    }
}

void DrawNode::drawLines(Renderer& renderer, const AffineTransform& transform, std::size_t first, std::size_t end) {
    // Lines of one colour share a call: the renderer takes a single colour per call.
    std::vector<Vec2> endpoints;
    for (std::size_t i = first; i < end; ++i) {
        const Shape& line = _shapes[i];
        endpoints.push_back(transform.apply(line.corners[0]));
        endpoints.push_back(transform.apply(line.corners[1]));
        // The end test comes first, so the next shape is read only while it belongs to this run.
        // It also sends the last batch.
        if (i + 1 == end || !(_shapes[i + 1].color == line.color)) {
            renderer.drawLines(endpoints.data(), endpoints.size(), shownColor(line.color));
            endpoints.clear();
        }
    }
}

void DrawNode::drawFilled(Renderer& renderer, const AffineTransform& transform, std::size_t first, std::size_t end) {
    std::vector<Quad> quads;
    quads.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
        const Shape& shape = _shapes[i];
        Color4B color = shownColor(shape.color);
        Vec2 texCoord(0.5f, 0.5f); // the plain colour needs no picture
        quads.push_back({{transform.apply(shape.corners[0]), texCoord, color},
                         {transform.apply(shape.corners[1]), texCoord, color},
                         {transform.apply(shape.corners[2]), texCoord, color},
                         {transform.apply(shape.corners[3]), texCoord, color}});
    }
    renderer.drawQuads(nullptr, quads.data(), quads.size());
}

} // namespace engine
