#pragma once

#include "MyUtils/CursorMoveDirection.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
} // namespace engine

class FireTVController;

/// The on-screen hand a TV player moves with the direction keys or the left stick. Every
/// frame it moves at a constant speed, stays inside the visible area, finds the registered
/// menu item under it and shows the select hand while it hovers one; the centre key or
/// button A presses that item. Its parent is the input hub. Main thread only.
class FireTVMenuController : public engine::Node {
public:
    /// Units per second on each axis, in the hub's space.
    static constexpr float kSpeed = 300;

    static FireTVMenuController* create();
    bool init() override;
    void update(float dt) override;

    /// Ignored while the cursor is disabled or hidden.
    void cursorMoveX(CursorMoveDirection direction);
    void cursorMoveY(CursorMoveDirection direction);
    void cursorStopX() { _horizontalDirection = CURSOR_MOVE_NONE; }
    void cursorStopY() { _verticalDirection = CURSOR_MOVE_NONE; }
    /// Shows the hovered item pressed.
    void cursorFireClick();
    /// Lets the pressed item go and activates the hovered one. A release whose click pressed
    /// no item (the key went down before the item was there) does nothing.
    void cursorFireRelease();
    /// True while the centre key is the hovered or pressed item's: the screen leaves it alone.
    bool isCentreKeyOnItem() const { return _pressedItem || pressableItem(); }

    /// Registers items (retained while registered) the cursor may hover.
    void addMenuItem(engine::Node* item);
    void addMenuItems(const engine::Vector<engine::Node*>& items);
    /// Registers the menu's current children.
    void addMenuItems(engine::Menu* menu);
    void removeMenuItem(engine::Node* item);
    void removeMenuItems(const engine::Vector<engine::Node*>& items);
    void removeMenuItems(engine::Menu* menu);

    /// Where the hand points, in world coordinates.
    engine::Vec2 getCursorWorldPosition() const;
    /// True when `node` and every ancestor below the first scene are visible.
    static bool checkIsVisible(const engine::Node* node);

    bool getIsOnItem() const { return _isOnItem; }
    bool getIsEnable() const { return _isEnable; }
    void setIsEnable(bool enable) { _isEnable = enable; }
    /// Whether the last frame held the cursor back at that edge of the visible area.
    bool getIsLeft() const { return _isLeft; }
    bool getIsRight() const { return _isRight; }
    bool getIsUp() const { return _isUp; }
    bool getIsDown() const { return _isDown; }
    /// The registered item under the cursor, or null.
    engine::MenuItem* getHoveredItem() const { return _hoveredItem.get(); }
    engine::Sprite* getHand() const { return _hand; }

protected:
    FireTVMenuController() = default;

private:
    bool isActive() const { return _isEnable && isVisible(); }
    /// `position`, in the parent's space, moved back inside the visible area.
    engine::Vec2 keepInsideVisibleArea(engine::Vec2 position);
    void checkCursorOnMenu();
    bool isHoverable(engine::Node* node, engine::Vec2 world, int delegatePriority) const;
    /// The hovered item when it may still be pressed, else null.
    engine::MenuItem* pressableItem() const;
    void showHand(bool selecting);
    FireTVController* getHub() const;

    engine::Sprite* _hand = nullptr;
    engine::Vector<engine::Node*> _menuItems;
    engine::RefPtr<engine::MenuItem> _hoveredItem;
    // Pressed by the last click; it gets its normal look back even when the cursor has left it.
    engine::RefPtr<engine::MenuItem> _pressedItem;
    CursorMoveDirection _horizontalDirection = CURSOR_MOVE_NONE;
    CursorMoveDirection _verticalDirection = CURSOR_MOVE_NONE;
    bool _isOnItem = false;
    bool _isEnable = true;
    bool _isLeft = false;
    bool _isRight = false;
    bool _isUp = false;
    bool _isDown = false;
};
