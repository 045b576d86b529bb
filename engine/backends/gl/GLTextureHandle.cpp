#include "engine/backends/gl/GLTextureHandle.h"

namespace engine {

GLTextureHandle::~GLTextureHandle() {
    if (_contextAlive.expired()) {
        return; // the context took its objects with it
    }
    if (_framebuffer != 0) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_stencilBuffer);
    }
    glDeleteTextures(1, &_texture);
}

} // namespace engine
