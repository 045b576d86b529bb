#pragma once

#include <vector>

#include "engine/scene/Node.h"

class b2Body;
class BubbleLine;
class BubbleSplash;

namespace engine {
class Sprite;
}

/// The colour of a bubble.
enum class BubbleType : int { Red = 0, Purple = 1, Pink = 2, Blue = 3, Yellow = 4, Green = 5 };
constexpr int kBubbleTypeCount = 6;

enum class BubbleStatus : int {
    Waiting = 0,     ///< loaded on the launcher or shown as the next bubble
    Flying = 1,      ///< fired, moving along its path
    Fixed = 2,       ///< in a row slot (also right after creation)
    Disappearing = 3 ///< bursting or falling, out of its row
};

/// The side on which a neighbour lies, seen from the bubble that pushes it.
enum class BubbleDirection : int { Left = 0, Right = 1, UpperLeft = 2, UpperRight = 3 };

/// One ball: on the launcher, in flight, or hanging in a row slot with a static physics body.
class Bubble : public engine::Node {
public:
    static Bubble* create(BubbleType type);
    ~Bubble() override;
    bool init(BubbleType type);

    virtual BubbleType getBubbleType() const { return _type; }
    virtual void setBubbleType(BubbleType type) { _type = type; }
    virtual b2Body* getb2Body() const { return _body; }
    virtual void setb2Body(b2Body* body) { _body = body; }
    virtual int getBubbleIndex() const { return _bubbleIndex; }
    virtual void setBubbleIndex(int index) { _bubbleIndex = index; }
    virtual float getRadius() const { return _radius; }
    virtual void setRadius(float radius) { _radius = radius; }
    virtual BubbleStatus getStatus() const { return _status; }
    virtual void setStatus(BubbleStatus status) { _status = status; }
    virtual BubbleLine* getBubbleLine() const { return _bubbleLine; }
    virtual void setBubbleLine(BubbleLine* line) { _bubbleLine = line; }
    virtual BubbleDirection getWaitAddDirection() const { return _waitAddDirection; }
    virtual void setWaitAddDirection(BubbleDirection direction) { _waitAddDirection = direction; }
    virtual bool getIsChecked() const { return _isChecked; }
    virtual void setIsChecked(bool checked) { _isChecked = checked; }
    virtual bool getIsHanged() const { return _isHanged; }
    virtual void setIsHanged(bool hanged) { _isHanged = hanged; }
    virtual bool getIsShakingDown() const { return _isShakingDown; }
    virtual void setIsShakingDown(bool shakingDown) { _isShakingDown = shakingDown; }
    virtual bool getEnableRemoveDown() const { return _enableRemoveDown; }
    virtual void setEnableRemoveDown(bool enable) { _enableRemoveDown = enable; }

    /// Moves the node and, while the bubble has a body, the body with it.
    void setPosition(const engine::Vec2& position) override;
    using Node::setPosition;
    void pause() override;
    void resume() override;

    /// Builds the colour's picture, exactly one show diameter wide.
    void initBubbuleByType(BubbleType type);
    /// Changes the colour and its picture (the launcher's swap).
    void resetBubbleType(BubbleType type);
    /// The centre of the bubble's slot in its row.
    engine::Vec2 getFinalPosition() const;
    bool getIsShaking() const { return _isShaking; }
    float getShotAngle() const { return _shotAngle; }
    engine::Sprite* getPicture() const { return _picture; }

    // Physics.
    void initB2bodyStatic();
    void removeB2body();

    // Landing.
    void addBubbleToLine(int row, int index);

    // Flight along a precomputed path.
    void moveWay(const std::vector<engine::Vec2>& path, float angle);
    void moveWayOver();
    void stopMoveWay();

    // Bursting and dropping.
    void checkDisappear();
    std::vector<Bubble*> getSameTypeBubbles(BubbleType type);
    void checkIsHanged();
    void disappearParent(float unused);
    void moveRandom();
    void createBubbleSplash();

    // Shaking and push-down.
    void shaking();
    int checkStopCollide(Bubble* other, BubbleDirection side, float reach, bool first, float delay, float angle);
    int shakingNext(float push, BubbleDirection side, float delay, float angle);
    void shakingOver();
    void cancelEnableMoveDown();
    void shakingDown();
    void shakingDownOver();
    void shakingBySplash(BubbleSplash* splash);

    /// The neighbour on `side`, or null; left/right in the same row, upper ones in the row above.
    Bubble* getNeighbour(BubbleDirection side) const;
    /// The six neighbours in the order left, right, upper-left, upper-right, lower-left,
    /// lower-right; absent ones are null.
    std::vector<Bubble*> getAllNeighbours() const;

protected:
    Bubble() = default;

private:
    using engine::Node::init; // a bubble is only ever made with its colour
    int getRow() const;
    void moveToNextWayPoint();
    /// Runs the relative move out and back that every shake uses.
    void runShakeMoves(const engine::Vec2& offset, float delay, float outDuration, float backDuration, float period);
    void scheduleCancelEnableMoveDown();
    /// Bends the knock direction and gathers the landed bubble's own correction.
    float bendKnockAngle(BubbleDirection side, float knockAngle, float incomingAngle);

    BubbleType _type = BubbleType::Red;
    b2Body* _body = nullptr;
    int _bubbleIndex = 0;
    float _radius = 0;
    BubbleStatus _status = BubbleStatus::Fixed;
    BubbleLine* _bubbleLine = nullptr;
    BubbleDirection _waitAddDirection = BubbleDirection::Left;
    bool _isChecked = false;
    bool _isHanged = false;
    bool _isShakingDown = false;
    bool _enableRemoveDown = false;
    bool _isShaking = false;
    engine::Sprite* _picture = nullptr;
    float _shotAngle = 0;
    float _shakeOffset = 0;
    std::vector<engine::Vec2> _wayPoints;
    engine::Vec2 _landingPoint;
    float _shakeSpeed = 1.5f;
};
