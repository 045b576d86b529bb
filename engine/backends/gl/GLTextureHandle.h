#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/TextureHandle.h"

namespace engine {

/// A GL texture of `texels` (what was uploaded, which may be less than the picture) and, for a
/// render target, its framebuffer and stencil buffer. Deletes them when dropped, unless the
/// context they were made in is already gone (the renderer ended, or lost it), or unless it is
/// a picture's part of a page's texture, which the page's handle owns.
class GLTextureHandle : public TextureHandle {
public:
    enum class Owns { Texture, Nothing };

    GLTextureHandle(std::weak_ptr<void> contextAlive, GLuint texture, Size texels, Owns owns = Owns::Texture)
        : _contextAlive(std::move(contextAlive)), _texture(texture), _texels(texels), _owns(owns) {}
    ~GLTextureHandle() override;

    /// False once the context the names belong to is gone: they name nothing, or another's objects.
    bool isCurrent() const { return !_contextAlive.expired(); }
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
    /// A render target's pixels as last drawn, rows from the bottom as GL reads them: what it
    /// shows again in a new context.
    const std::vector<std::uint8_t>& getKeptPixels() const { return _keptPixels; }
    void keepPixels(std::vector<std::uint8_t> pixels) { _keptPixels = std::move(pixels); }

private:
    std::weak_ptr<void> _contextAlive;
    GLuint _texture = 0;
    Size _texels;
    Owns _owns;
    bool _nearest = false; // textures start filtering linearly
    GLuint _framebuffer = 0;
    GLuint _stencilBuffer = 0;
    std::vector<std::uint8_t> _keptPixels;
};

} // namespace engine
