#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Renderer;

/// A picture drawn at run time: begin, render nodes into it, end; then read it back, save
/// it, or show it (the node draws its picture as a sprite child). One pixel per point.
/// Uses the director's renderer of the moment it was created; main thread only.
class RenderTexture : public Node {
public:
    /// A transparent `width` × `height` picture; null (logged) without a renderer.
    static RenderTexture* create(int width, int height);

    /// Starts drawing into the picture, keeping what is there.
    void begin();
    /// Starts drawing into the picture, first filling it with the colour (0..1, straight alpha).
    void beginWithClear(float r, float g, float b, float a);
    /// Draws `node` and its subtree as if the picture's bottom-left corner were the world's
    /// origin. Between begin and end.
    void render(Node* node);
    void end();

    /// The pixels, rows from the top, premultiplied.
    Image newImage() const;
    /// Writes the picture to `path` as PNG, RGBA or (without alpha) RGB over black; false
    /// with one log line when it cannot be written.
    bool saveToFile(const std::string& path, bool withAlpha) const;
    /// The sprite that shows the picture; a child of this node.
    Sprite* getSprite() const { return _sprite.get(); }

protected:
    RenderTexture() = default;

private:
    bool initWithSize(int width, int height);

    Renderer* _renderer = nullptr;
    RefPtr<Texture2D> _target;
    RefPtr<Sprite> _sprite;
    bool _drawing = false;
};

} // namespace engine
