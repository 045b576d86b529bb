#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/backends/gl/GLClipStack.h"
#include "engine/backends/gl/GLProgram.h"
#include "engine/render/BatchTracker.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLTextureHandle;

/// The OpenGL ES 2 renderer: quads batched into one vertex buffer per draw call, stencil
/// clips, framebuffer render targets. Create and use it with its context current; main thread.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;
    ~GLRenderer() override;

    /// False when the shaders failed to build (the reason was logged); nothing is drawn then.
    bool isReady() const { return _ready; }

    using Renderer::beginFrame;
    void beginFrame(const Rect& visibleDesignRect, const Size& framePixels) override;
    void endFrame() override;
    RenderStats getLastFrameStats() const override { return _lastFrameStats; }
    void setClearColor(const Color4F& color) override { _clearColor = color; }

    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) override;
    void drawLines(const Vec2* endpoints, std::size_t count, Color4B color) override;

    void beginClipMask(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;

    Texture2D* createRenderTarget(int pixelsWide, int pixelsHigh) override;
    void beginRenderTarget(Texture2D* target, std::optional<Color4F> clearColor) override;
    void endRenderTarget() override;
    Image readRenderTarget(Texture2D* target) override;
    Image readFrame() override;

private:
    // Where drawing goes: a framebuffer, its pixel size and the points that fill it.
    struct Surface {
        GLuint framebuffer = 0;
        Size pixels;
        Rect visiblePoints;
        GLClipStack clips;
        int clipsBeyondDepth = 0; // clips past the stencil's depth, drawn unclipped
    };

    bool buildPrograms();
    void createWhiteTexture();
    GLTextureHandle* uploadedHandle(Texture2D* texture);
    bool drawsTexelToPixel(const Quad* quads, std::size_t count, const Size& texels) const;
    std::unique_ptr<GLTextureHandle> uploadAtDrawnSize(const Image& image);
    std::unique_ptr<GLTextureHandle> upload(const Image& image);
    void flush();
    void drawBuffered();
    void useProgramFor(const BatchKey& key);
    void bindSurface(const Surface& surface);
    Image readPixels(GLuint framebuffer, int width, int height);
    void reportGLErrors();

    std::shared_ptr<int> _contextAlive;
    bool _ready = false;
    GLProgram _plainProgram;
    GLProgram _alphaTestProgram;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _whiteTexture = 0;
    bool _packedDepthStencil = false;
    bool _bgraTextures = false; // pictures uploaded blue first (GL_EXT_texture_format_BGRA8888)
    std::set<GLenum> _reportedGLErrors;

    std::vector<QuadVertex> _vertices;
    std::vector<Quad> _cutQuads;
    BatchKey _bufferedKey;
    GLTextureHandle* _bufferedHandle = nullptr; // null: the white texture
    bool _bufferedNearest = false;              // every buffered quad lies texel to pixel
    BatchTracker _batches;
    RenderStats _lastFrameStats;
    Color4F _clearColor = Color4F::BLACK;

    Surface _frame;
    // Render targets being drawn into, innermost last; drawing goes to the back one, or to
    // the frame when there is none.
    std::vector<Surface> _targets;
    Surface& currentSurface() { return _targets.empty() ? _frame : _targets.back(); }
};

} // namespace engine
