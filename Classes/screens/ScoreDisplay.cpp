/*
 * Pops up the points just won, with a ruby beneath them if asked, and removes itself after five
 * seconds. Each part runs its movement and its fade as two parallel sequences, which do not
 * disturb each other because they change different properties. Pausing has to reach the whole
 * subtree, since the animations run on the children while the lifetime runs on the node itself.
 */
#include "screens/ScoreDisplay.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kLifetime = 5.0f;
constexpr float kTextDelay = 0.1f;
constexpr float kRubineDelay = 0.4f;
constexpr float kHold = 1.0f;
const Vec2 kRise(0, 30);

// Springs up to `scale` after `delay`, then rises.
FiniteTimeAction* springAndRise(float delay, float scale) {
    // The spring takes 1 second and the rise 0.5: the text, delayed by 0.1, starts rising at 1.1
    // and stops at 1.6.
    return Sequence::create({DelayTime::create(delay), EaseElasticOut::create(ScaleTo::create(1.0f, scale), 0.3f),
                             MoveBy::create(0.5f, kRise)});
}

// Holds after `delay`, then fades to nearly nothing.
ActionInterval* holdAndFade(float delay, float fade) {
    // The hold is as long as the spring, so fading starts together with the rise. The text fades
    // from 1.1 to 1.6 seconds.
    return Sequence::create({DelayTime::create(delay), DelayTime::create(kHold), FadeTo::create(fade, 1)});
}

void pauseTree(Node* node, bool pause) {
    for (Node* child : node->getChildren()) {
        pause ? child->pause() : child->resume();
        pauseTree(child, pause);
    }
}

} // namespace

ScoreDisplay* ScoreDisplay::create(int points, bool rubine) {
    return createAutoreleased(new ScoreDisplay,
                              [&](ScoreDisplay* node) { return node->initWithPoints(points, rubine); });
}

bool ScoreDisplay::initWithPoints(int points, bool rubine) {
    if (!Node::init()) {
        return false;
    }
    if (Label* text = Label::createWithBMFont("fonts/button_white.fnt", "+" + std::to_string(points))) {
        // Starts tiny so that the spring has something to grow from.
        text->setScale(0.1f);
        addChild(text);
        text->runAction(springAndRise(kTextDelay, 1.0f));
        text->runAction(holdAndFade(kTextDelay, 0.5f));
    }
    if (rubine) {
        addRubine();
    }
    // The lifetime must outlast the children's animations, the longest of which ends at 1.9
    // seconds, apart from the glow's endless turning.
    runAction(Sequence::create({DelayTime::create(kLifetime), RemoveSelf::create(true)}));
    return true;
}

void ScoreDisplay::addRubine() {
    _rubineSprite = Sprite::create("countDown/lightning_rubin.png");
    // Under the text, which stands at the pop-up's origin.
    _rubineSprite->setPosition(Vec2(0, -30 - _rubineSprite->getContentSize().height * 0.5f));
    _rubineSprite->setScale(0.05f);
    addChild(_rubineSprite);
    _rubineSprite->runAction(springAndRise(kRubineDelay, 0.6f));
    // The ruby is hidden at 0.4 + 1 + 0.3 = 1.7 seconds, shortly before its rise would end at 1.9.
    _rubineSprite->runAction(
        Sequence::create({holdAndFade(kRubineDelay, 0.3f), CallFunc::create([this] { rubineMoveEnd(); })}));

    Sprite* glow = Sprite::create("countDown/rotating_lightning_for_rubin.png");
    const Size icon = _rubineSprite->getContentSize();
    glow->setPosition(icon.width * 0.5f, icon.height * 0.5f);
    glow->setScale(2.4f);
    _rubineSprite->addChild(glow, -1);
    glow->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    // The same timing as the ruby's own fade, so both dim together.
    glow->runAction(holdAndFade(kRubineDelay, 0.3f));
}

void ScoreDisplay::rubineMoveEnd() {
    if (_rubineSprite != nullptr) {
        // The fade stops at opacity 1, not 0; hiding the sprite removes that last trace and takes
        // its child, the glow, with it.
        _rubineSprite->setVisible(false);
    }
}

void ScoreDisplay::pause() {
    Node::pause();
    // Without this walk the children would go on moving and fading while the lifetime stood still.
    pauseTree(this, true);
}

void ScoreDisplay::resume() {
    Node::resume();
    pauseTree(this, false);
}
