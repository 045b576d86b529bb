#include "engine/events/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased(new EventListenerTouchOneByOne, [](EventListenerTouchOneByOne*) { return true; });
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased(new EventListenerKeyboard, [](EventListenerKeyboard*) { return true; });
}

EventListenerController* EventListenerController::create() {
    return createAutoreleased(new EventListenerController, [](EventListenerController*) { return true; });
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onEvent = std::move(callback);
    return createAutoreleased(listener, [](EventListenerCustom*) { return true; });
}

} // namespace engine
