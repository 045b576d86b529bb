#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

/// Every scene is an empty scene holding one screen layer at z-order 0 and tag 0, by which
/// code finds the screen on show.
class ScreenScene {
public:
    static constexpr int kScreenTag = 0;

    /// A new scene holding `screen`; an empty one when `screen` is null (it failed to build).
    static engine::Scene* create(engine::Node* screen);
};
