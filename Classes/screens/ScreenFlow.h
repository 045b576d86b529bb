#pragma once

namespace engine {
class Scene;
}

/// Where the game screen leads: the one place that names the scene that home and the back
/// key at game over go to.
class ScreenFlow {
public:
    /// The main menu's scene; until the main menu exists, a new game.
    static engine::Scene* createMainMenuScene();
};
