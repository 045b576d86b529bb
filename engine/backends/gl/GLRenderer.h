#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/backends/gl/GLClipStack.h"
#include "engine/backends/gl/GLProgram.h"
#include "engine/backends/gl/PixelMapping.h"
#include "engine/backends/gl/RecordedFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BatchTracker.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLTextureHandle;
struct DrawnLevel;

/// The OpenGL ES 2 renderer: quads batched into one vertex buffer per draw call, clips by
/// scissor where their masks are rectangles and by stencil otherwise, framebuffer render
/// targets. On a surface that keeps its pixels from one frame to the next, a frame's drawing is
/// recorded and drawn at its end only where it differs from the frame before. Create and use
/// it with its context current; main thread.
///
/// A context can be lost (Android takes it while the game is in the background): the renderer
/// then forgets every GL name it had and, once a new context is current, builds its own again;
/// each texture goes up again the next time it is drawn (render targets with what was last
/// drawn into them), and the next frame is drawn whole.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;
    ~GLRenderer() override;

    /// False when the shaders failed to build (the reason was logged), or while the context is
    /// lost; nothing is drawn then.
    bool isReady() const { return _ready; }
    /// The context and every GL object in it are gone, or going without a word to us: deletes
    /// nothing, and draws nothing until contextRestored(). Between frames.
    void contextLost();
    /// A new context is current: builds the renderer's programs and buffers in it; false, as
    /// isReady(), when they cannot be built. Textures go up again as they are drawn.
    bool contextRestored();
    /// Whether the window still holds the last frame's pixels when the next frame begins (its
    /// swap copies, or nothing swaps): frames then redraw only the pixels whose drawing changed.
    /// Drawn textures must stay alive until the frame ends.
    void setFrameKept(bool kept) { _frameKept = kept; }
    /// Pixels the last frame drew again (all of them when the frame is not kept).
    std::size_t getLastFrameRedrawnPixels() const { return _lastFrameRedrawnPixels; }
    /// Whether a kept frame that redraws most of the window it drew before (a new screen)
    /// draws half of it and leaves the rest to the next frame, so that no frame rasterises the
    /// whole window.
    void setWholeRedrawsSplit(bool split) { _splitWholeRedraws = split; }
    /// True while the last frame left part of its drawing to the next one: the window must not
    /// show it yet. A read of the frame draws that part first.
    bool owesDrawing() const { return !_owed.empty(); }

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
    void uploadAhead(Texture2D* texture) override;

private:
    // A mask drawn while its clip is still to be settled as a scissor or a stencil.
    struct PendingMask {
        Texture2D* texture;
        std::vector<Quad> quads;
    };

    // Where drawing goes: a framebuffer, its pixel size and the points that fill it.
    struct Surface {
        Surface() = default;
        Surface(GLuint framebuffer, const Size& pixels, const Rect& visiblePoints, bool hasStencil)
            : framebuffer(framebuffer), pixels(pixels), visiblePoints(visiblePoints), mapping(pixels, visiblePoints),
              hasStencil(hasStencil), clips(mapping.getSurface()) {}
        /// True when the surface shows some of the design area.
        bool showsPoints() const { return mapping.showsPoints(); }
        /// Where a design point lands, in pixels from the surface's bottom left.
        Vec2 toPixels(const Vec2& point) const { return mapping.toPixels(point); }

        GLuint framebuffer = 0;
        Size pixels;
        Rect visiblePoints;
        PixelMapping mapping;
        bool hasStencil = false;
        GLTextureHandle* target = nullptr; // the render target drawn into; null for the frame
        GLClipStack clips;
        std::vector<PendingMask> pendingMask;
        int clipsBeyondDepth = 0; // clips it cannot hold, drawn unclipped
    };

    bool setUpContext();
    bool buildPrograms();
    void createWhiteTexture();
    void describeVertices();
    void bindTexture(GLuint name);
    GLuint newTexture();
    void setBlending(bool on, bool premultiplied);
    GLTextureHandle* currentHandle(Texture2D* texture);
    void restoreLost(Texture2D* texture);
    void uploadAtLevel(Texture2D* texture, const DrawnLevel& level);
    bool drawsTexelToPixel(const Quad* quads, std::size_t count, const Size& texels) const;
    void uploadAtDrawnSize(Texture2D* texture);
    std::unique_ptr<GLTextureHandle> upload(const Image& image);
    bool recordingFrame() const { return _recording && _targets.empty(); }
    void stopRecording();
    std::vector<PixelRect> changedPieces();
    void drawRecorded(std::vector<PixelRect> pieces);
    std::vector<PixelRect> piecesToDrawNow(std::vector<PixelRect> changed);
    void drawOwed();
    void finishDrawing();
    void drawCover(const RecordedFrame::Command& cover, std::vector<PixelRect> drawn, std::vector<PixelRect> hidden);
    void startDrawingFrame(std::vector<PixelRect> pieces, bool clear);
    bool opensWithOpaqueCover() const;
    void drawQuadsNow(Texture2D* texture, const Quad* quads, std::size_t count);
    void drawLinesNow(const Vec2* endpoints, std::size_t count, Color4B color);
    void beginClipMaskNow(float alphaThreshold, bool inverted);
    void beginClippedContentNow();
    void endClipNow();
    void bufferQuads(Texture2D* texture, const Quad* quads, std::size_t count);
    std::size_t quadsInPieces(const Quad*& quads, std::size_t count, PixelRect& reach);
    void settleOpeningMask();
    std::optional<std::vector<PixelRect>> maskRectangles(const Surface& surface) const;
    static std::optional<PixelRect> pixelsCovered(const Quad& quad, const Surface& surface);
    void clearSurface(const Color4F& color);
    bool giveFrameAStencil();
    void presentStencilFrame();
    void flush();
    void drawBuffered();
    void drawVertices();
    void useProgramFor(const BatchKey& key);
    void bindSurface(const Surface& surface);
    std::unique_ptr<GLTextureHandle> newRenderTarget(int pixelsWide, int pixelsHigh, const void* pixels);
    bool isBeingDrawn(const GLTextureHandle* target) const;
    std::vector<std::uint8_t> readRows(GLuint framebuffer, int width, int height);
    static Image topDown(const std::vector<std::uint8_t>& bottomUp, int width, int height);
    void reportGLErrors();

    std::shared_ptr<int> _contextAlive;
    bool _ready = false;
    GLProgram _plainProgram;
    GLProgram _alphaTestProgram;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _whiteTexture = 0;
    bool _packedDepthStencil = false;
    bool _windowHasStencil = false;
    // The frame's stand-in while it clips by shape: the window itself has no stencil, which
    // lets Mesa's software rasteriser draw it on a much shorter path.
    RefPtr<Texture2D> _stencilFrame;
    // By the last frame that drew: the next one then draws in it from its start, as a frame that
    // moves over to it halfway comes out a shade apart in places on Mesa.
    bool _stencilFrameUsed = false;
    bool _bgraTextures = false; // pictures uploaded blue first (GL_EXT_texture_format_BGRA8888)
    std::set<GLenum> _reportedGLErrors;

    // GL state as last set, so that draws change only what differs.
    const GLProgram* _programInUse = nullptr;
    GLuint _boundTexture = 0;
    std::optional<bool> _blending;
    std::optional<bool> _premultipliedBlend;

    std::vector<QuadVertex> _vertices;
    std::vector<Quad> _cutQuads;
    std::vector<Quad> _keptQuads; // those of a draw that reach the scissor's pieces
    BatchKey _bufferedKey;
    GLTextureHandle* _bufferedHandle = nullptr; // null: the white texture
    bool _bufferedNearest = false;              // every buffered quad lies texel to pixel
    bool _coverReplaces = false;                // the quad drawn hides the pieces drawn into with opaque pixels
    PixelRect _bufferedBounds;                  // the surface's pixels the buffered vertices may touch
    BatchTracker _batches;                      // counts what the scene submits
    BatchTracker _drawCalls;                    // joins what reaches GL into draw calls
    RenderStats _lastFrameStats;
    Color4F _clearColor = Color4F::BLACK;

    bool _frameKept = false;
    bool _recording = false; // the frame's drawing waits in _recorded until its end
    RecordedFrame _recorded;
    // The last frame, when the window holds it whole, and what it showed.
    RecordedFrame _previous;
    bool _previousShown = false;
    Rect _previousView;
    Size _previousPixels;
    Color4F _previousClear;
    std::size_t _lastFrameRedrawnPixels = 0;
    bool _splitWholeRedraws = false;
    std::vector<PixelRect> _owed; // pieces of the last frame drawn in the next
    bool _comparable = false;     // this frame draws over the one before, of its size

    Surface _frame;
    // Render targets being drawn into, innermost last; drawing goes to the back one, or to
    // the frame when there is none.
    std::vector<Surface> _targets;
    Surface& currentSurface() { return _targets.empty() ? _frame : _targets.back(); }
    const Surface& currentSurface() const { return _targets.empty() ? _frame : _targets.back(); }
};

} // namespace engine
