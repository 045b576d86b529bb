/*
 * Passes what is drawn to a BatchTracker and keeps the stats it returns when the frame ends. Clip
 * and render-target switches produce no pixels but close the open batch, so that drawing before
 * and after them is not counted as one batch.
 */
#include "engine/backends/null/NullRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

void NullRenderer::beginFrame(const Rect& visibleDesignRect, const Size& framePixels) {
    _framePixels = framePixels;
    // The result is dropped: anything submitted since the last endFrame stays out of this frame's
    // stats.
    _batches.finishFrame();
    _batches.setVisibleArea(visibleDesignRect.size.width * visibleDesignRect.size.height);
}

void NullRenderer::endFrame() {
    ENGINE_ASSERT(_clipDepth == 0, "frame ended inside a clip");
    _lastFrameStats = _batches.finishFrame();
    ++_framesDrawn;
}

void NullRenderer::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count) {
    if (texture) {
        texture->takePlaceOnPage(); // as the GL renderer does, so that both count alike
    }
    // With no visible part left the call submits nothing, so it adds neither a batch nor coverage.
    count = BatchTracker::visibleParts(texture, quads, count, _cutQuads);
    if (count > 0) {
        _batches.submitAll(BatchTracker::keyFor(texture, quads, count), static_cast<unsigned>(count));
        _batches.addCoverage(quads, count);
    }
}

void NullRenderer::drawLines(const Vec2*, std::size_t count, Color4B) {
    // A line needs two endpoints; lines add no quads to the count, however many there are.
    if (count >= 2) {
        _batches.submit({nullptr, Primitive::Lines}, 0);
    }
}

void NullRenderer::beginClipMask(float, bool) {
    ++_clipDepth;
    _batches.closeBatch();
}

void NullRenderer::beginClippedContent() { _batches.closeBatch(); }

void NullRenderer::endClip() {
    ENGINE_ASSERT(_clipDepth > 0, "endClip without a clip");
    // The depth is unsigned: an unmatched call at 0 would wrap it to a huge value.
    if (_clipDepth > 0) {
        --_clipDepth;
    }
    _batches.closeBatch();
}

Texture2D* NullRenderer::createRenderTarget(int pixelsWide, int pixelsHigh) {
    return Texture2D::createForRenderer(pixelsWide, pixelsHigh, nullptr);
}

void NullRenderer::beginRenderTarget(Texture2D*, std::optional<Color4F>) { _batches.closeBatch(); }

void NullRenderer::endRenderTarget() { _batches.closeBatch(); }

Image NullRenderer::readRenderTarget(Texture2D* target) {
    return target ? Image(target->getPixelsWide(), target->getPixelsHigh()) : Image();
}

Image NullRenderer::readFrame() {
    return Image(static_cast<int>(_framePixels.width), static_cast<int>(_framePixels.height));
}

} // namespace engine
