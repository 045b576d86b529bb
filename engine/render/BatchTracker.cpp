#include "engine/render/BatchTracker.h"

#include <algorithm>

namespace engine {

unsigned BatchTracker::roomFor(const BatchKey& key) const {
    bool joins = _open && key == _key && _openQuads < MAX_BATCH_QUADS;
    return joins ? MAX_BATCH_QUADS - _openQuads : MAX_BATCH_QUADS;
}

bool BatchTracker::submit(const BatchKey& key, unsigned quads) {
    _stats.quads += quads;
    if (_open && key == _key && _openQuads + quads <= MAX_BATCH_QUADS) {
        _openQuads += quads;
        return false;
    }
    _openQuads = quads;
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

void BatchTracker::submitAll(const BatchKey& key, unsigned quads) {
    do {
        unsigned taken = std::min(quads, roomFor(key));
        submit(key, taken);
        quads -= taken;
    } while (quads > 0);
}

RenderStats BatchTracker::finishFrame() {
    RenderStats stats = _stats;
    _stats = {};
    _open = false;
    _anyTextureBound = false;
    return stats;
}

} // namespace engine
