#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing: logic runs exactly as with pixels, but no GL is needed.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Size& designSize, const Size& framePixels) override;
    void endFrame() override;
    RenderStats getLastFrameStats() const override { return {}; }
    unsigned getFramesDrawn() const { return _framesDrawn; }

private:
    unsigned _framesDrawn = 0;
};

} // namespace engine
