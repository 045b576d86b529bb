/*
 * Draws the dotted aiming line from _startPoint to the first point of the shot path. showWay()
 * spaces the dots evenly, showDot() takes each from a pool that grows as needed, and
 * setInvisiableFrom() hides the ones left over. Dots stay in the pool when hidden, so re-aiming
 * reuses them.
 */
#include "CollimationLine.h"

#include <algorithm>

#include "DotSprite.h"

using namespace engine;

namespace {
constexpr float kDotSpacing = 100;
// A remainder longer than this earns one more step.
constexpr float kExtraStepRemainder = 70;
// The first two steps lie under the arrow.
constexpr int kHiddenSteps = 2;
} // namespace

CollimationLine* CollimationLine::create() {
    return createAutoreleased(new CollimationLine, [](CollimationLine* line) { return line->init(); });
}

void CollimationLine::showWay(const std::vector<Vec2>& path) {
    if (path.size() < 2) {
        stopShowWay();
        return;
    }
    const Vec2 end = path.front();
    const Vec2 leg = end - _startPoint;
    const float length = leg.length();
    // A length of 370 gives 3 steps, as its remainder of 70 is not above the limit; 380 gives 4
    // steps of 95, with dots at 190, 285 and 380. At 70 or less there are no steps, and the test
    // below avoids dividing by zero.
    int steps = static_cast<int>(length / kDotSpacing);
    if (length - kDotSpacing * static_cast<float>(steps) > kExtraStepRemainder) {
        ++steps;
    }
    int shown = 0;
    if (steps > 0) {
        const Vec2 direction = leg.getNormalized();
        const float spacing = length / static_cast<float>(steps);
        for (int i = kHiddenSteps; i <= steps; ++i) {
            showDot(shown++, _startPoint + direction * (spacing * static_cast<float>(i)));
        }
    }
    setInvisiableFrom(shown);
}

void CollimationLine::showDot(int index, Vec2 position) {
    while (static_cast<int>(_dots.size()) <= index) {
        DotSprite* dot = DotSprite::create("countDown/dian.png");
        if (dot == nullptr) {
            return;
        }
        // Starts hidden so that the code below treats it as newly shown and sets its pulse.
        dot->setVisible(false);
        addChild(dot);
        _dots.pushBack(dot);
    }
    DotSprite* dot = _dots.at(static_cast<std::size_t>(index));
    if (!dot->isVisible()) {
        dot->setVisible(true);
        if (index == 0) {
            dot->startScale(0, true);
        } else {
            // Start in step with the dot before, so that the pulse runs along the line.
            DotSprite* previous = _dots.at(static_cast<std::size_t>(index - 1));
            // The neighbour's scale moved on by 0.2 in its current direction, turning round at the
            // ends: 0.9 growing gives 1.1, so this dot starts at 1 and shrinks. Dots must be shown
            // in index order for the neighbour to be up to date.
            float scale = previous->getScale() + (previous->getToBig() ? 0.2f : -0.2f);
            if (scale >= 1) {
                dot->startScale(1, false);
            } else if (scale <= 0) {
                dot->startScale(0, true);
            } else {
                dot->startScale(scale, previous->getToBig());
            }
        }
    }
    // Opacity climbs from 50 by 20 per dot. The cap keeps it within a byte: dot 11 would reach 270
    // and wrap round to 14.
    dot->setOpacity(static_cast<std::uint8_t>(std::min(250, 50 + 20 * index)));
    dot->setPosition(position);
}

void CollimationLine::setInvisiableFrom(int index) {
    // Clamped because a negative index would turn into a huge unsigned one and hide nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < _dots.size(); ++i) {
        DotSprite* dot = _dots.at(i);
        dot->setVisible(false);
        dot->unschedule("updateScale");
    }
}

void CollimationLine::stopShowWay() { setInvisiableFrom(0); }
