#pragma once

#include "engine/render/BatchTracker.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing: logic runs exactly as with pixels, but no GL is needed.
/// It counts draw calls, quads and texture switches by the same batching rule as the GL
/// renderer; read-backs give transparent pictures of the right size.
class NullRenderer : public Renderer {
public:
    using Renderer::beginFrame;
    void beginFrame(const Rect& visibleDesignRect, const Size& framePixels) override;
    void endFrame() override;
    RenderStats getLastFrameStats() const override { return _lastFrameStats; }
    void setClearColor(const Color4F&) override {}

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
    bool drawsPixels() const override { return false; }

    unsigned getFramesDrawn() const { return _framesDrawn; }
    /// Clips begun and not ended.
    unsigned getClipDepth() const { return _clipDepth; }

private:
    BatchTracker _batches;
    std::vector<Quad> _cutQuads;
    RenderStats _lastFrameStats;
    Size _framePixels;
    unsigned _framesDrawn = 0;
    unsigned _clipDepth = 0;
};

} // namespace engine
