#pragma once

#include <GLES2/gl2.h>

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/TextureHandle.h"

namespace engine {

/// A GL texture of `texels` (what was uploaded, which may be less than the picture) and, for a
/// render target, its framebuffer and stencil buffer. Deletes them when dropped, unless the
/// renderer (and so its context) is already gone.
class GLTextureHandle : public TextureHandle {
public:
    GLTextureHandle(std::weak_ptr<void> contextAlive, GLuint texture, Size texels)
        : _contextAlive(std::move(contextAlive)), _texture(texture), _texels(texels) {}
    ~GLTextureHandle() override;

    GLuint getTexture() const { return _texture; }
    const Size& getTexels() const { return _texels; }
    /// Makes the texture, bound, sample the nearest texel or filter linearly.
    void setNearest(bool nearest);
    GLuint getFramebuffer() const { return _framebuffer; }
    bool isRenderTarget() const { return _framebuffer != 0; }
    /// Makes this a render target drawing through `framebuffer` with `stencilBuffer` attached.
    void attachFramebuffer(GLuint framebuffer, GLuint stencilBuffer) {
        _framebuffer = framebuffer;
        _stencilBuffer = stencilBuffer;
    }

private:
    std::weak_ptr<void> _contextAlive;
    GLuint _texture = 0;
    Size _texels;
    bool _nearest = false; // textures start filtering linearly
    GLuint _framebuffer = 0;
    GLuint _stencilBuffer = 0;
};

} // namespace engine
