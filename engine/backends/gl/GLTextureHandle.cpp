#include "engine/backends/gl/GLTextureHandle.h"

namespace engine {

GLTextureHandle::~GLTextureHandle() {
    if (_contextAlive.expired() || _owns == Owns::Nothing) {
        return; // the context took its objects with it, or the page keeps them
    }
    if (_framebuffer != 0) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_stencilBuffer);
    }
    glDeleteTextures(1, &_texture);
}

void GLTextureHandle::setNearest(bool nearest) {
    if (nearest != _nearest) {
        GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        _nearest = nearest;
    }
}

} // namespace engine
