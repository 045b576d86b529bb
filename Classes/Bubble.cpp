#include "Bubble.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "AimAngle.h"
#include "Box2dBodyData.h"
#include "BubbleManager.h"
#include "BubbleSplash.h"
#include "BubblesLine.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/MySoundManager.h"
#include "SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"

using namespace engine;

namespace {

constexpr float kFlightSpeed = 2100;

// Indexed by the value of BubbleType, so the order has to follow that enum.
const char* const kPictures[kBubbleTypeCount] = {"1r.png", "2p.png", "3pi.png", "4b.png", "5y.png", "6g.png"};

BubbleManager* manager() {
    SceneManager* scene = SceneManager::sharedSceneManager();
    return scene ? scene->getBubbleManager() : nullptr;
}

bool isValidType(BubbleType type) {
    int value = static_cast<int>(type);
    return value >= 0 && value < kBubbleTypeCount;
}

} // namespace

Bubble* Bubble::create(BubbleType type) {
    return createAutoreleased(new Bubble, [type](Bubble* bubble) { return bubble->init(type); });
}

// The body's user data holds a raw pointer to this node, so the body must not outlive it.
Bubble::~Bubble() { removeB2body(); }

bool Bubble::init(BubbleType type) {
    if (!Node::init()) {
        return false;
    }
    _type = type;
    initBubbuleByType(type);
    _isShakingDown = false;
    _isShaking = false;
    _radius = GamePerferences::getBubbleShowRadius();
    _status = BubbleStatus::Fixed;
    _enableRemoveDown = false;
    _shakeSpeed = 1.5f;
    return true;
}

// Takes the old picture off first, so a colour change does not stack two. With a type out of range
// or an unusable frame the bubble stays without a picture.
void Bubble::initBubbuleByType(BubbleType type) {
    if (_picture) {
        _picture->removeFromParentAndCleanup(true);
        _picture = nullptr;
    }
    ENGINE_ASSERT(isValidType(type), "not find bubble type");
    if (!isValidType(type)) {
        return;
    }
    Sprite* picture = Sprite::createWithSpriteFrameName(kPictures[static_cast<int>(type)]);
    if (picture == nullptr || picture->getContentSize().width <= 0) {
        return;
    }
    picture->setScale(GamePerferences::getBubbleShowDiameter() / picture->getContentSize().width);
    addChild(picture);
    _picture = picture;
}

void Bubble::resetBubbleType(BubbleType type) {
    _type = type;
    initBubbuleByType(type);
}

void Bubble::setPosition(const Vec2& position) {
    Node::setPosition(position);
    const b2Vec2 place(position.x / kPointsPerMetre, position.y / kPointsPerMetre);
    // Moving a body to where it stands would still touch the broad phase.
    if (_body && (_body->GetPosition() != place || _body->GetAngle() != 0)) {
        _body->SetTransform(place, 0);
    }
}

void Bubble::pause() {
    Node::pause();
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->pause();
    }
}

void Bubble::resume() {
    Node::resume();
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->resume();
    }
}

// A shake moves the node but not the slot, so aiming and the knock sweep measure from here. A
// bubble in no row has just its present position.
Vec2 Bubble::getFinalPosition() const {
    return _bubbleLine ? _bubbleLine->getBubblePosAtIndex(_bubbleIndex) : getPosition();
}

int Bubble::getRow() const { return _bubbleLine ? _bubbleLine->getLineIndex() : -1; }

// --- neighbours ------------------------------------------------------------------------------

Bubble* Bubble::getNeighbour(BubbleDirection side) const {
    BubbleManager* field = manager();
    int row = getRow();
    if (field == nullptr || row < 0) {
        return nullptr;
    }
    // Even rows touch slots i - 1 and i of the rows above and below, odd rows i and i + 1.
    int upperLeft = row % 2 == 0 ? _bubbleIndex - 1 : _bubbleIndex;
    // Row 2, slot 4 has slots 3 and 4 above it; row 3, slot 4 has 4 and 5. Above the top row the
    // manager answers null.
    switch (side) {
    case BubbleDirection::Left:
        return field->getBubbleAtIndex(row, _bubbleIndex - 1);
    case BubbleDirection::Right:
        return field->getBubbleAtIndex(row, _bubbleIndex + 1);
    case BubbleDirection::UpperLeft:
        return field->getBubbleAtIndex(row - 1, upperLeft);
    case BubbleDirection::UpperRight:
        return field->getBubbleAtIndex(row - 1, upperLeft + 1);
    }
    return nullptr;
}

std::vector<Bubble*> Bubble::getAllNeighbours() const {
    BubbleManager* field = manager();
    int row = getRow();
    if (field == nullptr || row < 0) {
        return std::vector<Bubble*>(6, nullptr);
    }
    int lowerLeft = row % 2 == 0 ? _bubbleIndex - 1 : _bubbleIndex;
    return {getNeighbour(BubbleDirection::Left),         getNeighbour(BubbleDirection::Right),
            getNeighbour(BubbleDirection::UpperLeft),    getNeighbour(BubbleDirection::UpperRight),
            field->getBubbleAtIndex(row + 1, lowerLeft), field->getBubbleAtIndex(row + 1, lowerLeft + 1)};
}

// --- physics ---------------------------------------------------------------------------------

void Bubble::initB2bodyStatic() {
    removeB2body();
    SceneManager* scene = SceneManager::sharedSceneManager();
    if (scene == nullptr || scene->getb2World() == nullptr) {
        return;
    }
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position.Set(getPositionX() / kPointsPerMetre, getPositionY() / kPointsPerMetre);
    bodyDef.angle = 0;
    // Stored as a Node*, so a reader must cast back to Node* before going down to Bubble.
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(this));
    _body = scene->getb2World()->CreateBody(&bodyDef);

    b2CircleShape circle;
    circle.m_radius = GamePerferences::getBubbleCollideRadius() / kPointsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 10.0f;
    fixture.restitution = 0;
    fixture.density = 1.0f;
    fixture.isSensor = false;
    // The record has to be in the definition before CreateFixture copies it. The shape is cloned
    // too, so a local circle will do.
    Box2dBodyData::attachNewRecord(fixture, BodyTypeBubble);
    _body->CreateFixture(&fixture);
}

void Bubble::removeB2body() {
    if (_body == nullptr) {
        return;
    }
    Box2dBodyData::destroyBody(_body);
    _body = nullptr;
}

// --- landing ---------------------------------------------------------------------------------

void Bubble::addBubbleToLine(int row, int index) {
    if (_status == BubbleStatus::Disappearing) {
        return;
    }
    _status = BubbleStatus::Fixed;
    removeB2body();
    // clearRunningBubble takes the ball off its parent, which may hold the last reference; this
    // one carries it until a row or the waste layer takes over.
    RefPtr<Bubble> keep(this);
    BubbleManager* field = manager();
    if (field == nullptr) {
        return;
    }
    field->clearRunningBubble();
    // The shake comes before the burst check because it walks the neighbours, and a burst takes
    // bubbles out of the rows.
    if (field->addBubbleToLine(this, row, index, false)) {
        initB2bodyStatic();
        shaking();
        checkDisappear();
    } else {
        // The rows moved during the flight and the slot is taken.
        disappearParent(0);
    }
    field->checkGameOver();
}

// --- flight ----------------------------------------------------------------------------------

void Bubble::moveWay(const std::vector<Vec2>& path, float angle) {
    // The heading on the last leg, after wall bounces; it steers the landing shake.
    _shotAngle = angle;
    if (BubbleManager* field = manager()) {
        // Holds new rows back during the flight; stopMoveWay lifts this.
        field->setEnableCreate(false);
    }
    _wayPoints = path;
    if (_wayPoints.empty()) {
        return;
    }
    // The last point is the slot, the rest are way points: {wall, contact, slot} flies to the
    // wall, then to the contact. A single point serves as both, because moveToNextWayPoint reads
    // front().
    _landingPoint = _wayPoints.back();
    _wayPoints.pop_back();
    if (_wayPoints.empty()) {
        _wayPoints.push_back(_landingPoint);
    }
    moveToNextWayPoint();
}

void Bubble::moveToNextWayPoint() {
    Vec2 target = _wayPoints.front();
    float duration = getPosition().distance(target) / kFlightSpeed;
    runAction(Sequence::create({MoveTo::create(duration, target), CallFunc::create([this] { moveWayOver(); })}));
}

// Snaps to the point just reached and starts the next leg. After the last one, a ball within 10
// points of its slot lands at once; a farther one is first carried there by a near-instant move.
void Bubble::moveWayOver() {
    setPosition(_wayPoints.front());
    _wayPoints.erase(_wayPoints.begin());
    if (!_wayPoints.empty()) {
        moveToNextWayPoint();
    } else if (getPosition().distance(_landingPoint) < 10) {
        stopMoveWay();
    } else {
        runAction(
            Sequence::create({MoveTo::create(0.001f, _landingPoint), CallFunc::create([this] { stopMoveWay(); })}));
    }
}

void Bubble::stopMoveWay() {
    const float w = GamePerferences::getBubblePosWidth();
    const float h = GamePerferences::getBubblePosHeight();
    int row = static_cast<int>((GamePerferences::getGameAreaTop() - _landingPoint.y) / h);
    float oddShift = row % 2 != 0 ? w / 2 : 0;
    int slot = static_cast<int>((_landingPoint.x - oddShift - GamePerferences::getGameAreaLeft()) / w);
    RefPtr<Bubble> keep(this);
    addBubbleToLine(row, slot);
    if (BubbleManager* field = manager()) {
        field->setEnableCreate(true);
        field->initWaitBubble();
        field->restAtFrameEnd(); // landed, burst and dropped, the launcher loaded again
    }
    static const char* const kHits[] = {"music/bubble_hit1.mp3", "music/bubble_hit2.mp3", "music/bubble_hit3.mp3"};
    MySoundManager::playSoundEffect(kHits[Common::getRandomNumber(0, 3)], false);
}

// --- bursting and dropping -------------------------------------------------------------------

void Bubble::checkDisappear() {
    BubbleManager* field = manager();
    if (field == nullptr) {
        return;
    }
    // getSameTypeBubbles stops at checked bubbles, so marks left by an earlier search would cut
    // the group short.
    field->resetCheckStatus();
    std::vector<Bubble*> group = getSameTypeBubbles(_type);
    if (group.size() <= 2) {
        return;
    }
    for (Bubble* bubble : group) {
        bubble->disappearParent(0);
    }
    // Runs after the burst, so that the gaps it left count.
    int dropped = field->checkAllHangedBubbles();
    // Three burst and four dropped make 7 removed, which is over 6 and earns the bonus, and 10 * 3
    // + 12 * 4 = 78 points.
    int removed = static_cast<int>(group.size()) + dropped;
    bool bonus = removed > 6;
    if (bonus) {
        NotificationShop::getInstance()->addRubineNum(1);
    }
    field->addShootBalls(removed);
    int points = 10 * static_cast<int>(group.size()) + 12 * dropped;
    if (GameScene* scene = GameScene::sharedGameScene()) {
        scene->showScoreGet(points, getPosition(), bonus);
    }
    MySoundManager::playSoundEffect(
        Common::getRandomNumber(0, 2) == 0 ? "music/bubble_burst1.mp3" : "music/bubble_burst2.mp3", false);
}

// Depth-first flood fill over touching bubbles. A bubble is marked before its colour is compared,
// so it is examined once whatever its colour and cannot enter the group twice.
std::vector<Bubble*> Bubble::getSameTypeBubbles(BubbleType type) {
    if (_isChecked) {
        return {};
    }
    _isChecked = true;
    if (_type != type) {
        return {};
    }
    std::vector<Bubble*> group{this};
    for (Bubble* neighbour : getAllNeighbours()) {
        if (neighbour) {
            std::vector<Bubble*> found = neighbour->getSameTypeBubbles(type);
            group.insert(group.end(), found.begin(), found.end());
        }
    }
    return group;
}

// The hanged flag means "not held": this walk clears it on the bubbles it reaches, and
// checkAllHangedBubbles drops those that still carry it. The checked mark ends the recursion where
// bubbles touch in a ring.
void Bubble::checkIsHanged() {
    if (_status == BubbleStatus::Disappearing || _isChecked) {
        return;
    }
    _isChecked = true;
    _isHanged = false;
    for (Bubble* neighbour : getAllNeighbours()) {
        if (neighbour) {
            neighbour->setIsHanged(false);
            neighbour->checkIsHanged();
        }
    }
}

// Works once per bubble, guarded by the status. The bubble leaves its row for the waste layer
// straight away, so its slot is free while the 0.3 s shrink still plays. The argument is ignored.
void Bubble::disappearParent(float) {
    if (_status == BubbleStatus::Disappearing) {
        return;
    }
    removeB2body();
    _status = BubbleStatus::Disappearing;
    if (BubbleManager* field = manager()) {
        field->addToWaitDisappear(this);
    }
    runAction(Sequence::create({ScaleTo::create(0.3f, 0), RemoveSelf::create()}));
    moveRandom();
    createBubbleSplash();
}

void Bubble::moveRandom() {
    float dx = static_cast<float>(Common::getRandomNumber(1, 50));
    float dy = static_cast<float>(Common::getRandomNumber(1, 50));
    if (Common::getRandomNumber(0, 2) == 0) {
        dx = -dx;
    }
    if (Common::getRandomNumber(0, 2) == 0) {
        dy = -dy;
    }
    Vec2 drift(dx, dy);
    runAction(
        Sequence::create({MoveBy::create(drift.length() / 20, drift), CallFunc::create([this] { moveRandom(); })}));
}

void Bubble::createBubbleSplash() {
    BubbleManager* field = manager();
    if (field == nullptr) {
        return;
    }
    // About 0.707: with a radius of 30 the splashes start 21.2 points off the centre on both axes,
    // which is on the rim.
    const float k = std::sin(45.0f / kDegreesPerRadian);
    const Vec2 centre = getPosition();
    const float r = _radius;
    const Vec2 directions[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const Vec2& direction : directions) {
        BubbleSplash* splash =
            BubbleSplash::create(_type, centre + Vec2(direction.x * r * k, direction.y * r * k), direction);
        field->addToWaitDisappear(splash);
    }
}

// --- shaking and push-down -------------------------------------------------------------------

void Bubble::runShakeMoves(const Vec2& offset, float delay, float outDuration, float backDuration, float period) {
    // The outward and return moves cancel out, so a shake brings the bubble back to where it
    // began.
    runAction(Sequence::create({DelayTime::create(delay), MoveBy::create(outDuration, offset),
                                EaseElasticOut::create(MoveBy::create(backDuration, -offset), period),
                                CallFunc::create([this] { shakingOver(); })}));
}

void Bubble::scheduleCancelEnableMoveDown() {
    runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([this] { cancelEnableMoveDown(); })}));
}

// Starts the shake wave from the landed ball. The neighbours are knocked first, because their
// count and the turn that bendKnockAngle gathers in _shakeOffset shape this ball's own move.
void Bubble::shaking() {
    _isShaking = true;
    _shakeOffset = 0;
    _enableRemoveDown = false;
    const float theta = _shotAngle;
    const float d0 = GamePerferences::getShakeDistance();
    int count = 0;
    bool headOn = false;
    for (BubbleDirection side :
         {BubbleDirection::Left, BubbleDirection::Right, BubbleDirection::UpperLeft, BubbleDirection::UpperRight}) {
        Bubble* neighbour = getNeighbour(side);
        if (neighbour == nullptr) {
            continue;
        }
        if (neighbour->getBubbleType() == _type) {
            neighbour->setEnableRemoveDown(true);
        }
        // Counts knocks through the whole wave, so a bubble reached by two routes counts twice.
        count += checkStopCollide(neighbour, side, d0, true, 0, theta);
        headOn = headOn || (side == BubbleDirection::UpperLeft && theta < 0) ||
                 (side == BubbleDirection::UpperRight && theta > 0);
    }
    _shotAngle = theta + _shakeOffset;
    // Despite the name, the ball first moves forward along the corrected heading. A distance of 20
    // and 5 knocks give 20 * 0.95 * 0.8 = 15.2 points, covered at 330 points a second.
    const float recoil = d0 * (1 - 0.01f * static_cast<float>(count)) * 0.8f;
    float period = 0.2f + 0.01f * static_cast<float>(count);
    if (headOn && period < 0.31f) {
        period = 0.31f;
    }
    runShakeMoves(aimDirection(_shotAngle) * recoil, 0, recoil / (_shakeSpeed * 220), 2.3f, period);
    if (_enableRemoveDown) {
        scheduleCancelEnableMoveDown();
    }
}

// Returns the neighbour's knock angle and adds the landed ball's own turn to _shakeOffset, where
// the turns from several neighbours add up. The left cases mirror the right ones, and a shot
// straight up (c = 0) changes nothing.
float Bubble::bendKnockAngle(BubbleDirection side, float e, float c) {
    if (side == BubbleDirection::UpperRight && c > 0) {
        // With e = 30 and c = 20 the neighbour goes off at 45 and the ball turns by -10.
        float diff = e - c;
        _shakeOffset -= diff;
        return e + 1.5f * diff;
    }
    if (side == BubbleDirection::UpperRight && c < 0) {
        // Shot from the other side: e = 30 and c = -10 are 40 apart, 20 short of 60, so the
        // neighbour goes at 50 and the ball turns by -14. From 60 apart on, nothing is bent.
        float diff = e - c;
        if (diff < 60) {
            _shakeOffset -= 0.7f * (60 - diff);
            return e + (60 - diff);
        }
        return e;
    }
    if (side == BubbleDirection::UpperLeft && c > 0) {
        float diff = c - e;
        if (diff < 60) {
            _shakeOffset += 0.7f * (60 - diff);
            return e - (60 - diff);
        }
        return e;
    }
    if (side == BubbleDirection::UpperLeft && c < 0) {
        float diff = c - e;
        _shakeOffset += diff;
        return e - 1.5f * diff;
    }
    if ((side == BubbleDirection::Right && c > 0) || (side == BubbleDirection::Left && c < 0)) {
        // A side neighbour takes away half the lean: c = 40 turns the ball by -20.
        _shakeOffset -= 0.5f * c;
    }
    return e;
}

// Tests whether this bubble, pushed from its slot by up to `reach` points along c, would touch
// `other`, and passes the knock on if so. Returns the number of knocks that follow; 0 is a miss
// and ends this branch of the wave.
int Bubble::checkStopCollide(Bubble* other, BubbleDirection side, float reach, bool first, float delay, float c) {
    const Vec2 target = other->getFinalPosition();
    float e = aimAngleBetween(getPosition(), target);
    if (first) {
        e = bendKnockAngle(side, e, c);
    }
    // The landed bubble leans harder into the side it was shot towards.
    float weight = 1;
    if (first) {
        if (c > 0) {
            // A weight under 1 shortens the measured distance, so that side is hit sooner and
            // harder.
            weight = side == BubbleDirection::Right ? 0.8f : side == BubbleDirection::UpperLeft ? 0.95f : 1;
        } else {
            weight = side == BubbleDirection::Left ? 0.8f : side == BubbleDirection::UpperRight ? 0.95f : 1;
        }
    }
    const float collideDiameter = 2 * GamePerferences::getShakeCollideRadius();
    const Vec2 from = getFinalPosition();
    const Vec2 direction = aimDirection(c);
    float nearest = std::numeric_limits<float>::max();
    bool hit = false;
    int steps = 0;
    // Samples the move every 2 points, so a reach below 2 hits nothing, and 100 samples cap it at
    // 200 points.
    for (float g = 2; g <= reach && steps < 100; g += 2, ++steps) {
        float distance = target.distance(from + direction * g) * weight;
        if (distance < collideDiameter) {
            hit = true;
            nearest = std::min(nearest, distance);
        }
    }
    if (!hit) {
        return 0;
    }
    if (!first) {
        // Later rings start 0.09 s after the one before, which makes the shake travel outwards.
        delay += 0.09f;
    }
    // Half the overlap becomes the push: a diameter of 60 and a nearest distance of 50 give 5.
    return other->shakingNext((collideDiameter - nearest) / 2, side, delay, e);
}

// Moves this bubble and hands the knock on sideways or upwards, never back down, so the recursion
// ends at the edge of the field at the latest.
int Bubble::shakingNext(float push, BubbleDirection side, float delay, float angle) {
    _isShaking = true;
    int result = 1;
    const float collideDiameter = 2 * GamePerferences::getShakeCollideRadius();
    // With _shakeSpeed at 1.5, a push of 5 against a diameter of 60 gives a reach of 12.5 and a
    // move of 9 points.
    const float reach = push / collideDiameter * (_shakeSpeed * 100);
    const float distance = 0.72f * reach;
    const bool sideways = side == BubbleDirection::Left || side == BubbleDirection::Right;
    Vec2 offset = side == BubbleDirection::Left    ? Vec2(-distance, 0)
                  : side == BubbleDirection::Right ? Vec2(distance, 0)
                                                   : aimDirection(angle) * distance;
    float out = std::max(0.2f, distance / (_shakeSpeed * 150));
    float back = std::max(1.1f, _shakeSpeed * 1.9f - 0.5f * delay);
    runShakeMoves(offset, delay, out, back, sideways ? 0.35f : 0.38f);
    if (_enableRemoveDown) {
        scheduleCancelEnableMoveDown();
    }

    struct Knock {
        Bubble* neighbour;
        // The side the knock is passed on under, which steers the next step; in the 0.85 entries
        // the neighbour lies on the other side.
        BubbleDirection side;
        float reach;
    };
    std::vector<Knock> knocks;
    switch (side) {
    case BubbleDirection::Left:
        knocks = {{getNeighbour(BubbleDirection::Left), BubbleDirection::Left, reach}};
        break;
    case BubbleDirection::Right:
        knocks = {{getNeighbour(BubbleDirection::Right), BubbleDirection::Right, reach}};
        break;
    case BubbleDirection::UpperLeft:
        knocks = {{getNeighbour(BubbleDirection::UpperLeft), BubbleDirection::UpperLeft, reach},
                  {getNeighbour(BubbleDirection::UpperRight), BubbleDirection::UpperLeft, reach * 0.85f},
                  {getNeighbour(BubbleDirection::Left), BubbleDirection::Left, reach * 0.6f}};
        break;
    case BubbleDirection::UpperRight:
        knocks = {{getNeighbour(BubbleDirection::UpperRight), BubbleDirection::UpperRight, reach},
                  {getNeighbour(BubbleDirection::UpperLeft), BubbleDirection::UpperRight, reach * 0.85f},
                  {getNeighbour(BubbleDirection::Right), BubbleDirection::Right, reach * 0.6f}};
        break;
    }
    for (const Knock& knock : knocks) {
        if (knock.neighbour) {
            result += checkStopCollide(knock.neighbour, knock.side, knock.reach, false, delay, angle);
        }
    }
    return result;
}

void Bubble::shakingOver() {
    _isShaking = false;
    _enableRemoveDown = false;
}

void Bubble::cancelEnableMoveDown() { _enableRemoveDown = false; }

// Plays the move from the slot one row up to the present one, so the line must have its new index
// first. The distances run between slots, so below row 0 a shake in progress does not distort
// them.
void Bubble::shakingDown() {
    _isShakingDown = true;
    const int row = getRow();
    const Vec2 start = row > 0 ? BubbleLine::slotCentre(row - 1, _bubbleIndex) : getPosition();
    const Vec2 target = BubbleLine::slotCentre(row, _bubbleIndex);
    const float wait = 0.01f * static_cast<float>(row);
    runAction(Sequence::create(
        {DelayTime::create(wait), EaseElasticOut::create(MoveBy::create(2.6f, Vec2(0, target.y - start.y)), 0.3f)}));
    const float overshoot = static_cast<float>(Common::getRandomNumber(2, 12));
    // The sideways shift is made in two parts that add up to the full distance: a shift of 30 with
    // an overshoot of 5 goes 20 and then 10.
    const float half = (target.x - start.x) / 2;
    runAction(Sequence::create({DelayTime::create(wait), MoveBy::create(0.3f, Vec2(half + overshoot, 0)),
                                DelayTime::create(0.1f + 0.02f * static_cast<float>(9 - _bubbleIndex)),
                                EaseElasticOut::create(MoveBy::create(2.0f, Vec2(half - overshoot, 0)), 0.6f)}));
    // The flag drops after 1 s while the elastic moves still run, so it covers just the first part
    // of the push-down.
    runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([this] { shakingDownOver(); })}));
}

void Bubble::shakingDownOver() { _isShakingDown = false; }

// Nudges a resting bubble 2 points away from the splash and back; one already in a shake or
// push-down is left alone.
void Bubble::shakingBySplash(BubbleSplash* splash) {
    if (_status != BubbleStatus::Fixed || _isShaking || _isShakingDown) {
        return;
    }
    Vec2 away = (getPosition() - splash->getPosition()).getNormalized() * 2;
    runAction(Sequence::create({MoveBy::create(0.3f, away), MoveBy::create(0.3f, -away)}));
}
