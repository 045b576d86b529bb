#pragma once

#include <functional>

namespace engine {
class Node;
}

/// Runs `reaction` on each custom event `event` for as long as `node` lives and runs (the
/// listener has the node's scene-graph priority and ends with it).
void listenToCustomEvent(engine::Node* node, const char* event, std::function<void()> reaction);
