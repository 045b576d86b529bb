#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {
class Menu;
class Node;
class Sprite;
} // namespace engine

/// The panel a game over slides in: the score and the best score, or a new best score
/// between two turning lights; the replay button; home, share (while sharing is on) and
/// sound. Built at its waiting place below the screen; the caller adds and slides it.
class ResultPanel {
public:
    /// A panel for `space` (the layer it is added to).
    static ResultPanel build(int score, int best, bool newHighScore, engine::Node* space,
                             const engine::MenuItem::Callback& onButton);
    /// Decodes the panel's big pictures in the background while the round plays, so that the
    /// game over's frame does not.
    static void preloadPictures();

    engine::Sprite* panel = nullptr;
    engine::Menu* replayMenu = nullptr;
    engine::Menu* gameOverMenu = nullptr;
    engine::MenuItemSprite* soundItem = nullptr;

private:
    void addScores(int score, int best);
    void addNewHighScore(int score);
    void addButtons(const engine::MenuItem::Callback& onButton);
};
