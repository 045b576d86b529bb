#include "engine/backends/null/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(const Size&, const Size&) {}

void NullRenderer::endFrame() { ++_framesDrawn; }

} // namespace engine
