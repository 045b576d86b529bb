/*
 * Plays random shots through harness touches, making at most one move per call. Once the field is
 * ready and the pause has run out, it draws the next pause and then either taps the next bubble or
 * aims and fires. All draws come from one generator, so a change in their number or order changes
 * the later moves of a given seed.
 */
#include "AutoPlayer.h"

#include <cmath>

#include "BubbleManager.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

constexpr float kAimReach = 900; // design points from the launcher to where the finger goes
constexpr float kWidestAim = 85; // a little past the field's own ±78° clamp
constexpr int kLongestPause = 40;

} // namespace

void AutoPlayer::act(engine::testing::Harness& harness, const BubbleManager& field) {
    // The pause is tested last and so counts down only while a shot is possible. A pause of 2
    // skips two such calls and acts on the third.
    if (field.getRunningBubble() || !field.getWaitBubble() || _pauseFrames-- > 0) {
        return;
    }
    _pauseFrames = std::uniform_int_distribution<int>(0, kLongestPause)(_random);
    if (std::uniform_int_distribution<int>(0, 9)(_random) == 0) {
        const engine::Vec2 next =
            field.getNextBubble()->getParent()->convertToWorldSpace(field.getNextBubble()->getPosition());
        harness.tap(harness.screenPointOf(next));
        return;
    }
    aimAndFire(harness, field);
}

float AutoPlayer::randomAngle() {
    return std::uniform_real_distribution<float>(-kWidestAim, kWidestAim)(_random) * static_cast<float>(M_PI) / 180;
}

void AutoPlayer::aimAndFire(engine::testing::Harness& harness, const BubbleManager& field) {
    const engine::Vec2 launcher = field.convertToWorldSpace(field.getArrow()->getPosition());
    auto pointAt = [&](float angle) {
        // Angle 0 points straight up, because the sine gives x and the cosine gives y.
        return harness.screenPointOf(launcher + engine::Vec2(std::sin(angle), std::cos(angle)) * kAimReach);
    };
    harness.touchBegin(pointAt(randomAngle()));
    const engine::Vec2 release = pointAt(randomAngle());
    if (std::uniform_int_distribution<int>(0, 2)(_random) == 0) {
        harness.touchMove(release);
    }
    harness.touchEnd(release);
    ++_shotsFired;
}
