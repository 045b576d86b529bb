/*
 * Makes the drops that fly out of a bubble and jolt the fixed bubbles they come near. init() sets
 * up the sprite, an action that shrinks it to nothing and removes it, a scheduled proximity check,
 * and a Box2D body that gets one random push. Contact with bubbles is found by comparing distances
 * in checkCollideBubble(), not from Box2D contacts. The body lives no longer than the sprite's
 * time in the scene: cleanup() and the destructor both release it.
 */
#include "BubbleSplash.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Box2dBodyData.h"
#include "BubbleManager.h"
#include "BubblesLine.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "SceneManager.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {
constexpr float kStartScale = 0.15f;
// Splashes share a negative group, so they pass through one another.
constexpr int16 kSplashGroup = -2;
// Indexed by the numeric value of BubbleType, so the order must follow the enum. A new type needs
// its picture here too: a short list still compiles but leaves a null entry.
const char* const kSplashPictures[kBubbleTypeCount] = {"1r_splash.png", "2p_splash.png", "3pi_splash.png",
                                                       "4b_splash.png", "5y_splash.png", "6g_splash.png"};
} // namespace

BubbleSplash* BubbleSplash::create(BubbleType type, Vec2 position, Vec2 direction) {
    return createAutoreleased(new BubbleSplash,
                              [&](BubbleSplash* splash) { return splash->init(type, position, direction); });
}

std::string BubbleSplash::getSpriteName(BubbleType type) {
    int value = static_cast<int>(type);
    return value >= 0 && value < kBubbleTypeCount ? kSplashPictures[value] : "";
}

BubbleSplash::~BubbleSplash() { removePhysicsBody(); }

// The destructor calls removePhysicsBody() as well; the null test there makes the second call do
// nothing.
void BubbleSplash::cleanup() {
    Sprite::cleanup();
    removePhysicsBody();
}

bool BubbleSplash::init(BubbleType type, Vec2 position, Vec2 direction) {
    if (!initWithSpriteFrameName(getSpriteName(type))) {
        return false;
    }
    setPosition(position);
    // Must come before initPhysicsBody(), because bodyRadius() depends on the scale. A picture 100
    // points wide gives 100 * 0.15 * 0.4 = 6 points.
    setScale(kStartScale);
    // A draw of 0 gives a life of 0.3 s, a draw of 5 gives 0.7 s.
    float life = 0.3f + 0.08f * static_cast<float>(Common::getRandomNumber(0, 5));
    runAction(Sequence::create({ScaleTo::create(life, 0), RemoveSelf::create()}));
    schedule([this](float dt) { checkCollideBubble(dt); }, "checkCollideBubble");
    initPhysicsBody();
    // Without a scene or a physics world there is no body: the splash then gets no push but still
    // shrinks and checks for bubbles.
    if (_body) {
        int m = Common::getRandomNumber(4, 11);
        int n = Common::getRandomNumber(4, 11);
        // The separate factors for x and y scatter drops that share a direction. Each product is
        // cut towards zero: 7 * 0.5 = 3.5 becomes 3, and 4 * 0.2 = 0.8 becomes 0, so a small
        // component may give no push along its axis.
        b2Vec2 impulse(static_cast<float>(static_cast<int>(static_cast<float>(m) * direction.x)),
                       static_cast<float>(static_cast<int>(static_cast<float>(n) * direction.y)));
        _body->ApplyLinearImpulse(impulse, _body->GetPosition(), true);
    }
    return true;
}

float BubbleSplash::bodyRadius() const { return getContentSize().width * getScaleX() * 0.4f; }

void BubbleSplash::initPhysicsBody() {
    SceneManager* scene = SceneManager::sharedSceneManager();
    if (scene == nullptr || scene->getb2World() == nullptr) {
        return;
    }
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set(getPositionX() / kPointsPerMetre, getPositionY() / kPointsPerMetre);
    bodyDef.linearDamping = 7;
    // The cast to Node* comes first so that the stored address is that of the Node part; code
    // reading it back must cast to Node*, not to BubbleSplash*.
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(this));
    _body = scene->getb2World()->CreateBody(&bodyDef);

    b2CircleShape circle;
    // Fixed at creation: the fixture keeps this size while the sprite shrinks, whereas the reach
    // in checkCollideBubble() shrinks along with the scale.
    circle.m_radius = bodyRadius() / kPointsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 10.0f;
    fixture.restitution = 0;
    fixture.filter.groupIndex = kSplashGroup;
    Box2dBodyData::attachNewRecord(fixture, BodyTypeSplash);
    _body->CreateFixture(&fixture);
}

void BubbleSplash::removePhysicsBody() {
    if (_body == nullptr) {
        return;
    }
    Box2dBodyData::destroyBody(_body);
    _body = nullptr;
}

void BubbleSplash::checkCollideBubble(float) {
    SceneManager* scene = SceneManager::sharedSceneManager();
    BubbleManager* field = scene ? scene->getBubbleManager() : nullptr;
    if (field == nullptr) {
        return;
    }
    const float reach = GamePerferences::getBubbleShowRadius() + bodyRadius();
    const float reachSquared = reach * reach;
    // A bubble being shaken or pushed down may stand up to a row off its slot.
    const float rowPitch = GamePerferences::getBubblePosHeight();
    // Rows are skipped by their resting height, hence the extra pitch: with a reach of 40 and a
    // pitch of 60, a row is skipped only when its centre is 100 or more away.
    const float rowReach = reach + rowPitch;
    const float areaTop = GamePerferences::getGameAreaTop();
    // Compared directly with bubble positions, so the splash's parent and the rows must share one
    // coordinate space.
    const Vec2 centre = getPosition();
    for (BubbleLine* line : field->getBubbleLines()) {
        if (std::abs(BubbleLine::slotCentreY(line->getLineIndex(), areaTop, rowPitch) - centre.y) >= rowReach) {
            continue;
        }
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            Bubble* bubble = line->getBubbleAtIndex(i);
            // The cheap distance first: most bubbles of a row are out of reach.
            if (bubble && centre.distanceSquared(bubble->getPosition()) < reachSquared &&
                bubble->getStatus() == BubbleStatus::Fixed && !_hitBubbles.contains(bubble)) {
                bubble->shakingBySplash(this);
                // Remembering the bubble limits it to one shake per splash, however many checks
                // find it in reach.
                _hitBubbles.pushBack(bubble);
            }
        }
    }
}
