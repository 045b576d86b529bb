#pragma once

namespace engine {
class Scene;
}

/// Where the game screen leads: the one place that names the scene that home and the back
/// key at game over go to.
class ScreenFlow {
public:
    /// A new main menu scene.
    static engine::Scene* createMainMenuScene();
    /// Starts decoding what the main menu shows at once, for a way home that may come.
    static void preloadMainMenuPictures();
    /// What follows the logo (and the house ad): the kept round when there is one for this
    /// screen, paused, else the main menu.
    static engine::Scene* createSceneAfterLogo();
};
