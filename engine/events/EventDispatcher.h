#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

/// Hands events to listeners in priority order: fixed priorities below 0 (ascending), then
/// node listeners front to back in draw order, then fixed priorities above 0. Listeners of
/// nodes that are not running or are paused receive nothing. Listeners and nodes may be
/// added or removed while an event is being dispatched: the dispatch works on a stable copy
/// and skips whatever was removed. Main thread only.
class EventDispatcher {
public:
    ~EventDispatcher();

    /// Registers `listener` (retained) for `node`; it ends with the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers `listener` (retained) with a fixed priority other than 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// Registers a fixed-priority (1) listener for the named custom event and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    /// Removes the listeners of `node`, and of its whole subtree when `recursive`; a paused
    /// node stays paused.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    /// As above for `node` alone, and forgets its pause state: for a node that is going away.
    void forgetTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void setPriority(EventListener* listener, int fixedPriority);

    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    void dispatchEvent(Event& event);
    /// Dispatches the named custom event at once.
    void dispatchCustomEvent(const std::string& eventName);

    /// Registered listeners, in order of addition (tests, diagnostics).
    std::size_t getListenerCount() const { return _listeners.size(); }

private:
    void addListener(EventListener* listener);
    /// The registered listeners of `type` in the order they are served.
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type) const;
    bool canReceive(const EventListener& listener) const;
    static void unregister(EventListener& listener);

    void dispatchTouch(EventTouch& event);
    void dispatchKeyboard(EventKeyboard& event);
    void dispatchController(EventController& event);
    void dispatchCustom(EventCustom& event);

    std::vector<RefPtr<EventListener>> _listeners;
    std::unordered_set<const Node*> _pausedNodes;
    std::uint64_t _additions = 0;
};

} // namespace engine
