/*
 * Keeps a tree of drawable objects and ties each one to the director's per-frame services. Setters
 * mostly store a value and raise a dirty flag; sorting and the local matrix are worked out later,
 * when visit or a conversion asks for them. Entering, exiting and cleaning up spread from a node
 * to its children, and the running flag they share decides whether a new child enters at once and
 * whether new schedules and actions start paused. Callbacks may change the tree while it is being
 * walked, so the life cycle methods loop over copies of the child list.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// Ties in z keep the order in which children arrived.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    // Numbers start at 1 and are never shared, so two siblings that have both been inserted cannot
    // tie. The plain counter relies on the main-thread rule.
    return ++counter;
}

// The product is formed as int, so 255 * 255 does not overflow. Division truncates: 128 * 128 /
// 255 gives 64, and 255 leaves the other channel unchanged.
std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); }
} // namespace

Node* Node::create() {
    return createAutoreleased(new Node, [](Node* node) { return node->init(); });
}

Node::Node() = default;

Node::~Node() {
    // A node that dies while still known to the director's services must leave no trace.
    Director* director = Director::getInstance();
    director->getScheduler()->forgetTarget(this);
    director->getActionManager()->forgetTarget(this);
    director->getEventDispatcher()->forgetTarget(this);
    // Children can outlive this node when something else holds them. Clearing their parent pointer
    // keeps them from reaching freed memory and lets them be added elsewhere; they get no onExit
    // or cleanup here.
    for (Node* child : _children) {
        child->_parent = nullptr;
    }
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr, "addChild: child is null");
    ENGINE_ASSERT(child == nullptr || child->_parent == nullptr, "addChild: child already has a parent");
    // Repeats the asserted conditions so that the call does nothing where asserts are compiled
    // out. Adding a node to itself is refused without an assert.
    if (child == nullptr || child->_parent != nullptr || child == this) {
        return;
    }
    insertChild(child, localZOrder);
    // Under a parent that is not running the child only joins the list; the parent's own onEnter
    // brings it in later.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        // Set before the child is added, so that its onEnter already sees the tag.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    // Only marks the list. Adding many children between two frames therefore costs one sort, at
    // the next visit.
    _reorderChildDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    long index = _children.getIndex(child);
    // The index is negative when the node is not a direct child; the call then does nothing.
    if (index >= 0) {
        detachChild(child, static_cast<std::size_t>(index), cleanup);
    }
}

// Keeps the parent pointer and the list entry in place while onExit and cleanup run, so those
// callbacks still see the tree intact. The list entry goes last because erasing it may release the
// final reference, after which the child's fields must not be touched.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    if (child->_detaching) {
        return;
    }
    child->_detaching = true;
    if (_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->_parent = nullptr;
    child->_detaching = false;
    // onExit may have reordered the list; find the child again before releasing it.
    if (index >= _children.size() || _children.at(index) != child) {
        _children.eraseObject(child);
    } else {
        _children.erase(index);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> children;
    // Empties the member list first. A child that asks to be removed from its onExit is then not
    // found and nothing happens twice, and children added by such callbacks land in the new list
    // and stay.
    children.swap(_children);
    for (Node* child : children) {
        if (_running) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->_parent = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

// Looks at direct children only. With duplicate tags the winner depends on list order, which is
// insertion order until a sort puts lower z first.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // Goes through the parent because its list must be marked for sorting. Without a parent
        // the value just waits for the addChild overload that takes no z.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->_parent != this) {
        return;
    }
    child->_localZOrder = localZOrder;
    // A fresh number is given even when z is unchanged, which moves the child above its equals:
    // siblings numbered 1 and 2 at z 0 become 3 and 2 after reordering the first, so it now draws
    // last.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) {
        return;
    }
    _children.stableSort([](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// --- transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    // An absolute move discards any finer sum gathered by movePositionBy.
    _preciseX = position.x;
    _preciseY = position.y;
    _transformDirty = true;
}

// Adds in double and stores the rounded float. At x = 16777216 a step of 0.25 is lost in float,
// but eight such steps reach 16777218 here because the double sum keeps each quarter.
void Node::movePositionBy(double dx, double dy) {
    double x = _preciseX + dx;
    double y = _preciseY + dy;
    Vec2 rounded(static_cast<float>(x), static_cast<float>(y));
    // Virtual, and it resets the precise sum to the rounded value, so the finer sum can only be
    // restored afterwards.
    setPosition(rounded);
    // Keep the finer sum unless an override placed the node somewhere else.
    if (_position == rounded) {
        _preciseX = x;
        _preciseY = y;
    }
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
    // Both axes go through the virtual setters, so a subclass that overrides them also sees
    // uniform scaling.
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    _transformDirty = true;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    _transformDirty = true;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

// With the anchor ignored, position places the bottom left corner, while the middle anchor still
// serves as the pivot for scale and rotation. The window size is read once, at the time of the
// call.
void Node::becomeScreenContainer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// The returned reference points at the cache, so its contents change when the matrix is next
// rebuilt. A setter for any input of localTransform must raise the dirty flag or the old matrix
// stays in use.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        _transform = localTransform();
        _transformDirty = false;
    }
    return _transform;
}

// Example: position (300, 200), size 200x100, anchor (0.5, 0.5), scale 2, no rotation. The anchor
// is (100, 50) in points, so tx = 300 - 2 * 100 = 100 and ty = 200 - 2 * 50 = 100. If the anchor
// is ignored for positioning, the origin becomes (400, 250) and the translation (200, 150).
AffineTransform Node::localTransform() const {
    // translate(origin) · rotate · scale · translate(−anchor), multiplied out.
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _ignoreAnchorPointForPosition ? _position + anchor : _position;
    AffineTransform transform = AffineTransform::scaling(_scaleX, _scaleY);
    if (_rotation != 0) {
        AffineTransform rotation = AffineTransform::rotationClockwise(_rotation);
        // The x column takes the x scale and the y column the y scale, so scaling happens along
        // the node's own axes before it is turned.
        transform = {rotation.a * _scaleX, rotation.b * _scaleX, rotation.c * _scaleY, rotation.d * _scaleY, 0, 0};
    }
    // Picks the translation that makes the anchor land exactly on the origin, whatever the scale
    // and rotation.
    transform.tx = origin.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = origin.y - (transform.b * anchor.x + transform.d * anchor.y);
    return transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        // Each ancestor multiplies from the left, so a point passes through the node's own matrix
        // first and the root's last. The product is rebuilt on each call; only the local matrices
        // are cached.
        transform = ancestor->getNodeToParentTransform() * transform;
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- appearance ------------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's. The recursion climbs until a parent does not
    // cascade: 128 under a cascading root of 128 is shown as 64.
    if (_parent && _parent->_cascadeOpacityEnabled) {
        return multiplyChannel(_realOpacity, _parent->getDisplayedOpacity());
    }
    return _realOpacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColorEnabled) {
        Color3B parent = _parent->getDisplayedColor();
        return {multiplyChannel(_realColor.r, parent.r), multiplyChannel(_realColor.g, parent.g),
                multiplyChannel(_realColor.b, parent.b)};
    }
    return _realColor;
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) {
        return;
    }
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    if (_children.empty()) {
        draw(renderer, transform);
        return;
    }
    sortAllChildren();
    // Drawing runs no game code, so the list cannot change under the loop; the indices are
    // checked all the same.
    std::size_t i = 0;
    for (; i < _children.size() && _children.at(i)->_localZOrder < 0; ++i) {
        _children.at(i)->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < _children.size(); ++i) {
        _children.at(i)->visit(renderer, transform);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChild. It is not in the copy below, so the loop does not enter it a second time.
    _running = true;
    resume();
    Vector<Node*> children = _children;
    for (Node* child : children) {
        // An earlier sibling's onEnter may have taken this child out; it must not start running
        // outside the tree.
        if (child->_parent == this) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Reverses onEnter: children leave first, then this node pauses. The running flag drops last, so a
// child removed by a sibling's callback still gets its onExit from detachChild, and the parent
// check skips it here.
void Node::onExit() {
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            child->onExit();
        }
    }
    pause();
    _running = false;
}

// Removes rather than pauses, so a later onEnter has nothing to resume. The children stay
// attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> children = _children;
    for (Node* child : children) {
        child->cleanup();
    }
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

// onEnter calls this as well, so a pause made before the node enters does not outlast the entry.
void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- time ------------------------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // Starts paused while the node is not running; the resume in onEnter sets it going. The lambda
    // holds a bare pointer to this node, so the destructor's forgetTarget must drop the entry.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Zero extra repeats leave a single call, made once the delay has passed.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr, "runAction: action is null");
    if (action) {
        // An action may be given to a node before it joins a scene: it is added paused and waits
        // for onEnter.
        getActionManager()->addAction(action, this, !_running);
    }
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

} // namespace engine
