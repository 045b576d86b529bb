#include "BubbleManager.h"

#include <algorithm>
#include <cmath>

#include "AimAngle.h"
#include "BubbleSplash.h"
#include "BubblesLine.h"
#include "CollimationLine.h"
#include "GamePerferences.h"
#include "KeptRound.h"
#include "MyUtils/Common.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/GameScene.h"

using namespace engine;

namespace {

// Degrees either side of straight up. At 78 a shot still gains about 21 points of height per 100
// travelled, so a bouncing path keeps climbing.
constexpr float kMaxAimAngle = 78;
constexpr float kFirstRowInterval = 20;
// Seconds taken off after each timed row: from 20 s it takes 60 rows to get down to 2 s.
constexpr float kRowIntervalStep = 0.3f;
constexpr float kShortestRowInterval = 2;
// Longer frames, in seconds, are left out of the row timer altogether.
constexpr float kLongestCountedFrame = 2;
constexpr float kLoadedBubbleAboveArrow = 190;
constexpr float kNextBubbleY = 235;
constexpr int kMaxPathSteps = 200;

float radians(float degrees) { return degrees / kDegreesPerRadian; }

struct AimPictures {
    const char* base;
    const char* overlay;
};

AimPictures aimPicturesFor(float angle) {
    if (angle > -15 && angle < 15) {
        return {"countDown/arrows/g2.png", "countDown/arrows/h2.png"};
    }
    if (angle >= 15 && angle < 45) {
        return {"countDown/arrows/g1.png", "countDown/arrows/h1.png"};
    }
    if (angle >= 45) {
        return {"countDown/arrows/g0.png", "countDown/arrows/h0.png"};
    }
    // Angles above -15 are gone by now, so this case means -45 up to and including -15.
    if (angle >= -45) {
        return {"countDown/arrows/g3.png", "countDown/arrows/h3.png"};
    }
    return {"countDown/arrows/g4.png", "countDown/arrows/h4.png"};
}

} // namespace

void BubbleManager::preloadAimPictures() {
    for (float angle : {0.0f, 30.0f, 60.0f, -30.0f, -60.0f}) { // one in each of the ranges above
        const AimPictures pictures = aimPicturesFor(angle);
        Common::preloadAsync({pictures.base, pictures.overlay});
    }
}

namespace {

GameScene* gameScene() { return GameScene::sharedGameScene(); }

} // namespace

BubbleManager* BubbleManager::create() {
    return createAutoreleased(new BubbleManager, [](BubbleManager* manager) { return manager->init(); });
}

bool BubbleManager::init() {
    if (!GameCommonLayer::init()) {
        return false;
    }
    initStartBubbles();
    _rowElapsed = 0;
    _rowInterval = kFirstRowInterval;
    _enableCreate = true;
    _shootTimes = 0;
    _shootBalls = 0;

    _wasteLayer = GameCommonLayer::create();
    addChild(_wasteLayer, kWasteLayerZ);
    // Has to come before the arrow is built, since it sets _launchPoint. With no arrow yet the
    // ball stays at that point, until setWaitBubbleOff(0) below moves it onto the arrow's heading.
    initWaitBubble();

    _shooterImage = Sprite::create("countDown/arrows/g0.png");
    _shooterImage->setPosition(VisibleRect::bottom().x - 20, GamePerferences::getGameAreaDown() - 20);
    addChild(_shooterImage, kShooterZ);

    _arrow = Sprite::create("countDown/arrow.png");
    _arrow->setAnchorPoint(Vec2(0.5f, 0.35f));
    _arrow->setPosition(_launchPoint + Vec2(0, -85));
    _arrow->setScale(0.75f);
    addChild(_arrow, kArrowZ);
    _arrowOverlay = Sprite::create("countDown/arrows/h0.png");
    _arrowOverlay->setPosition(Vec2(_arrow->getContentSize().width / 2, _arrow->getContentSize().height / 2));
    _arrow->addChild(_arrowOverlay, 1);

    setWaitBubbleOff(0);

    _collimationLine = CollimationLine::create();
    addChild(_collimationLine, kAimingLineZ);
    _collimationLine->setStartPoint(_arrow->getPosition());
    return true;
}

void BubbleManager::onEnterTransitionDidFinish() {
    GameCommonLayer::onEnterTransitionDidFinish();
    scheduleUpdate();
    installTouchListener();
}

void BubbleManager::installTouchListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!isPlayLive() || _aimingTouch != kNoTouch) {
            return false;
        }
        if (isCursorOnNextBubble(touch->getLocation())) {
            chanageWaitAndNextBubble();
            return false;
        }
        if (_runningBubble || !_waitBubble) {
            return false;
        }
        rotateWayTo(touch->getLocation());
        _aimingTouch = touch->getId();
        return true;
    };
    // A touch that began in play and outlives it (the game ended under the finger) neither
    // aims nor fires any more.
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (isPlayLive()) {
            rotateWayTo(touch->getLocation());
        }
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        _aimingTouch = kNoTouch;
        if (isPlayLive()) {
            fireTo(touch->getLocation());
        }
    };
    // A touch the system took over (a gesture of its own, the game leaving) fires nothing.
    listener->onTouchCancelled = [this](Touch*, Event*) { _aimingTouch = kNoTouch; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool BubbleManager::isPlayLive() const {
    GameScene* scene = gameScene();
    return scene && scene->getGameStart() && !scene->getGameOver() && !scene->getIsPause();
}

void BubbleManager::update(float dt) {
    if (isPlayLive() && dt <= kLongestCountedFrame) {
        countRowTime(dt);
        // One surplus row a frame goes off the bottom of the list.
        if (static_cast<int>(_bubbleLines.size()) > GamePerferences::getBubbleTotalLines() + 1) {
            BubbleLine* last = _bubbleLines.back();
            removeChild(last, true);
            _bubbleLines.popBack();
        }
    }
    // Kept as this frame leaves the round: a landing comes from the actions, which run before
    // this update, and a rest kept there would miss the frame's row time.
    if (_restReached && gameScene() != nullptr) {
        gameScene()->keepRoundAtRest();
    }
    _restReached = false;
}

void BubbleManager::countRowTime(float dt) {
    _rowElapsed += dt;
    gameScene()->setTimeBarPercent(_rowElapsed / _rowInterval);
    if (_rowElapsed >= _rowInterval && _enableCreate) {
        createNextLineBubbles(0);
        _rowElapsed = 0;
        _rowInterval = std::max(kShortestRowInterval, _rowInterval - kRowIntervalStep);
        _restReached = true;
    }
}

// --- set-up ----------------------------------------------------------------------------------

Bubble* BubbleManager::createRandomBubble() const {
    return Bubble::create(static_cast<BubbleType>(Common::getFieldRandomNumber(0, kBubbleTypeCount)));
}

// Puts the row at the front of the list and numbers that row alone; the rows behind it keep their
// old index until the caller renumbers them.
BubbleLine* BubbleManager::insertNewLine(int lineIndex, bool raised) {
    BubbleLine* line = BubbleLine::create();
    addChild(line);
    _bubbleLines.insert(0, line);
    line->setLineIndex(lineIndex);
    fillLine(line, raised);
    return line;
}

void BubbleManager::fillLine(BubbleLine* line, bool raised) {
    for (int i = 0; i < BubbleLine::kSlots; ++i) {
        Bubble* bubble = createRandomBubble();
        addBubbleToLine(bubble, line, i, raised);
        bubble->initB2bodyStatic();
    }
}

// Goes from the bottom row up because insertNewLine works at the front: adding 2, 1, 0 leaves the
// list as 0, 1, 2.
void BubbleManager::initStartBubbles() {
    for (int row = GamePerferences::getBubbleInitLines() - 1; row >= 0; --row) {
        insertNewLine(row, false);
    }
}

void BubbleManager::resetHorizontalScrrenPosition() {
    if (Helper::getIsHorizontallyScreen()) {
        // The height goes back to its unscaled value before it is converted, so repeated calls do
        // not scale it twice.
        _nextBubble->setPosition(GamePerferences::getGameAreaLeft() + 20 + 30, kNextBubbleY);
        placeNextBubbleForLandscape();
    }
}

void BubbleManager::placeNextBubbleForLandscape() {
    Vec2 position = _nextBubble->getPosition();
    _nextBubble->setPositionY(
        HorizontalScreenUtil::converToHorizontalScalePositionY(position, VisibleRect::bottom(), this, 1));
}

// --- a round kept at rest ------------------------------------------------------------------

void BubbleManager::keepInto(KeptRound& round) const {
    round.rows.clear();
    for (const BubbleLine* line : _bubbleLines) {
        KeptRound::Row row;
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            const Bubble* bubble = line->getBubbleAtIndex(i);
            row[static_cast<std::size_t>(i)] =
                bubble ? static_cast<std::int8_t>(bubble->getBubbleType()) : KeptRound::kEmpty;
        }
        round.rows.push_back(row);
    }
    round.loaded = _waitBubble ? static_cast<int>(_waitBubble->getBubbleType()) : 0;
    round.next = _nextBubble ? static_cast<int>(_nextBubble->getBubbleType()) : 0;
    round.shots = _shootTimes;
    round.burst = _shootBalls;
    round.rowInterval = _rowInterval;
    round.rowElapsed = _rowElapsed;
    round.random = Common::getFieldRandomState();
}

void BubbleManager::restoreFrom(const KeptRound& round) {
    removeAllLines();
    for (const KeptRound::Row& row : round.rows) {
        BubbleLine* line = BubbleLine::create();
        addChild(line);
        line->setLineIndex(static_cast<int>(_bubbleLines.size()));
        _bubbleLines.pushBack(line);
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            const std::int8_t colour = row[static_cast<std::size_t>(i)];
            if (colour != KeptRound::kEmpty) {
                Bubble* bubble = Bubble::create(static_cast<BubbleType>(colour));
                addBubbleToLine(bubble, line, i, false);
                bubble->initB2bodyStatic();
            }
        }
    }
    _waitBubble->resetBubbleType(static_cast<BubbleType>(round.loaded));
    _nextBubble->resetBubbleType(static_cast<BubbleType>(round.next));
    // Shown whole at once: a round comes back paused, where their growing in would stand still.
    for (Bubble* launcher : {_waitBubble, _nextBubble}) {
        launcher->stopAllActions();
        launcher->setScale(1);
    }
    _shootTimes = round.shots;
    _shootBalls = round.burst;
    _rowInterval = round.rowInterval;
    _rowElapsed = round.rowElapsed;
    Common::setFieldRandomState(round.random);
}

void BubbleManager::removeAllLines() {
    for (BubbleLine* line : _bubbleLines) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            if (Bubble* bubble = line->getBubbleAtIndex(i)) {
                bubble->removeB2body();
            }
        }
        removeChild(line, true);
    }
    _bubbleLines.clear();
}

// --- rows and slots --------------------------------------------------------------------------

Bubble* BubbleManager::getBubbleAtIndex(int row, int index) const {
    // Neighbour lookups count on null for rows off either end, such as row -1. The upper limit of
    // index is left to the row.
    if (row < 0 || index < 0 || row >= static_cast<int>(_bubbleLines.size())) {
        return nullptr;
    }
    return _bubbleLines.at(static_cast<std::size_t>(row))->getBubbleAtIndex(index);
}

Vec2 BubbleManager::getBubblePositionAtIndex(int row, int index) const {
    bool valid = row >= 0 && index >= 0 && index < BubbleLine::kSlots;
    ENGINE_ASSERT(valid, "not find bubble position");
    return valid ? BubbleLine::slotCentre(row, index) : Vec2::ZERO;
}

bool BubbleManager::addBubbleToLine(Bubble* bubble, BubbleLine* line, int index, bool raised) {
    if (!line->addBubbleIndex(bubble, index, raised)) {
        return false;
    }
    // Set on success alone, so a refused bubble does not claim a row.
    bubble->setBubbleLine(line);
    return true;
}

// With 5 rows in the list, a landing in row 6 adds rows 5 and 6.
bool BubbleManager::addBubbleToLine(Bubble* bubble, int row, int index, bool raised) {
    if (row < 0) {
        return false;
    }
    // Rows are added down to `row`, so that row k always sits at position k of the list.
    while (row >= static_cast<int>(_bubbleLines.size())) {
        BubbleLine* line = BubbleLine::create();
        addChild(line);
        line->setLineIndex(static_cast<int>(_bubbleLines.size()));
        _bubbleLines.pushBack(line);
    }
    return addBubbleToLine(bubble, _bubbleLines.at(static_cast<std::size_t>(row)), index, raised);
}

// Counts rows that hold at least one bubble and not the list's length, since rows emptied by
// bursts can stay in the list.
int BubbleManager::getVisiableLines() const {
    return static_cast<int>(std::count_if(_bubbleLines.begin(), _bubbleLines.end(), [](const BubbleLine* line) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            if (line->getBubbleAtIndex(i)) {
                return true;
            }
        }
        return false;
    }));
}

void BubbleManager::checkGameOver() {
    GameScene* scene = gameScene();
    if (!scene) {
        return;
    }
    const int lines = getVisiableLines();
    // With a total of 12, 11 or 12 filled rows give the warning and 13 end the game.
    if (lines > GamePerferences::getBubbleTotalLines()) {
        scene->showGameOver();
    } else if (lines >= GamePerferences::getBubbleTotalLines() - 1) {
        scene->prepareForGameOver(); // two more lines at the least end the round
    }
}

void BubbleManager::resetCheckStatus() {
    for (BubbleLine* line : _bubbleLines) {
        line->resetCheckStatus();
    }
}

int BubbleManager::checkAllHangedBubbles() {
    resetCheckStatus();
    if (_bubbleLines.empty()) {
        return 0;
    }
    _bubbleLines.front()->checkAllBubblesNotHanged();
    std::vector<Bubble*> hanged;
    for (std::size_t row = 1; row < _bubbleLines.size(); ++row) {
        std::vector<Bubble*> inRow = _bubbleLines.at(row)->getAllHangedBubbles();
        hanged.insert(hanged.end(), inRow.begin(), inRow.end());
    }
    // Collected first and dropped afterwards, because dropping takes bubbles out of the rows being
    // read.
    for (Bubble* bubble : hanged) {
        bubble->disappearParent(0);
    }
    return static_cast<int>(hanged.size());
}

void BubbleManager::addToWaitDisappear(Bubble* bubble) {
    if (bubble == nullptr) {
        return;
    }
    RefPtr<Bubble> keep(bubble); // leaving the row would drop its last reference
    // The bubble has to leave its old parent before the waste layer can take it. A ball refused by
    // its slot has neither row nor parent here, as clearRunningBubble has detached it.
    if (BubbleLine* line = bubble->getBubbleLine()) {
        line->removeBubbleIndex(bubble->getBubbleIndex());
    } else if (bubble->getParent()) {
        bubble->removeFromParentAndCleanup(false);
    }
    _wasteLayer->addChild(bubble);
}

void BubbleManager::addToWaitDisappear(BubbleSplash* splash) {
    if (splash) {
        _wasteLayer->addChild(splash);
    }
}

void BubbleManager::clearAllBubblesPhysicsBody() {
    for (BubbleLine* line : _bubbleLines) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            if (Bubble* bubble = line->getBubbleAtIndex(i)) {
                bubble->removeB2body();
            }
        }
    }
    // Burst bubbles in this layer lost their body in disappearParent before they came here, so
    // just the splashes are asked.
    for (Node* child : _wasteLayer->getChildren()) {
        if (auto* splash = dynamic_cast<BubbleSplash*>(child)) {
            splash->removePhysicsBody();
        }
    }
}

void BubbleManager::createNextLineBubbles(float) {
    if (gameScene() && gameScene()->getGameOver()) {
        return;
    }
    insertNewLine(0, true);
    for (std::size_t row = 0; row < _bubbleLines.size(); ++row) {
        BubbleLine* line = _bubbleLines.at(row);
        // Renumbered before the push-down, which reads the row to find its start and target.
        line->setLineIndex(static_cast<int>(row));
        line->shakingDown();
    }
    // The push-down turns even rows odd, which changes who touches whom: slot 4 of row 2 had slots
    // 3 and 4 above it, and as row 3 it has 4 and 5. Bubbles can lose their hold through that
    // alone; they drop here without scoring.
    checkAllHangedBubbles();
    checkGameOver();
}

// --- launcher --------------------------------------------------------------------------------

void BubbleManager::initWaitBubble() {
    if (_nextBubble) {
        _waitBubble = _nextBubble;
    } else {
        _waitBubble = createRandomBubble();
        addChild(_waitBubble, kLauncherBubbleZ);
    }
    _launchPoint = Vec2(VisibleRect::bottom().x, GamePerferences::getGameAreaDown() + 30);
    _waitBubble->setPosition(_launchPoint);
    _waitBubble->setStatus(BubbleStatus::Waiting);

    _nextBubble = createRandomBubble();
    addChild(_nextBubble, kLauncherBubbleZ);
    _nextBubble->setPosition(GamePerferences::getGameAreaLeft() + 20 + GamePerferences::getBubbleShowRadius(),
                             kNextBubbleY);
    _nextBubble->setStatus(BubbleStatus::Waiting);
    if (Helper::getIsHorizontallyScreen()) {
        placeNextBubbleForLandscape();
    }

    // The promoted ball may still be growing in from its time as the next one, and that action
    // would fight the new one.
    _waitBubble->stopAllActions();
    _waitBubble->setScale(0);
    _waitBubble->runAction(Sequence::create({EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.5f),
                                             CallFunc::create([this] { waitBubbleScaleEnd(); })}));
    _nextBubble->setScale(0);
    _nextBubble->runAction(
        Sequence::create({DelayTime::create(0.2f), EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.5f)}));
    setWaitBubbleOff(_arrow ? _arrow->getRotation() : 0);
}

void BubbleManager::setWaitBubbleOff(float angle) {
    if (!_waitBubble || !_arrow) {
        return;
    }
    // The ball sits 190 points from the arrow along its heading and swings round with it; straight
    // up, that is 105 above _launchPoint.
    _waitBubble->setPosition(_arrow->getPosition() + aimDirection(angle) * kLoadedBubbleAboveArrow);
    setShooterImage(angle);
}

void BubbleManager::setShooterImage(float angle) {
    if (!_shooterImage) {
        return;
    }
    AimPictures pictures = aimPicturesFor(angle);
    Sprite* base = Sprite::create(pictures.base);
    base->setPosition(_shooterImage->getPosition());
    base->setScale(_shooterImage->getScaleX(), _shooterImage->getScaleY());
    // The new sprite goes in before the old one is removed, because parent, position and scale are
    // read from the old one.
    _shooterImage->getParent()->addChild(base, kShooterZ);
    _shooterImage->removeFromParentAndCleanup(true);
    _shooterImage = base;

    Sprite* overlay = Sprite::create(pictures.overlay);
    overlay->setPosition(Vec2(_arrow->getContentSize().width / 2, _arrow->getContentSize().height / 2));
    // The overlay is a child of the arrow and inherits its scale, so that is divided out: 0.85 /
    // 0.75 = 1.13 shows as 0.85.
    overlay->setScale(0.85f / _arrow->getScale());
    int z = _arrowOverlay ? _arrowOverlay->getLocalZOrder() : 1;
    if (_arrowOverlay) {
        _arrowOverlay->removeFromParentAndCleanup(true);
    }
    _arrow->addChild(overlay, z);
    _arrowOverlay = overlay;
}

void BubbleManager::waitBubbleScaleEnd() {}

void BubbleManager::chanageWaitAndNextBubble() {
    if (!_waitBubble || !_nextBubble) {
        return;
    }
    // Trades the colours and leaves the nodes in place, so position, status and running actions
    // are untouched.
    BubbleType loaded = _waitBubble->getBubbleType();
    _waitBubble->resetBubbleType(_nextBubble->getBubbleType());
    _nextBubble->resetBubbleType(loaded);
}

void BubbleManager::clearRunningBubble() {
    if (_runningBubble) {
        // This reference ends with the block; the landing ball holds its own for the time after.
        // Cleanup is off because the call comes from one of the ball's own actions.
        RefPtr<Bubble> keep(_runningBubble);
        _runningBubble->removeFromParentAndCleanup(false);
        _runningBubble = nullptr;
    }
}

// --- aiming and the shot path ----------------------------------------------------------------

float BubbleManager::aimAngleTo(Vec2 point) const {
    // Directions below the arrow are clamped as well: 120 degrees becomes 78.
    return std::clamp(aimAngleBetween(_arrow->getPosition(), point), -kMaxAimAngle, kMaxAimAngle);
}

void BubbleManager::rotateWayTo(Vec2 worldPoint) {
    if (_runningBubble || !_waitBubble) {
        return;
    }
    Vec2 point = convertToNodeSpace(worldPoint);
    if (!GamePerferences::getGameAreaRect().containsPoint(point)) {
        _collimationLine->stopShowWay();
        return;
    }
    float angle = aimAngleTo(point);
    // Set before the path is worked out, because calculateShotWay overwrites `angle` with the
    // heading after the bounces. For the same reason setWaitBubbleOff gets the arrow's rotation
    // and not `angle`.
    _arrow->setRotation(angle);
    _collimationLine->showWay(calculateShotWay(angle));
    setWaitBubbleOff(_arrow->getRotation());
}

void BubbleManager::fireTo(Vec2 worldPoint) {
    if (_runningBubble || !_waitBubble) {
        return;
    }
    Vec2 point = convertToNodeSpace(worldPoint);
    if (!GamePerferences::getGameAreaRect().containsPoint(point)) {
        return;
    }
    float angle = aimAngleTo(point);
    std::vector<Vec2> path = calculateShotWay(angle);
    Bubble* bubble = _waitBubble;
    // By now `angle` is the heading on the last leg, which the landing shake needs.
    bubble->moveWay(path, angle);
    _runningBubble = bubble;
    bubble->setStatus(BubbleStatus::Flying);
    // With no ball loaded, aiming and firing are blocked until the landing calls initWaitBubble.
    _waitBubble = nullptr;
    _collimationLine->stopShowWay();
    MySoundManager::playSoundEffect("music/bubble_shot.mp3", false);
    ++_shootTimes;
}

bool BubbleManager::isCursorOnNextBubble(Vec2 worldPoint) const {
    if (!_waitBubble || !_nextBubble) {
        return false;
    }
    Vec2 next = convertToWorldSpace(_nextBubble->getPosition());
    // The target is a fifth larger than the ball: 36 points for a radius of 30.
    return worldPoint.distance(next) < 1.2f * _nextBubble->getRadius();
}

// Finds where the ball's centre is when its rim meets the wall it heads for. At 45 degrees a wall
// 100 points away is met 100 points higher; to the left both offset and tangent are negative, so
// the height still grows. A vertical shot gives Vec2::ZERO, which the caller takes as no wall.
Vec2 BubbleManager::wallHitPosition(Vec2 p, float angle) const {
    if (angle == 0) {
        return Vec2::ZERO;
    }
    float radius = GamePerferences::getBubbleShowRadius();
    float wallX =
        angle > 0 ? GamePerferences::getGameAreaRight() - radius : GamePerferences::getGameAreaLeft() + radius;
    return {wallX, p.y + (wallX - p.x) / std::tan(radians(angle))};
}

// Measures to the slots, so a shake does not bend the shot. On a tie the bubble found first stays,
// and null means the rows are empty.
Bubble* BubbleManager::getNearestBubble(Vec2 p) const {
    Bubble* nearest = nullptr;
    float best = 0;
    for (BubbleLine* line : _bubbleLines) {
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            Bubble* bubble = line->getBubbleAtIndex(i);
            if (bubble == nullptr) {
                continue;
            }
            float distance = p.distance(bubble->getFinalPosition());
            if (nearest == nullptr || distance < best) {
                nearest = bubble;
                best = distance;
            }
        }
    }
    return nearest;
}

// Looks at free slots in rows 0 to the total line count, including rows that are not in the list
// yet; addBubbleToLine creates those on landing. The second argument is ignored.
Vec2 BubbleManager::getNearestFreePlace(Vec2 p, float) const {
    Vec2 nearest;
    float best = -1;
    auto consider = [&](const Vec2& candidate) {
        float distance = p.distance(candidate);
        if (best < 0 || distance < best) {
            best = distance;
            nearest = candidate;
        }
    };
    for (int row = 0; row <= GamePerferences::getBubbleTotalLines(); ++row) {
        BubbleLine* line =
            row < static_cast<int>(_bubbleLines.size()) ? _bubbleLines.at(static_cast<std::size_t>(row)) : nullptr;
        for (int i = 0; i < BubbleLine::kSlots; ++i) {
            if (line == nullptr || line->getBubbleAtIndex(i) == nullptr) {
                consider(BubbleLine::slotCentre(row, i));
            }
        }
    }
    return nearest;
}

// Returns the wall points, the contact point and the slot, and writes the last heading back into
// `angle`. Instead of testing tiny steps, the march jumps ahead by the space it knows to be free
// and measures again.
std::vector<Vec2> BubbleManager::calculateShotWay(float& angle) {
    const float radius = GamePerferences::getBubbleShowRadius();
    const float diameter = GamePerferences::getBubbleShowDiameter();
    const float topLimit = GamePerferences::getGameAreaTop() - diameter * 0.5f;
    std::vector<Vec2> path;
    Vec2 c = _arrow->getPosition();
    float a = angle;
    Bubble* lastFound = nullptr;

    // Brings c back along the ray onto the top limit.
    auto slideBackToTop = [&] {
        // At 45 degrees, 10 points too high means 10 points back sideways.
        c.x -= std::tan(radians(a)) * (c.y - topLimit);
        c.y = topLimit;
    };
    for (int step = 0; step < kMaxPathSteps; ++step) {
        Vec2 wall = wallHitPosition(c, a);
        bool hasWall = wall != Vec2::ZERO;
        float wallDistance = hasWall ? c.distance(wall) : 0;
        lastFound = getNearestBubble(c);
        // How far the ball can go in whatever direction before it comes within 0.7 diameters of a
        // bubble: 100 from the nearest centre with a diameter of 60 leaves 58. Using less than a
        // full diameter lets shots slip through tight gaps.
        float freeDistance = lastFound ? c.distance(lastFound->getFinalPosition()) - 0.7f * diameter : topLimit - c.y;
        if (hasWall && wallDistance < freeDistance) {
            // Within one radius of the wall point the ball is put on it and the heading mirrored.
            // Farther off it goes half the way, so the bubbles are measured again before the
            // bounce.
            if (wallDistance < radius) {
                c = wall;
                a = -a;
                path.push_back(wall);
                continue;
            }
            c += aimDirection(a) * (wallDistance / 2);
        } else {
            if (freeDistance < 1) {
                break;
            }
            c += aimDirection(a) * freeDistance;
        }
        if (c.y > topLimit) {
            slideBackToTop();
            break;
        }
    }
    // Chosen at the deepest point reached, before the ball is backed out, so the slot lies where
    // the shot was pressing in.
    Vec2 landing = getNearestFreePlace(c, a);
    if (lastFound) {
        // Step back out of the bubble it would touch: that is where the contact happens.
        const Vec2 back = aimDirection(a);
        // Goes back 1 point at a time: with a diameter of 60, a head-on shot stops about 42 from
        // the centre and backs off about 18.
        for (int guard = 0; guard < 10000 && lastFound->getFinalPosition().distance(c) < diameter; ++guard) {
            c -= back;
        }
    }
    // moveWay relies on this order: it takes the last point as the slot and flies through the ones
    // before it.
    path.push_back(c);
    path.push_back(landing);
    angle = a;
    return path;
}
