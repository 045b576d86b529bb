#pragma once

#include <functional>

namespace engine {
class Node;
}

class FireTVController;

/// The keyboard and game-controller listeners a screen hands its input hub: keys, buttons and
/// axes go to `hub` (may be null off TV devices; then only the back key is heard), and the
/// release of the back key or of button B runs `backReleased`. The listeners live as long as
/// `screen`. Main thread only.
class ScreenInputListeners {
public:
    static void addTo(engine::Node* screen, FireTVController* hub, std::function<void()> backReleased);
};
