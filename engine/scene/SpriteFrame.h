#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A rectangle of a texture that a sprite shows: where it starts in the texture (pixels, y
/// from the top) and the picture's size as shown; whether it is stored turned 90° clockwise
/// (then it covers height × width pixels of the texture); and for trimmed pictures the
/// untrimmed size and the offset of the kept part from the centre (points, y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// The whole texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
