/*
 * Keeps one list of registered listeners and hands each event to those of the matching type. Every
 * dispatch builds a sorted copy that retains its listeners and asks canReceive shortly before
 * calling one, so handlers may add, remove, pause or disable listeners while it runs. Handlers run
 * inside dispatchEvent, which returns when they are done. Touches carry state from event to event:
 * a claim made at BEGAN decides who hears the rest, and unregistering clears it. Nodes are held as
 * plain pointers, so forgetTarget has to be called before a node is destroyed.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Controller.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Numbers every node of the tree in draw order: children below z 0, the node, the rest.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    // The first loop stops at the first child with z 0 or more, so the children must be sorted.
    // With childless children at z -1, 0 and 2 and an empty map, the child at -1 gets 0, the node
    // 1 and the others 2 and 3.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children.at(i), order);
    }
    // The right side is evaluated before operator[] inserts the entry, so the first node gets 0
    // and no number is left out.
    order[node] = order.size();
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children.at(i), order);
    }
}

void collectSubtree(Node* node, std::unordered_set<const Node*>& nodes) {
    nodes.insert(node);
    for (Node* child : node->getChildren()) {
        collectSubtree(child, nodes);
    }
}

} // namespace

// A listener can outlive the dispatcher through other references; unregistering it here lets it be
// added to a dispatcher again.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT(listener && node, "addEventListenerWithSceneGraphPriority: listener or node is null");
    ENGINE_ASSERT(!listener || !listener->_registered, "listener is already registered");
    if (!listener || !node || listener->_registered) {
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    ENGINE_ASSERT(listener != nullptr, "addEventListenerWithFixedPriority: listener is null");
    ENGINE_ASSERT(fixedPriority != 0, "fixed priority 0 is reserved for node listeners");
    ENGINE_ASSERT(!listener || !listener->_registered, "listener is already registered");
    if (!listener || fixedPriority == 0 || listener->_registered) {
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the listener behind all node listeners and negative priorities. The
    // dispatcher's reference keeps it alive, so a caller that needs the pointer after removal must
    // retain it.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->_registered = true;
    // The counter only grows, so a listener that is removed and added again goes behind others of
    // equal rank.
    listener->_orderOfAddition = ++_additions;
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto found = std::find_if(_listeners.begin(), _listeners.end(),
                              [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (found == _listeners.end()) {
        return;
    }
    RefPtr<EventListener> keep = *found; // the erase below may drop the last reference
    unregister(*keep);
    _listeners.erase(found);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<const Node*> nodes{node};
    if (recursive) {
        collectSubtree(node, nodes);
    }
    // Holds the references until the loop is over. Destroying a listener also destroys what its
    // callbacks captured, and that could call back into the dispatcher while the list is being
    // walked.
    std::vector<RefPtr<EventListener>> removed;
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        if ((*it)->_node && nodes.count((*it)->_node)) {
            unregister(**it);
            removed.push_back(*it);
            it = _listeners.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::forgetTarget(Node* node) {
    removeEventListenersForTarget(node);
    // A later node may be allocated at the same address and would start out paused if the entry
    // stayed.
    _pausedNodes.erase(node);
}

void EventDispatcher::unregister(EventListener& listener) {
    listener._registered = false;
    // Claims die with the registration: a listener added again must not hear an old touch.
    if (listener.getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne&>(listener)._claimedTouches.clear();
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // removeEventListener erases from the member list, which would invalidate the iterators of a
    // loop over it.
    std::vector<RefPtr<EventListener>> snapshot = _listeners;
    for (const auto& listener : snapshot) {
        if (listener->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener.get())->getEventName() == eventName) {
            removeEventListener(listener.get());
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    // The member list is empty before the first listener is released, so code run by a listener's
    // destruction finds no half-cleared list.
    removed.swap(_listeners);
    for (const auto& listener : removed) {
        unregister(*listener);
    }
    _pausedNodes.clear();
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Node listeners, unregistered listeners and priority 0 are ignored silently. No sorting is
    // needed here because each dispatch sorts anew; one already running keeps its old order.
    if (listener && listener->_registered && listener->_node == nullptr && fixedPriority != 0) {
        listener->_fixedPriority = fixedPriority;
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) { _pausedNodes.insert(node); }
void EventDispatcher::resumeEventListenersForTarget(Node* node) { _pausedNodes.erase(node); }

bool EventDispatcher::canReceive(const EventListener& listener) const {
    // Must come before any use of the node: once a listener is unregistered, its node may be gone
    // and the pointer stale.
    if (!listener._registered || !listener._enabled) {
        return false;
    }
    return listener._node == nullptr || (listener._node->isRunning() && !_pausedNodes.count(listener._node));
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> selected;
    bool anyNodeListener = false;
    for (const auto& listener : _listeners) {
        if (listener->getType() == type) {
            selected.push_back(listener);
            anyNodeListener = anyNodeListener || listener->_node != nullptr;
        }
    }
    std::unordered_map<const Node*, std::size_t> drawOrder;
    // Numbering walks and sorts whole trees, so it is skipped when only fixed priorities are
    // involved.
    if (anyNodeListener) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            numberInDrawOrder(scene, drawOrder);
        }
        // The notification node is drawn over the scene.
        if (Node* notification = Director::getInstance()->getNotificationNode()) {
            // Numbering goes on where the scene ended: after 10 scene nodes this tree starts at
            // 10, and higher numbers are served first.
            numberInDrawOrder(notification, drawOrder);
        }
    }
    // Rank: negative fixed, then nodes front to back, then positive fixed; ties by addition.
    auto rank = [&drawOrder](const EventListener* l) -> std::pair<int, long long> {
        // Pairs compare by their first number, then by the second. Fixed -5 gives {0, -5}, a node
        // numbered 7 gives {1, -7}, a node numbered 2 gives {1, -2} and fixed 1 gives {2, 1},
        // which is the order they are served in.
        if (l->_node == nullptr) {
            return {l->_fixedPriority < 0 ? 0 : 2, l->_fixedPriority};
        }
        auto found = drawOrder.find(l->_node);
        // A node missing from the map gets depth 0 merely to have a usable sort key; its listeners
        // are dropped after the sort.
        long long depth = found == drawOrder.end() ? 0 : static_cast<long long>(found->second);
        return {1, -depth};
    };
    std::stable_sort(selected.begin(), selected.end(),
                     [&rank](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         auto ra = rank(a.get());
                         auto rb = rank(b.get());
                         return ra != rb ? ra < rb : a->_orderOfAddition < b->_orderOfAddition;
                     });
    // Node listeners outside the running scene and the notification node receive nothing.
    std::erase_if(selected, [&drawOrder](const RefPtr<EventListener>& l) {
        return l->_node != nullptr && !drawOrder.count(l->_node);
    });
    return selected;
}

void EventDispatcher::dispatchEvent(Event& event) {
    switch (event.getType()) {
    // The casts rely on the type tag, which each event class passes to the base constructor. A new
    // event class needs its own tag and case.
    case Event::Type::TOUCH:
        dispatchTouch(static_cast<EventTouch&>(event));
        break;
    case Event::Type::KEYBOARD:
        dispatchKeyboard(static_cast<EventKeyboard&>(event));
        break;
    case Event::Type::GAME_CONTROLLER:
        dispatchController(static_cast<EventController&>(event));
        break;
    case Event::Type::CUSTOM:
        dispatchCustom(static_cast<EventCustom&>(event));
        break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName) {
    EventCustom event(eventName);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouch(EventTouch& event) {
    Touch* touch = event.getTouch();
    // A handler may release the touch, yet later listeners still need it.
    RefPtr<Touch> keepTouch(touch);
    const int id = touch->getId();
    const auto code = event.getEventCode();
    const bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;

    std::vector<RefPtr<EventListener>> ordered = listenersInOrder(EventListener::Type::TOUCH_ONE_BY_ONE);
    std::vector<bool> claimedBefore;
    for (const auto& base : ordered) {
        // Runs parallel to the ordered list, index by index. The claims are noted now because
        // those of a finishing touch are erased before any handler runs, and ENDED or CANCELLED
        // must still reach the claimants.
        claimedBefore.push_back(static_cast<EventListenerTouchOneByOne*>(base.get())->_claimedTouches.count(id) != 0);
    }
    if (finishing) {
        // A claim ends with its touch, also where the listener cannot hear it now.
        for (const auto& listener : _listeners) {
            if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
                static_cast<EventListenerTouchOneByOne*>(listener.get())->_claimedTouches.erase(id);
            }
        }
    }
    for (std::size_t k = 0; k < ordered.size(); ++k) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(ordered[k].get());
        const bool claimed = claimedBefore[k];
        if (event.isStopped() || !canReceive(*listener)) {
            continue;
        }
        event.setCurrentTarget(listener->_node);
        bool handled = false;
        if (code == EventTouch::EventCode::BEGAN) {
            if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                // Only now will this listener hear the touch's later events. Without swallowing,
                // the loop goes on and further listeners may claim the same touch.
                listener->_claimedTouches.insert(id);
                handled = true;
            }
        } else if (claimed) {
            const auto& handler = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                  : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                         : listener->onTouchCancelled;
            if (handler) {
                handler(touch, &event);
            }
            // A claimant counts as having handled the event even without a callback for it, so a
            // swallowing one still stops it there.
            handled = true;
        }
        // If a swallowing listener claims touch 3 at BEGAN, those behind it never see that event,
        // hold no claim on 3 and are passed over at MOVED and ENDED as well.
        if (handled && listener->_swallowTouches) {
            event.stopPropagation();
        }
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard& event) {
    // The returned vector lives until the loop ends, so a listener removed by a handler stays a
    // valid object and is merely skipped.
    for (const auto& base : listenersInOrder(EventListener::Type::KEYBOARD)) {
        if (event.isStopped()) {
            return;
        }
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!canReceive(*listener)) {
            continue;
        }
        // Set anew for each listener, since the same event object passes through all of them.
        event.setCurrentTarget(listener->getAssociatedNode());
        const auto& handler = event.isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(event.getKeyCode(), &event);
        }
    }
}

void EventDispatcher::dispatchController(EventController& event) {
    for (const auto& base : listenersInOrder(EventListener::Type::GAME_CONTROLLER)) {
        if (event.isStopped()) {
            return;
        }
        auto* listener = static_cast<EventListenerController*>(base.get());
        if (!canReceive(*listener)) {
            continue;
        }
        event.setCurrentTarget(listener->getAssociatedNode());
        Controller* controller = event.getController();
        // The event's single flag is read by kind: connected for CONNECTION, pressed for buttons.
        // It is not consulted for axes, whose handler looks up the value on the controller by the
        // code it is given.
        switch (event.getKind()) {
        case EventController::Kind::CONNECTION: {
            const auto& handler = event.isConnected() ? listener->onConnected : listener->onDisconnected;
            if (handler) {
                handler(controller, &event);
            }
            break;
        }
        case EventController::Kind::BUTTON_STATUS_CHANGED: {
            const auto& handler = event.isPressed() ? listener->onKeyDown : listener->onKeyUp;
            if (handler) {
                handler(controller, event.getKeyCode(), &event);
            }
            break;
        }
        case EventController::Kind::AXIS_STATUS_CHANGED:
            if (listener->onAxisEvent) {
                listener->onAxisEvent(controller, event.getKeyCode(), &event);
            }
            break;
        }
    }
}

void EventDispatcher::dispatchCustom(EventCustom& event) {
    for (const auto& base : listenersInOrder(EventListener::Type::CUSTOM)) {
        if (event.isStopped()) {
            return;
        }
        auto* listener = static_cast<EventListenerCustom*>(base.get());
        // Custom listeners of all names are collected and sorted together, and the name is matched
        // only here. An event nobody listens for therefore passes without effect.
        if (listener->getEventName() == event.getEventName() && canReceive(*listener) && listener->onEvent) {
            event.setCurrentTarget(listener->getAssociatedNode());
            listener->onEvent(&event);
        }
    }
}

} // namespace engine
