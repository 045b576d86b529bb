/*
 * Decides how quads group into draw calls and counts the frame's statistics. A renderer derives a
 * key with keyFor(), asks roomFor() how many quads fit and passes at most that many to submit(),
 * while submitAll() does the splitting itself. The open batch and the bound texture carry over
 * between calls until finishFrame() resets them.
 */
#include "engine/render/BatchTracker.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

BatchKey BatchTracker::keyFor(const Texture2D* texture, const Quad* quads, std::size_t count) {
    bool opaque = texture && texture->getCoverage().opaque;
    // One corner below alpha 255 makes the whole run blended; without a texture the loop is
    // skipped and the key is blended.
    for (std::size_t i = 0; opaque && i < count; ++i) {
        const Quad& q = quads[i];
        opaque = q.bottomLeft.color.a == 255 && q.bottomRight.color.a == 255 && q.topLeft.color.a == 255 &&
                 q.topRight.color.a == 255;
    }
    return {texture ? texture->getDrawnTexture() : nullptr, Primitive::Triangles, !opaque};
}

std::size_t BatchTracker::visibleParts(const Texture2D* texture, const Quad*& quads, std::size_t count,
                                       std::vector<Quad>& scratch) {
    if (!texture || texture->getCoverage().regions.empty()) {
        return count;
    }
    scratch.clear();
    for (std::size_t i = 0; i < count; ++i) {
        texture->getCoverage().cut(quads[i], scratch);
    }
    // The result now points into `scratch` and holds only until that vector is next changed.
    quads = scratch.data();
    return scratch.size();
}

unsigned BatchTracker::roomFor(const BatchKey& key) const {
    bool joins = _open && key == _key && _openQuads < MAX_BATCH_QUADS;
    // With 4000 quads open under the same key 96 still fit; a full batch or another key gives
    // 4096.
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
    // The flag tells "nothing bound yet" from a bound null texture. After closeBatch() the same
    // texture costs a draw call but no switch.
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
    // From a closed batch, 10000 quads go as 4096, 4096 and 1808. Zero quads are still submitted
    // once and can open a batch.
    do {
        unsigned taken = std::min(quads, roomFor(key));
        submit(key, taken);
        quads -= taken;
    } while (quads > 0);
}

void BatchTracker::addCoverage(const Quad* quads, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        _stats.coveredArea += quads[i].area();
    }
}

RenderStats BatchTracker::finishFrame() {
    RenderStats stats = _stats;
    // This clears the visible area too, so it must be set again for each frame.
    _stats = {};
    _open = false;
    _anyTextureBound = false;
    return stats;
}

} // namespace engine
