/*
 * Fills in a frame's fields and hands it over autoreleased. The whole-texture variant uses the
 * same path with a zero offset and the texture's size.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new SpriteFrame;
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    // The fields are set first, so this check can reject a null texture.
    return createAutoreleased(frame, [](SpriteFrame* f) { return f->_texture != nullptr; });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    Size size = texture->getContentSize();
    return create(texture, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

} // namespace engine
