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
    /// Button tags, as the game screen's handler knows them.
    static constexpr int kSoundTag = 3;
    static constexpr int kShareTag = 4;
    static constexpr int kReplayTag = 5;
    static constexpr int kHomeTag = 8;
    static constexpr int kContinueTag = 11;

    /// A panel for `space` (the layer it is added to).
    static PausePanel build(engine::Node* space, const engine::MenuItem::Callback& onButton);

    engine::Sprite* panel = nullptr;
    engine::Menu* continueMenu = nullptr;
    engine::Menu* pauseMenu = nullptr;
    engine::MenuItemSprite* soundItem = nullptr;

private:
    void addButtons(const engine::MenuItem::Callback& onButton);
};
