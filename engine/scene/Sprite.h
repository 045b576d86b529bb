#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// A picture: a whole texture or a frame of a sprite sheet, tinted by its colour and
/// opacity, optionally mirrored. Anchor (0.5, 0.5); the content size is the untrimmed
/// picture size in points. Main thread only.
class Sprite : public Node {
public:
    /// An empty sprite that draws nothing until it gets a texture or frame.
    static Sprite* create();
    /// The picture at `file` (through the texture cache). A missing or unreadable picture
    /// gives an empty sprite of zero size, so that a screen missing one picture still works;
    /// the texture cache logs the file once.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of a loaded sprite sheet; an unknown frame gives an empty sprite of zero size
    /// and one log line per name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    /// Shows `frame`; the content size becomes its untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    /// Shows the whole `texture`.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }
    void setFlippedX(bool flipped) {
        _flippedX = flipped;
        _quadDirty = true;
    }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) {
        _flippedY = flipped;
        _quadDirty = true;
    }
    bool isFlippedY() const { return _flippedY; }

    /// The rectangle of the content the picture covers: the untrimmed size minus the trim.
    Rect getPictureRect() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;

private:
    /// The picture's quad in content space, before any transform and tint.
    Quad pictureQuad() const;

    RefPtr<SpriteFrame> _frame;
    bool _flippedX = false;
    bool _flippedY = false;
    // Frames, textures and flips rarely change while the sprite moves every frame.
    mutable Quad _quad;
    mutable bool _quadDirty = true;
};

} // namespace engine
