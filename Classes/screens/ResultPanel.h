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
    /// Button tags, as the game screen's handler knows them.
    static constexpr int kSoundTag = 3;
    static constexpr int kShareTag = 4;
    static constexpr int kReplayTag = 5;
    static constexpr int kHomeTag = 8;

    /// A panel for `space` (the layer it is added to).
    static ResultPanel build(int score, int best, bool newHighScore, engine::Node* space,
                             const engine::MenuItem::Callback& onButton);

    engine::Sprite* panel = nullptr;
    engine::Menu* replayMenu = nullptr;
    engine::Menu* gameOverMenu = nullptr;
    engine::MenuItemSprite* soundItem = nullptr;

private:
    void addScores(int score, int best);
    void addNewHighScore(int score);
    void addButtons(const engine::MenuItem::Callback& onButton);
};
