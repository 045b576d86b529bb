/*
 * Makes a dot swell and shrink: startScale sets size and direction and schedules updateScale,
 * which turns round at each limit.
 */
#include "DotSprite.h"

using namespace engine;

namespace {
constexpr float kPulseSpeed = 2; // scale per second
}

DotSprite* DotSprite::create(const std::string& file) {
    return createAutoreleased(new DotSprite, [&file](DotSprite* dot) { return dot->initWithFile(file); });
}

void DotSprite::startScale(float scale, bool toBig) {
    setScale(scale);
    _toBig = toBig;
    schedule([this](float dt) { updateScale(dt); }, "updateScale");
}

void DotSprite::updateScale(float dt) {
    // A hidden dot keeps its scale and direction and resumes from them.
    if (!isVisible()) {
        return;
    }
    if (_toBig) {
        float scale = getScale() + kPulseSpeed * dt;
        // From 0.99, a step of 0.02 s gives 1.03, so the dot drops to 0.9 and starts shrinking.
        if (scale > 1) {
            scale = 0.9f;
            _toBig = false;
        }
        setScale(scale);
    } else {
        float scale = getScale() - kPulseSpeed * dt;
        if (scale < 0) {
            scale = 0.1f;
            _toBig = true;
        }
        setScale(scale);
    }
}
