/*
 * Builds listeners whose handlers pass input on to the hub and run a callback when the player asks
 * to go back. Both are registered in scene-graph order with the screen as their node. The keyboard
 * listener is always added, the controller one only when there is a hub.
 */
#include "MyUtils/ScreenInputListeners.h"

#include "MyUtils/FireTVController.h"
#include "engine/base/Log.h"
#include "engine/events/Controller.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

using namespace engine;

void ScreenInputListeners::addTo(Node* screen, FireTVController* hub, std::function<void()> backReleased) {
    auto* keys = EventListenerKeyboard::create();
    // The handlers hold the hub as a plain pointer, so it must outlive the listeners.
    keys->onKeyPressed = [hub](KeyCode key, Event*) {
        if (hub) {
            log("keypad press %d", static_cast<int>(key));
            hub->addKeypadPressEvent(key);
        }
    };
    keys->onKeyReleased = [hub, backReleased](KeyCode key, Event*) {
        if (hub) {
            log("keypad release %d", static_cast<int>(key));
            hub->addKeypadReleaseEvent(key);
        }
        // Outside the hub test, so the back key works without a hub too. The callback is called
        // unchecked and must not be empty.
        if (key == KeyCode::KEY_BACK) {
            backReleased();
        }
    };
    screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
    // The controller handlers below use the hub without a null test and rely on this return.
    if (hub == nullptr) {
        return;
    }
    auto* pads = EventListenerController::create();
    pads->onKeyDown = [hub](Controller* controller, int key, Event*) {
        hub->addControllerKeyPressEvent(controller, key);
    };
    pads->onKeyUp = [hub, backReleased](Controller* controller, int key, Event*) {
        // The hub is told of the release before backReleased runs, whatever that callback then
        // does to the screen.
        hub->addControllerKeyReleaseEvent(controller, key);
        if (key == Controller::BUTTON_B) {
            backReleased();
        }
    };
    pads->onAxisEvent = [hub](Controller* controller, int axis, Event*) {
        hub->addControllerAxisEvent(controller, axis);
    };
    screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pads, screen);
}
