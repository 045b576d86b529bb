#include "engine/render/BatchTracker.h"

namespace engine {

bool BatchTracker::submit(const BatchKey& key, unsigned quads) {
    _stats.quads += quads;
    if (_open && key == _key) {
        return false;
    }
    ++_stats.drawCalls;
    if (!_anyTextureBound || key.texture != _boundTexture) {
        ++_stats.textureSwitches;
        _boundTexture = key.texture;
        _anyTextureBound = true;
    }
    _key = key;
    _open = true;
    return true;
}

RenderStats BatchTracker::finishFrame() {
    RenderStats stats = _stats;
    _stats = {};
    _open = false;
    _anyTextureBound = false;
    return stats;
}

} // namespace engine
