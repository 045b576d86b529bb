#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class Menu;
class Node;
class Sprite;
} // namespace engine

/// The panel the pause slides in: the title, the continue button, and home, replay, share
/// (while sharing is on) and sound. Built at its waiting place below the screen; the caller
/// adds and slides it.
class PausePanel {
public:
    /// A panel for `space` (the layer it is added to).
    static PausePanel build(engine::Node* space, const engine::MenuItem::Callback& onButton);
    /// Decodes the panel's big pictures in the background, so that the pause's frame does not.
    static void preloadPictures();

    engine::Sprite* panel = nullptr;
    engine::Menu* continueMenu = nullptr;
    engine::Menu* pauseMenu = nullptr;
    engine::MenuItemSprite* soundItem = nullptr;

private:
    void addButtons(const engine::MenuItem::Callback& onButton);
};
