/*
 * Turns a sprite frame into one textured, tinted quad. Whichever function receives a picture, it
 * ends in setSpriteFrame, so the frame and the two flips are the whole picture state. draw builds
 * the quad in content space when the dirty flag is set, keeps it, and on each call transforms and
 * tints a copy.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/app/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased(new Sprite, [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleased(new Sprite, [&file](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased(new Sprite, [texture](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased(new Sprite, [frame](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createAutoreleased(new Sprite, [&name](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    // initWithTexture refuses null, so the plain init is what keeps a missing file from failing.
    return texture != nullptr ? initWithTexture(texture) : init();
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // init is virtual and runs before the picture is set, so an override sees no frame yet.
    if (texture == nullptr || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
    return frame != nullptr ? initWithSpriteFrame(frame) : init();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame empties the sprite: the size drops to zero and getTexture gives null, so draw
    // returns before pictureQuad would dereference the frame.
    _frame = frame;
    _quadDirty = true;
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setTexture(Texture2D* texture) { setSpriteFrame(SpriteFrame::createWithTexture(texture)); }

Rect Sprite::getPictureRect() const {
    if (!_frame) {
        return Rect::ZERO;
    }
    const Size shown = _frame->getRect().size;
    Size original = _frame->getOriginalSize();
    // Trim offsets count from the centre. For a 100×80 original, a 60×40 kept part and offset (5,
    // -10), the origin is (25, 10); mirrored in x it becomes 100 - 25 - 60 = 15.
    Vec2 origin((original.width - shown.width) / 2 + _frame->getOffset().x,
                (original.height - shown.height) / 2 + _frame->getOffset().y);
    // A mirrored picture keeps its trimmed part on the mirrored side.
    if (_flippedX) {
        origin.x = original.width - origin.x - shown.width;
    }
    if (_flippedY) {
        origin.y = original.height - origin.y - shown.height;
    }
    return {origin, shown};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = getTexture();
    if (texture == nullptr) {
        return;
    }
    // Whatever pictureQuad reads must set this flag when it changes, or the old quad stays on
    // screen.
    if (_quadDirty) {
        _quad = pictureQuad();
        _quadDirty = false;
    }
    // A copy, because transforming the kept quad would add up from frame to frame.
    Quad quad = _quad;
    for (QuadVertex* corner : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
        corner->position = transform.apply(corner->position);
    }
    // Colour and opacity do not set the dirty flag, so the tint is worked out on each draw.
    Color4B color = Quad::tintColor(getDisplayedColor(), getDisplayedOpacity(), texture->hasPremultipliedAlpha());
    quad.bottomLeft.color = quad.bottomRight.color = quad.topLeft.color = quad.topRight.color = color;
    renderer.drawQuads(texture, &quad, 1);
}

Quad Sprite::pictureQuad() const {
    Texture2D* texture = getTexture();
    Rect rect = _frame->getRect();
    if (_frame->isRotated()) {
        std::swap(rect.size.width, rect.size.height); // the texture holds it on its side
    }
    Size pixels = texture->getContentSize();
    float u0 = rect.getMinX() / pixels.width, u1 = rect.getMaxX() / pixels.width;
    float v0 = rect.getMinY() / pixels.height, v1 = rect.getMaxY() / pixels.height;
    // The positions already allow for mirroring; the swaps below mirror only the texture
    // coordinates. Both are needed for a trimmed picture.
    Quad quad = Quad::make(getPictureRect(), AffineTransform::IDENTITY, Rect(u0, v0, u1 - u0, v1 - v0), Color4B());
    // A 60×40 picture stored at pixel (10, 20) covers x 10 to 50 and y 20 to 80; its bottom-left
    // corner reads (10, 20) and its bottom-right (10, 80).
    if (_frame->isRotated()) {
        // Stored turned a quarter clockwise: the picture's bottom edge runs down the left of
        // the texture rectangle.
        quad.bottomLeft.texCoord = Vec2(u0, v0);
        quad.bottomRight.texCoord = Vec2(u0, v1);
        quad.topLeft.texCoord = Vec2(u1, v0);
        quad.topRight.texCoord = Vec2(u1, v1);
    }
    // Swapping corners after the turn mirrors the picture as shown, not as stored.
    if (_flippedX) {
        std::swap(quad.bottomLeft.texCoord, quad.bottomRight.texCoord);
        std::swap(quad.topLeft.texCoord, quad.topRight.texCoord);
    }
    // Render targets keep their rows bottom up.
    if (_flippedY != texture->isFlippedVertically()) {
        // A mirrored render target does not get here, as the two flips cancel out.
        std::swap(quad.bottomLeft.texCoord, quad.topLeft.texCoord);
        std::swap(quad.bottomRight.texCoord, quad.topRight.texCoord);
    }
    return quad;
}

} // namespace engine
