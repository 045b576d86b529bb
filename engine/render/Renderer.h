#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// What one frame cost the renderer.
struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned textureSwitches = 0;
};

/// Receives the drawing of one frame. The director brackets each frame with beginFrame and
/// endFrame; nodes draw between them. Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame drawn into `designSize` points shown on `framePixels` pixels.
    virtual void beginFrame(const Size& designSize, const Size& framePixels) = 0;
    virtual void endFrame() = 0;
    /// Counts of the last finished frame.
    virtual RenderStats getLastFrameStats() const = 0;
};

} // namespace engine
