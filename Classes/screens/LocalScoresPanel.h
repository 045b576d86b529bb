#pragma once

#include <cstdint>
#include <vector>

#include "MyUtils/PanelLayer.h"
#include "screens/ClosablePanel.h"

namespace engine {
class Label;
}

/// The leaderboard where the game keeps its own (the desktop): the player's best scores,
/// best first, on a small panel over the screen. A tap anywhere or the back key closes it.
/// Main thread only.
class LocalScoresPanel : public PanelLayer, public ClosablePanel {
public:
    static constexpr const char* kName = "LocalScoresPanel";
    static constexpr int kZOrder = 10;
    static constexpr int kTouchPriority = -1000;
    static constexpr std::size_t kMostScores = 10;

    /// A panel of at most kMostScores of `scores`; empty shows a dash.
    static LocalScoresPanel* create(const std::vector<std::int64_t>& scores);
    /// Puts a new panel, named kName, on the running screen (the scene's tag-0 layer, else the
    /// scene) in place of an open one.
    static void showOverRunningScene(const std::vector<std::int64_t>& scores);

    void closedBtnClicked() override { removeFromParent(); }
    int getDelegateTouchPriority() override { return kTouchPriority; }
    const std::vector<engine::Label*>& getScoreLabels() const { return _scoreLabels; }

protected:
    LocalScoresPanel() = default;

private:
    bool initWithScores(const std::vector<std::int64_t>& scores);

    std::vector<engine::Label*> _scoreLabels;
};
