#pragma once

#include <cstdint>
#include <random>

namespace engine::testing {
class Harness;
}
class BubbleManager;

/// Plays like an impatient player with no plan: after a random pause it touches the field at
/// a random angle above the launcher, sometimes drags, and lets go to fire; now and then it
/// swaps the loaded and the next bubble instead. Its choices follow its own seed only.
class AutoPlayer {
public:
    explicit AutoPlayer(std::uint64_t seed) : _random(seed) {}

    /// Acts once for this frame, through the harness's touches, as the field allows.
    void act(engine::testing::Harness& harness, const BubbleManager& field);
    int getShotsFired() const { return _shotsFired; }

private:
    float randomAngle();
    void aimAndFire(engine::testing::Harness& harness, const BubbleManager& field);

    std::mt19937_64 _random;
    int _pauseFrames = 0;
    int _shotsFired = 0;
};
