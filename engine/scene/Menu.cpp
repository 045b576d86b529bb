/*
 * Routes touches to child menu items and can lay its children out in a row or column. Entering the
 * scene registers one touch listener and leaving removes it. The touch handlers share
 * _selectedItem, the item highlighted under the finger: a beginning touch picks it, a move swaps
 * it, and an end or cancel releases it. Each handler calls unselected() on the old item before
 * letting go of it, so that no highlight is left behind.
 */
#include "engine/scene/Menu.h"

#include "engine/app/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine {

Menu* Menu::create() {
    return createAutoreleased(new Menu, [](Menu* menu) { return menu->init(); });
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        menu->addChild(item);
    }
    return menu;
}

bool Menu::init() {
    if (!Node::init()) {
        return false;
    }
    becomeScreenContainer();
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    addTouchListener();
}

void Menu::onExit() {
    removeTouchListener();
    Node::onExit();
}

void Menu::resetTouchListener() {
    removeTouchListener();
    if (isRunning()) {
        addTouchListener();
    }
}

void Menu::addTouchListener() {
    // Keeps to one listener at a time; a second would handle each touch twice, and only the last
    // could be removed through _listener.
    if (_listener != nullptr) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The callbacks capture this without holding the menu, so the listener must go before the menu
    // does; onExit sees to that.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    _listener = listener;
    registerTouchListener(listener);
}

void Menu::removeTouchListener() {
    // Done first, because once the listener is gone no end or cancel arrives to clear the
    // highlight.
    onTouchCancelled();
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener);
        _listener = nullptr;
    }
}

void Menu::registerTouchListener(EventListenerTouchOneByOne* listener) {
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool Menu::canTakeTouches() const {
    if (!_enabled) {
        return false;
    }
    // Hiding an ancestor leaves this node's own visible flag set, so the whole parent chain has to
    // be asked.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Front to back: the item drawn last wins.
    for (auto it = children.data().rbegin(); it != children.data().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item does not block the one behind it, and children that are not
        // menu items are passed over.
        if (item && item->isVisible() && item->isEnabled() &&
            item->getWorldRect().containsPoint(touch->getLocation())) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A touch that never finished here (the menu was paused under it) is forgotten.
    onTouchCancelled();
    if (!canTakeTouches()) {
        return false;
    }
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) {
        return false;
    }
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    // Asked again on each move, so a menu disabled under the finger drops its highlight at the
    // next move. Sliding off an item and back selects it again.
    MenuItem* under = canTakeTouches() ? getItemForTouch(touch) : nullptr;
    if (_selectedItem == under) {
        return;
    }
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = under;
    if (_selectedItem) {
        _selectedItem->selected();
    }
}

void Menu::onTouchEnded(Touch*) {
    RefPtr<Menu> keep(this); // the item's callback may tear the menu down
    // The local reference keeps the item alive through its own callback, even if that removes it
    // from the menu.
    RefPtr<MenuItem> item = std::move(_selectedItem);
    if (!item) {
        return;
    }
    item->unselected();
    // The item may have gone, or the menu been disabled or hidden, while the finger was down.
    if (item->getParent() == this && canTakeTouches() && item->isEnabled() && item->isVisible()) {
        item->activate();
    }
}

void Menu::onTouchCancelled() {
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem.reset();
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starts one padding short because the loop adds one for each child, while n children have n -
    // 1 gaps. Widths 40 and 60 with padding 5 give 105, and centres at -32.5 and 22.5.
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        // Places the child by its centre, which relies on the middle anchor that MenuItem::init
        // sets.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // y grows upwards, so the column starts at its top edge and works down. Heights 20 and 30 with
    // padding 10 put the centres at 20 and -15.
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

} // namespace engine
