#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

/// What quads must share to go into one draw call.
struct BatchKey {
    const Texture2D* texture = nullptr; // null: plain colour
    Primitive primitive = Primitive::Triangles;
    bool operator==(const BatchKey& other) const = default;
};

/// The one rule for when a new draw call starts, shared by every renderer so that their
/// statistics agree: a submission whose key differs from the open batch starts one, and so
/// does any submission after `closeBatch()` (clip, target or buffer changes). Main thread only.
class BatchTracker {
public:
    /// True when this submission starts a new draw call; counts it and any texture switch.
    bool submit(const BatchKey& key, unsigned quads);
    /// Makes the next submission start a new draw call.
    void closeBatch() { _open = false; }
    bool isOpen() const { return _open; }
    const BatchKey& getOpenKey() const { return _key; }
    /// Returns the counts since the last call and starts counting afresh.
    RenderStats finishFrame();

private:
    RenderStats _stats;
    BatchKey _key;
    bool _open = false;
    const Texture2D* _boundTexture = nullptr;
    bool _anyTextureBound = false;
};

} // namespace engine
