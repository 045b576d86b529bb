#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container: ignores its anchor for positioning, anchor (0.5, 0.5), the
/// design size as content size, so scaling it shrinks about the screen centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
