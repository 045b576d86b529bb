/*
 * Builds a menu from ready items and decides how its touch listener is registered. The stored
 * priority is the switch: zero leaves registration to the base menu, another value sends the
 * listener to the dispatcher under that number.
 */
#include "MyUtils/MenuWithFixedTouch.h"

#include "engine/events/EventDispatcher.h"

MenuWithFixedTouch* MenuWithFixedTouch::createWithArray(const engine::Vector<engine::MenuItem*>& items) {
    auto* menu = engine::createAutoreleased(new MenuWithFixedTouch, [](MenuWithFixedTouch* m) { return m->init(); });
    if (menu == nullptr) {
        return nullptr;
    }
    for (engine::MenuItem* item : items) {
        menu->addChild(item);
    }
    return menu;
}

void MenuWithFixedTouch::resetTouchListenerWithFixedPriority(int priority) {
    // Stored before the reset, so that a registration made during it already reads the new number.
    _menuTouchPriority = priority;
    resetTouchListener();
}

void MenuWithFixedTouch::registerTouchListener(engine::EventListenerTouchOneByOne* listener) {
    // Priority 0 is the dispatcher's mark for scene-graph listeners, so it means "none set".
    if (_menuTouchPriority == 0) {
        Menu::registerTouchListener(listener);
        return;
    }
    getEventDispatcher()->addEventListenerWithFixedPriority(listener, _menuTouchPriority);
}
