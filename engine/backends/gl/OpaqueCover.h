#pragma once

#include <cstddef>
#include <vector>

#include "engine/backends/gl/PixelMapping.h"
#include "engine/backends/gl/PixelRect.h"
#include "engine/backends/gl/RecordedFrame.h"

namespace engine {

/// Pixels of a recorded frame to draw, and the command to draw them from.
struct PieceStart {
    PixelRect pixels;
    std::size_t command = 0;
};

/// `pieces` of a recorded frame, cut where the frame's drawing hides some of them: each part
/// with the command from which drawing gives it the pixels drawing the whole frame gives it,
/// the last that covers all of the part, outside any clip, with opaque pixels of an uploaded
/// picture (or plain colour) at full opacity drawn upright, which replace whatever lies below;
/// 0 where none does. Its pictures must be alive.
std::vector<PieceStart> opaqueCoverStarts(const RecordedFrame& frame, const std::vector<PixelRect>& pieces,
                                          const PixelMapping& mapping);

} // namespace engine
