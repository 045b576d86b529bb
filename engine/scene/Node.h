#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

/// A node of the scene graph: a transform, children ordered by z, a life cycle, and access to
/// the director's scheduler, action manager and event dispatcher. Main thread only.
///
/// Local transform = translate(position, plus the anchor in points when the node ignores its
/// anchor for positioning) · rotate(clockwise degrees) · scale · translate(−anchor in points).
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    virtual bool init() { return true; }

    // --- tree -------------------------------------------------------------------------------
    /// Adds `child` (retained) above children of the same z that came before it.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Detaches `child`; with `cleanup` its actions, schedules and listeners stop too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    /// The first child with `tag` / `name`, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in draw order once sorted (a visit sorts them).
    const Vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /// Moves the node among its siblings; ties stay in order of addition or reordering.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    /// Sorts the children by z, ties by order of arrival.
    void sortAllChildren();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- transform --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    /// Moves by a delta given in double precision; many small moves of several relative
    /// actions add up to their exact sum.
    void movePositionBy(double dx, double dy);
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    /// Normalised anchor: (0, 0) bottom left, (1, 1) top right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Rotation in degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    /// Worked out again only after the position, anchor, size, scale or rotation changed.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance -------------------------------------------------------------------------
    /// An invisible node draws nothing below it but keeps updating.
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    /// Opacity 0–255 of this node alone.
    virtual void setOpacity(std::uint8_t opacity) { _realOpacity = opacity; }
    std::uint8_t getOpacity() const { return _realOpacity; }
    /// Opacity as drawn: multiplied by the parent's displayed opacity when it cascades.
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color) { _realColor = color; }
    const Color3B& getColor() const { return _realColor; }
    /// Colour as drawn: multiplied by the parent's displayed colour when it cascades.
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // --- drawing ----------------------------------------------------------------------------
    /// Draws the subtree: children below z 0, then the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node alone; `transform` maps its content to world space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // --- life cycle -------------------------------------------------------------------------
    /// Called when the node joins a running scene; starts its schedules, actions and listeners.
    virtual void onEnter();
    /// Called after onEnter, when the entry is complete (there are no transitions).
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves a running scene; stops its schedules, actions and listeners.
    virtual void onExit();
    /// Stops every action, schedule and listener of the subtree for good.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    /// Freezes this node's schedules, actions and listeners (not its children's).
    virtual void pause();
    /// Undoes pause().
    virtual void resume();

    // --- time -------------------------------------------------------------------------------
    /// Called every frame once scheduleUpdate() was called; dt in seconds.
    virtual void update(float dt);
    /// Seconds from now during which update() only counts down, changing nothing that is
    /// drawn and calling nothing, so that a frame loop may pass those frames without drawing
    /// them; 0, the default, when every frame's update matters. The director asks its
    /// notification node, whose update runs every frame.
    virtual float secondsUpdateStaysQuiet() const { return 0; }
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    /// Lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Calls `callback` every `interval` seconds (0: every frame), `repeat` extra times after
    /// the first (REPEAT_FOREVER: without end), the first call after `delay`.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions ----------------------------------------------------------------------------
    /// Runs `action` (retained) on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();

    /// Makes the node a full-screen container (scenes, layers, menus): ignores its anchor for
    /// positioning, anchor (0.5, 0.5), the design size as content size.
    void becomeScreenContainer();

    /// The local transform worked out from the position, anchor, size, scale and rotation.
    AffineTransform localTransform() const;

    // The node's own parts of onEnter/onExit/cleanup, run before its children's.
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* _parent = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    // The position as the sum of relative moves, kept finer than the float position.
    double _preciseX = 0;
    double _preciseY = 0;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    // Drawing asks for the local transform of every node every frame; most stand still.
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    bool _visible = true;
    std::uint8_t _realOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;

    bool _running = false;
    // Set while the parent takes this node out, so that a removal asked for from onExit
    // does not start over.
    bool _detaching = false;
};

} // namespace engine
