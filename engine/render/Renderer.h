#pragma once

#include <cstddef>
#include <optional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture2D;

/// What one frame cost the renderer.
struct RenderStats {
    /// Batches as the scene submits them: a clip's mask counts as one even where the GL
    /// renderer cuts by the scissor instead of drawing it.
    unsigned drawCalls = 0;
    unsigned quads = 0;
    /// Batches whose texture differs from the batch before (the first one counts).
    unsigned textureSwitches = 0;
    /// Points covered by the frame's quads, each quad counted whole, and the visible points
    /// of the frame: their ratio is the overdraw.
    double coveredArea = 0;
    double visibleArea = 0;

    double overdraw() const { return visibleArea > 0 ? coveredArea / visibleArea : 0; }
};

/// How a batch's vertices join.
enum class Primitive { Triangles, Lines };

/// Receives the drawing of one frame. The director brackets each frame with beginFrame and
/// endFrame; nodes draw between them, in world points (design units, y up). Drawing into a
/// render target may also happen outside a frame. Main thread only.
///
/// Clipping nests: beginClipMask, draw the mask, beginClippedContent, draw what is clipped,
/// endClip. Inside a render target clipping starts afresh.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame in which `visibleDesignRect` (points) fills the `framePixels` pixels.
    virtual void beginFrame(const Rect& visibleDesignRect, const Size& framePixels) = 0;
    /// Starts a frame showing the design area from its origin.
    void beginFrame(const Size& designSize, const Size& framePixels) {
        beginFrame(Rect(Vec2::ZERO, designSize), framePixels);
    }
    /// Finishes the frame (presenting it is the backend's job).
    virtual void endFrame() = 0;
    /// Counts of the last finished frame.
    virtual RenderStats getLastFrameStats() const = 0;
    /// Colour each frame starts from, straight alpha.
    virtual void setClearColor(const Color4F& color) = 0;

    /// Draws `count` quads of `texture` (null: plain vertex colour) with premultiplied-alpha
    /// blending (straight alpha for a texture without it). Consecutive calls with the same
    /// texture share a draw call.
    virtual void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) = 0;
    /// Draws one-pixel lines between `endpoints[0]`–`[1]`, `[2]`–`[3]`, ... in `color`
    /// (premultiplied).
    virtual void drawLines(const Vec2* endpoints, std::size_t count, Color4B color) = 0;

    /// What is drawn from here to beginClippedContent shapes a clip instead of showing:
    /// its pixels whose alpha exceeds `alphaThreshold` (0..1; 1 and above: every pixel of the
    /// shapes) are inside. `inverted` shows the content outside the shape instead.
    virtual void beginClipMask(float alphaThreshold, bool inverted) = 0;
    /// What is drawn from here to endClip shows only inside the clip (and its parents').
    virtual void beginClippedContent() = 0;
    /// Ends the innermost clip.
    virtual void endClip() = 0;

    /// A texture of `pixelsWide` × `pixelsHigh` that can be drawn into; autoreleased.
    virtual Texture2D* createRenderTarget(int pixelsWide, int pixelsHigh) = 0;
    /// Draws into `target` until endRenderTarget; its points map one to one onto its pixels
    /// from its bottom-left corner. Clears it to `clearColor` (straight alpha) when given.
    virtual void beginRenderTarget(Texture2D* target, std::optional<Color4F> clearColor) = 0;
    virtual void endRenderTarget() = 0;
    /// The pixels of `target`, rows from the top, premultiplied.
    virtual Image readRenderTarget(Texture2D* target) = 0;
    /// The pixels of the frame as drawn so far, rows from the top, premultiplied.
    virtual Image readFrame() = 0;
    /// False for a renderer whose read-backs hold no drawing, so that nobody saves them as
    /// pictures.
    virtual bool drawsPixels() const { return true; }
    /// Hands `texture`'s waiting pixels to the renderer now, at the level the last frame would
    /// have drawn them at, so that the frame that first draws it does not pay for that; nothing
    /// when the renderer has them already or draws nothing. Between frames.
    virtual void uploadAhead(Texture2D* /*texture*/) {}
};

} // namespace engine
