/*
 * Creates the four kinds of listener, whose constructors are private, and returns each one
 * autoreleased. Callers set the public callbacks afterwards, except for the custom kind, which
 * receives its event name and callback on creation.
 */
#include "engine/events/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne);
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard); }

EventListenerController* EventListenerController::create() { return autoreleased(new EventListenerController); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onEvent = std::move(callback);
    return autoreleased(listener);
}

} // namespace engine
