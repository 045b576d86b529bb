#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows. It ignores its anchor for positioning, has anchor
/// (0.5, 0.5) and the design size as content size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
