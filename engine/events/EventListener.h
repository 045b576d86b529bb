#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class EventDispatcher;

/// A receiver of events, registered with the dispatcher either for a node (scene-graph
/// priority: front to back in draw order) or with a fixed priority. Main thread only.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, GAME_CONTROLLER, CUSTOM };

    Type getType() const { return _type; }
    /// A disabled listener receives nothing but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    /// The node the listener belongs to, null for fixed priority.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    std::uint64_t _orderOfAddition = 0;
};

/// Touches one at a time. Returning true from onTouchBegan claims the touch: this listener
/// alone then gets its moved, ended and cancelled; with swallowing, listeners after it never
/// see the touch.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::set<int> _claimedTouches;
};

/// Keys of the keyboard and remote.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

/// Game controllers: connection, buttons and axes by their codes.
class EventListenerController : public EventListener {
public:
    static EventListenerController* create();
    std::function<void(Controller*, Event*)> onConnected;
    std::function<void(Controller*, Event*)> onDisconnected;
    std::function<void(Controller*, int, Event*)> onKeyDown;
    std::function<void(Controller*, int, Event*)> onKeyUp;
    std::function<void(Controller*, int, Event*)> onAxisEvent;

private:
    EventListenerController() : EventListener(Type::GAME_CONTROLLER) {}
};

/// A named custom event.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }
    std::function<void(EventCustom*)> onEvent;

private:
    explicit EventListenerCustom(std::string eventName)
        : EventListener(Type::CUSTOM), _eventName(std::move(eventName)) {}
    std::string _eventName;
};

} // namespace engine
