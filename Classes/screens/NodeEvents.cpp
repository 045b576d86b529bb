/*
 * Ties a reaction without arguments to an event listener whose life follows a node.
 */
#include "screens/NodeEvents.h"

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

void listenToCustomEvent(engine::Node* node, const char* event, std::function<void()> reaction) {
    // The listener keeps the reaction, so whatever it captures by pointer must outlive the node.
    auto* listener = engine::EventListenerCustom::create(
        event, [reaction = std::move(reaction)](engine::EventCustom*) { reaction(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
