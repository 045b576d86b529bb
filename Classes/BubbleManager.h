#pragma once

#include <vector>

#include "Bubble.h"
#include "engine/base/Vector.h"
#include "screens/GameCommonLayer.h"

class BubbleLine;
class BubbleSplash;
class KeptRound;
class CollimationLine;

namespace engine {
class Sprite;
}

/// The playfield controller: the rows, the launcher with the loaded and the next bubble,
/// aiming and firing, the row timer and the game-over test.
class BubbleManager : public GameCommonLayer {
public:
    // The z-orders of the launcher's parts, ascending from 39 to 50. Keep their relative order
    // when adding a part, or it will cover or slip behind its neighbours.
    static constexpr int kWasteLayerZ = 39;
    static constexpr int kShooterZ = 40;
    static constexpr int kArrowZ = 41;
    static constexpr int kAimingLineZ = 43;
    static constexpr int kLauncherBubbleZ = 50;

    static BubbleManager* create();
    /// Starts decoding the launcher's arrow pictures for every aim, for a round still to come.
    static void preloadAimPictures();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    virtual bool getEnableCreate() const { return _enableCreate; }
    virtual void setEnableCreate(bool enable) { _enableCreate = enable; }
    virtual int getShootBalls() const { return _shootBalls; }
    virtual void setShootBalls(int balls) { _shootBalls = balls; }
    virtual int getShootTimes() const { return _shootTimes; }
    virtual void setShootTimes(int times) { _shootTimes = times; }
    // Adds straight to the field, so an override of setShootBalls is not called. A negative amount
    // subtracts, and nothing stops the total at zero.
    void addShootBalls(int balls) { _shootBalls += balls; }

    // Set-up.
    void resetHorizontalScrrenPosition();
    void initStartBubbles();

    // Rows and slots.
    const engine::Vector<BubbleLine*>& getBubbleLines() const { return _bubbleLines; }
    Bubble* getBubbleAtIndex(int row, int index) const;
    engine::Vec2 getBubblePositionAtIndex(int row, int index) const;
    bool addBubbleToLine(Bubble* bubble, BubbleLine* line, int index, bool raised);
    bool addBubbleToLine(Bubble* bubble, int row, int index, bool raised);
    int getVisiableLines() const;
    void checkGameOver();
    void resetCheckStatus();
    int checkAllHangedBubbles();
    void addToWaitDisappear(Bubble* bubble);
    void addToWaitDisappear(BubbleSplash* splash);
    void clearAllBubblesPhysicsBody();
    void createNextLineBubbles(float unused);

    // Launcher.
    void initWaitBubble();
    void setWaitBubbleOff(float angle);
    void setShooterImage(float angle);
    void waitBubbleScaleEnd();
    void chanageWaitAndNextBubble();
    Bubble* getRunningBubble() const { return _runningBubble; }
    void clearRunningBubble();
    Bubble* getWaitBubble() const { return _waitBubble; }
    Bubble* getNextBubble() const { return _nextBubble; }
    engine::Sprite* getArrow() const { return _arrow; }
    engine::Sprite* getShooterImage() const { return _shooterImage; }
    engine::Sprite* getArrowOverlay() const { return _arrowOverlay; }
    CollimationLine* getCollimationLine() const { return _collimationLine; }
    GameCommonLayer* getWasteLayer() const { return _wasteLayer; }
    float getRowInterval() const { return _rowInterval; }
    float getRowElapsed() const { return _rowElapsed; }

    // A round kept at rest.
    /// The rows, the launcher's colours, the counters, the row timer and the random position.
    void keepInto(KeptRound& round) const;
    /// Lays out the field a kept round left, in place of the one this field started with.
    void restoreFrom(const KeptRound& round);
    /// The round came to rest (a shot landed with its bursts and drops): it is kept at the
    /// end of this frame, once its row time is counted.
    void restAtFrameEnd() { _restReached = true; }

    // Aiming and the shot path.
    void rotateWayTo(engine::Vec2 worldPoint);
    void fireTo(engine::Vec2 worldPoint);
    bool isCursorOnNextBubble(engine::Vec2 worldPoint) const;
    // The angle is passed by reference, so the call can change the caller's variable; pass a copy
    // if the original is still needed.
    std::vector<engine::Vec2> calculateShotWay(float& angle);
    engine::Vec2 wallHitPosition(engine::Vec2 p, float angle) const;
    Bubble* getNearestBubble(engine::Vec2 p) const;
    engine::Vec2 getNearestFreePlace(engine::Vec2 p, float angle) const;
    /// The aim angle towards a point of this layer's space, clamped to ±78°.
    float aimAngleTo(engine::Vec2 point) const;

protected:
    BubbleManager() = default;

private:
    Bubble* createRandomBubble() const;
    /// A new row at the front of the list with ten random bubbles.
    BubbleLine* insertNewLine(int lineIndex, bool raised);
    void fillLine(BubbleLine* line, bool raised);
    bool isPlayLive() const;
    /// The row timer; a new row when it runs out.
    void countRowTime(float dt);
    void installTouchListener();
    void placeNextBubbleForLandscape();
    void removeAllLines();

    bool _enableCreate = true;
    bool _restReached = false; // to be kept at the end of this frame
    int _shootBalls = 0;
    int _shootTimes = 0;
    float _rowInterval = 20;
    float _rowElapsed = 0;
    engine::Vector<BubbleLine*> _bubbleLines;
    engine::Vec2 _launchPoint;
    Bubble* _waitBubble = nullptr;
    Bubble* _runningBubble = nullptr;
    Bubble* _nextBubble = nullptr;
    /// The touch that aims now, or kNoTouch: one finger aims, others do nothing meanwhile.
    static constexpr int kNoTouch = -1;
    int _aimingTouch = kNoTouch;
    GameCommonLayer* _wasteLayer = nullptr;
    engine::Sprite* _arrow = nullptr;
    engine::Sprite* _shooterImage = nullptr;
    engine::Sprite* _arrowOverlay = nullptr;
    CollimationLine* _collimationLine = nullptr;
};
