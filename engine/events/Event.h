#pragma once

#include <string>

#include "engine/events/KeyCode.h"

namespace engine {

class Controller;
class Node;
class Touch;

/// Something the dispatcher hands to listeners. Events live on the stack of whoever
/// dispatches them; listeners must not keep them.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, GAME_CONTROLLER, CUSTOM };

    virtual ~Event() = default;
    Type getType() const { return _type; }
    /// Later listeners do not receive this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called, null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

/// One touch changed.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), _code(code), _touch(touch) {}
    EventCode getEventCode() const { return _code; }
    Touch* getTouch() const { return _touch; }

private:
    EventCode _code;
    Touch* _touch;
};

/// A key went down or up.
class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

/// A controller connected or disconnected, or one of its buttons or axes changed.
class EventController : public Event {
public:
    enum class Kind { CONNECTION, BUTTON_STATUS_CHANGED, AXIS_STATUS_CHANGED };
    EventController(Kind kind, Controller* controller, int keyCode, bool connectedOrPressed)
        : Event(Type::GAME_CONTROLLER), _kind(kind), _controller(controller), _keyCode(keyCode),
          _flag(connectedOrPressed) {}
    Kind getKind() const { return _kind; }
    Controller* getController() const { return _controller; }
    int getKeyCode() const { return _keyCode; }
    bool isConnected() const { return _flag; }
    bool isPressed() const { return _flag; }

private:
    Kind _kind;
    Controller* _controller;
    int _keyCode;
    bool _flag;
};

/// A named event of the game, without payload.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }

private:
    std::string _name;
};

} // namespace engine
