/*
 * Ties a panel's touch listener and controller hookup to its time on screen. A subclass calls
 * swallowTouches and attachController beforehand; these only store their arguments, and onEnter
 * registers what was stored.
 */
#include "MyUtils/PanelLayer.h"

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "engine/events/EventDispatcher.h"

// Defined here, where FireTVController is a complete type, since the header only forward-declares
// it.
PanelLayer::PanelLayer() = default;
PanelLayer::~PanelLayer() = default;

engine::EventListenerTouchOneByOne* PanelLayer::swallowTouches(int priority) {
    _touchPriority = priority;
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing set it goes no further.
    _listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    return _listener.get();
}

void PanelLayer::attachController(FireTVController* controller, engine::Menu* menu) {
    _controller = controller;
    _cursorMenu = menu;
}

void PanelLayer::onEnter() {
    Layer::onEnter();
    if (_listener && !_listener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(), _touchPriority);
    }
    if (_controller) {
        _controller->getMenuController()->addMenuItems(_cursorMenu);
        _controller->addFireTVControllerDelegate(this);
    }
}

void PanelLayer::onExit() {
    if (_listener && _listener->isRegistered()) {
        getEventDispatcher()->removeEventListener(_listener.get());
    }
    // Undoes onEnter in reverse order; the menu is held by a plain pointer, so it must still exist
    // here.
    if (_controller) {
        _controller->removeFireTVControllerDelegate(this);
        _controller->getMenuController()->removeMenuItems(_cursorMenu);
    }
    Layer::onExit();
}
