#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

/// What quads must share to go into one draw call.
struct BatchKey {
    const Texture2D* texture = nullptr; // the texture drawn from (a picture's page); null: plain colour
    Primitive primitive = Primitive::Triangles;
    /// False for opaque pictures drawn at full opacity: they replace what is below.
    bool blended = true;
    bool operator==(const BatchKey& other) const = default;
};

/// The one rule for when a new draw call starts, shared by every renderer so that their
/// statistics agree: a submission whose key differs from the open batch starts one, so does a
/// full batch, and so does any submission after `closeBatch()` (clip or target changes).
/// Main thread only.
class BatchTracker {
public:
    /// Quads one draw call takes at most (16-bit vertex indices).
    static constexpr unsigned MAX_BATCH_QUADS = 4096;

    /// The key `quads` of `texture` draw with: pictures on one page share it.
    static BatchKey keyFor(const Texture2D* texture, const Quad* quads, std::size_t count);
    /// What of `quads` is worth drawing: the quads themselves, or for a mostly transparent
    /// picture their parts that hold pixels, gathered in `scratch`. Returns their count and
    /// points `quads` at them.
    static std::size_t visibleParts(const Texture2D* texture, const Quad*& quads, std::size_t count,
                                    std::vector<Quad>& scratch);

    /// Quads of `key` that still fit into the current draw call (a new one when it cannot
    /// take `key`).
    unsigned roomFor(const BatchKey& key) const;
    /// Counts `quads` (at most roomFor(key)); true when they start a new draw call.
    bool submit(const BatchKey& key, unsigned quads);
    /// Counts any number of quads, in as many draw calls as they need.
    void submitAll(const BatchKey& key, unsigned quads);
    /// Counts the points `quads` cover towards the frame's overdraw.
    void addCoverage(const Quad* quads, std::size_t count);
    /// The visible points of the frame being counted.
    void setVisibleArea(double points) { _stats.visibleArea = points; }
    /// Makes the next submission start a new draw call.
    void closeBatch() { _open = false; }
    bool isOpen() const { return _open; }
    const BatchKey& getOpenKey() const { return _key; }
    /// Returns the counts since the last call and starts counting afresh.
    RenderStats finishFrame();

private:
    RenderStats _stats;
    BatchKey _key;
    unsigned _openQuads = 0;
    bool _open = false;
    const Texture2D* _boundTexture = nullptr;
    bool _anyTextureBound = false;
};

} // namespace engine
