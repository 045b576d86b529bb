/*
 * Builds textured quads and the vertex colours they are tinted with.
 */
#include "engine/render/Quad.h"

namespace engine {

Quad Quad::make(const Rect& rect, const AffineTransform& transform, const Rect& texRect, Color4B color) {
    float u0 = texRect.getMinX();
    float u1 = texRect.getMaxX();
    // Texture rows count from the top while the rect's y grows upwards, so the smaller v goes to
    // the top corners.
    float vTop = texRect.getMinY();
    float vBottom = texRect.getMaxY();
    Quad quad;
    quad.bottomLeft = {transform.apply(Vec2(rect.getMinX(), rect.getMinY())), Vec2(u0, vBottom), color};
    quad.bottomRight = {transform.apply(Vec2(rect.getMaxX(), rect.getMinY())), Vec2(u1, vBottom), color};
    quad.topLeft = {transform.apply(Vec2(rect.getMinX(), rect.getMaxY())), Vec2(u0, vTop), color};
    quad.topRight = {transform.apply(Vec2(rect.getMaxX(), rect.getMaxY())), Vec2(u1, vTop), color};
    return quad;
}

Color4B Quad::tintColor(const Color3B& tint, std::uint8_t opacity, bool premultiplied) {
    // Full opacity, as most pictures are drawn, leaves every channel as it is.
    if (!premultiplied || opacity == 255) {
        return Color4B(tint, opacity);
    }
    // Premultiplied pixels need the tint faded along with the alpha: 200 at opacity 128 becomes
    // (25600 + 127) / 255 = 100.
    auto scale = [opacity](std::uint8_t channel) { return static_cast<std::uint8_t>((channel * opacity + 127) / 255); };
    return Color4B(scale(tint.r), scale(tint.g), scale(tint.b), opacity);
}

} // namespace engine
