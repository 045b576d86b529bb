#pragma once

#include <initializer_list>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

/// A full-screen container of menu items that handles their touches: the item under the
/// finger is selected, moving off unselects it, lifting on it activates it. A disabled menu,
/// disabled items and items under an invisible ancestor take no touch. By default the menu
/// sits at the centre of the design area and hears touches by draw order; subclasses may
/// register with a fixed priority instead. The menu's listener lives while the menu is
/// running. Main thread only.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Lines the items up side by side, centred on the menu, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    /// Stacks the items from top to bottom, centred on the menu.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

protected:
    Menu() = default;
    /// Registers the touch listener; the default uses scene-graph priority.
    virtual void registerTouchListener(EventListenerTouchOneByOne* listener);
    /// Drops the touch listener (and any touch the menu holds) and, while the menu is running,
    /// registers a new one through registerTouchListener: how a subclass changes the way a
    /// running menu hears touches.
    void resetTouchListener();
    MenuItem* getItemForTouch(Touch* touch) const;
    bool canTakeTouches() const;

private:
    void addTouchListener();
    void removeTouchListener();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();

    bool _enabled = true;
    // Held, so that an item removed while the finger is on it cannot vanish under the menu.
    RefPtr<MenuItem> _selectedItem;
    EventListenerTouchOneByOne* _listener = nullptr;
};

} // namespace engine
