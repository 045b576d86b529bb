#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// The pop-up where a group burst: "+points" springing up and fading, and, when the burst
/// earned a rubine, a rubine icon with a rotating glow. It shows the award only (the score
/// and the wallet are credited before) and removes itself 5 s after it was created, counted
/// in unpaused time. Main thread only.
class ScoreDisplay : public engine::Node {
public:
    /// Null when the node cannot be initialised. The caller adds and places it.
    static ScoreDisplay* create(int points, bool rubine);

    /// Hides the rubine icon, if there is one; the end of the icon's own animation.
    void rubineMoveEnd();
    engine::Sprite* getRubineSprite() const { return _rubineSprite; }

    /// Freezes every animation of the pop-up, its icon's glow included.
    void pause() override;
    void resume() override;

protected:
    ScoreDisplay() = default;

private:
    bool initWithPoints(int points, bool rubine);
    void addRubine();

    engine::Sprite* _rubineSprite = nullptr;
};
