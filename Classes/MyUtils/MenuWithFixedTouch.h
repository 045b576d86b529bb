#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Menu.h"

/// A menu that hears touches at a fixed priority instead of by draw order, so that a panel
/// stacked over a screen is served before the screen and before panels with a higher number.
/// Until `resetTouchListenerWithFixedPriority` is called it behaves as a plain menu.
class MenuWithFixedTouch : public engine::Menu {
public:
    static MenuWithFixedTouch* createWithArray(const engine::Vector<engine::MenuItem*>& items);

    /// Swaps the menu's listener for a swallowing one at `priority` (negative: before every
    /// listener ordered by the scene graph) and records `priority`.
    void resetTouchListenerWithFixedPriority(int priority);
    /// The recorded priority, 0 until set; the menu cursor uses it to find the top menu.
    virtual int getMenuTouchPriority() const { return _menuTouchPriority; }

protected:
    MenuWithFixedTouch() = default;
    void registerTouchListener(engine::EventListenerTouchOneByOne* listener) override;

private:
    int _menuTouchPriority = 0;
};
