/*
 * Moves a hand picture across the screen and lets it hover, press and activate registered menu
 * items. Direction calls only store a heading; each frame update turns it into a step, clamps the
 * position to the visible area, then looks for the item under the hand. The hover result of that
 * frame is what a later click or release works with, so both re-check the item before touching it.
 * A click remembers its item until the release, which activates whatever pressable item is hovered
 * by then. The parent hub supplies the current delegate, whose priority decides which menus can be
 * reached.
 */
#include "MyUtils/FireTVMenuController.h"

#include "MyUtils/FireTVController.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kNormalHand = "fireTV/handNormal.png";
const char* const kSelectHand = "fireTV/handSelect.png";
// Parts of the hand picture that may leave the screen on the right and at the bottom.
constexpr float kRightMargin = 0.2f;
constexpr float kBottomMargin = 0.25f;

// At dt = 0.02 a heading gives a step of 6 units (300 * 0.02), negative for `negative`; any other
// direction, CURSOR_MOVE_NONE included, gives 0.
float stepFor(CursorMoveDirection direction, CursorMoveDirection negative, CursorMoveDirection positive, float dt) {
    if (direction == negative) {
        return -FireTVMenuController::kSpeed * dt;
    }
    return direction == positive ? FireTVMenuController::kSpeed * dt : 0.0f;
}

// Items of an ordinary menu count as priority 0.
int touchPriorityOf(const Node* item) {
    const auto* menu = dynamic_cast<const MenuWithFixedTouch*>(item->getParent());
    return menu ? menu->getMenuTouchPriority() : 0;
}

} // namespace

FireTVMenuController* FireTVMenuController::create() {
    return createAutoreleased(new FireTVMenuController, [](FireTVMenuController* cursor) { return cursor->init(); });
}

bool FireTVMenuController::init() {
    if (!Node::init()) {
        return false;
    }
    // The hand must exist before the first update, because the clamping reads its size.
    showHand(false);
    scheduleUpdate();
    return true;
}

// The heading stays until another replaces it or cursorStopX clears it. Passing CURSOR_MOVE_NONE
// is ignored and does not stop the cursor.
void FireTVMenuController::cursorMoveX(CursorMoveDirection direction) {
    if (isActive() && (direction == CURSOR_MOVE_LEFT || direction == CURSOR_MOVE_RIGHT)) {
        _horizontalDirection = direction;
    }
}

void FireTVMenuController::cursorMoveY(CursorMoveDirection direction) {
    if (isActive() && (direction == CURSOR_MOVE_UP || direction == CURSOR_MOVE_DOWN)) {
        _verticalDirection = direction;
    }
}

void FireTVMenuController::update(float dt) {
    if (!isActive()) {
        return;
    }
    // Down is the negative direction because y grows upwards. The axes add up independently, so a
    // diagonal move covers more ground than a straight one.
    const Vec2 step(stepFor(_horizontalDirection, CURSOR_MOVE_LEFT, CURSOR_MOVE_RIGHT, dt),
                    stepFor(_verticalDirection, CURSOR_MOVE_DOWN, CURSOR_MOVE_UP, dt));
    setPosition(keepInsideVisibleArea(getPosition() + step));
    checkCursorOnMenu();
}

Vec2 FireTVMenuController::keepInsideVisibleArea(Vec2 position) {
    const Node* parent = getParent();
    Vec2 world = parent ? parent->convertToWorldSpace(position) : position;
    const Director* director = Director::getInstance();
    const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    const Size hand = _hand->getContentSize();
    const float left = visible.getMinX();
    // With a visible right edge at 960 and a hand 100 wide the limit is 940: a step to 945 ends at
    // 940 and sets _isRight.
    const float right = visible.getMaxX() - kRightMargin * hand.width;
    const float bottom = visible.getMinY() + kBottomMargin * hand.height;
    const float top = visible.getMaxY();
    // The flags are taken before the position is corrected. The comparisons are strict, so resting
    // exactly on a limit does not count as being held back.
    _isLeft = world.x < left;
    _isRight = world.x > right;
    _isDown = world.y < bottom;
    _isUp = world.y > top;
    world.x = _isLeft ? left : (_isRight ? right : world.x);
    world.y = _isDown ? bottom : (_isUp ? top : world.y);
    // The edge is met in world space, also when the hub is scaled.
    return parent ? parent->convertToNodeSpace(world) : world;
}

void FireTVMenuController::checkCursorOnMenu() {
    const Vec2 world = getCursorWorldPosition();
    FireTVControllerDelegate* delegate = getHub() ? getHub()->getCurrentFireTVControllerDelegate() : nullptr;
    const int delegatePriority = delegate ? delegate->getDelegateTouchPriority() : 0;
    _hoveredItem = nullptr;
    // Where items overlap, the one registered first wins.
    for (Node* node : _menuItems) {
        if (isHoverable(node, world, delegatePriority)) {
            _hoveredItem = static_cast<MenuItem*>(node);
            break;
        }
    }
    const bool onItem = _hoveredItem || (delegate && delegate->checkIsCursorOnMenu());
    // The hand sprite is replaced only when the state flips, not every frame.
    if (onItem != _isOnItem) {
        _isOnItem = onItem;
        showHand(onItem);
    }
}

bool FireTVMenuController::isHoverable(Node* node, Vec2 world, int delegatePriority) const {
    auto* item = dynamic_cast<MenuItem*>(node);
    // A smaller number lies further in front: with a delegate at -10, an ordinary menu's item (0)
    // is out of reach, while one at -10 or -20 can be hovered.
    if (item == nullptr || touchPriorityOf(item) > delegatePriority) {
        return false; // beneath the panel on top
    }
    const auto* menu = dynamic_cast<const Menu*>(item->getParent());
    if (!checkIsVisible(item) || !item->isEnabled() || menu == nullptr || !menu->isEnabled()) {
        return false;
    }
    // Testing in the item's own space keeps the hit area right when the item or an ancestor is
    // moved or scaled.
    const Vec2 local = item->convertToNodeSpace(world);
    return Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local);
}

// The item may have been hidden or disabled since the last frame's hover test, so its state is
// read again here.
MenuItem* FireTVMenuController::pressableItem() const {
    MenuItem* item = _hoveredItem.get();
    return isActive() && item && checkIsVisible(item) && item->isEnabled() ? item : nullptr;
}

void FireTVMenuController::cursorFireClick() {
    if (MenuItem* item = pressableItem()) {
        _pressedItem = item;
        item->selected();
    }
}

// Pressing item A, moving to B and releasing gives A its normal look back and activates B;
// releasing over no item activates nothing.
void FireTVMenuController::cursorFireRelease() {
    RefPtr<MenuItem> pressed = std::move(_pressedItem);
    if (!pressed) {
        return; // the key went down on no item, or before the item was there
    }
    MenuItem* item = pressableItem();
    if (pressed.get() != item) {
        pressed->unselected();
    }
    if (item) {
        RefPtr<MenuItem> keep(item); // its callback may unregister or remove it
        item->unselected();
        item->activate();
    }
}

// Null is skipped. Nodes that are not menu items may be registered too, but isHoverable passes
// over them.
void FireTVMenuController::addMenuItem(Node* item) {
    if (item) {
        _menuItems.pushBack(item);
    }
}

void FireTVMenuController::addMenuItems(const Vector<Node*>& items) {
    for (Node* item : items) {
        addMenuItem(item);
    }
}

void FireTVMenuController::addMenuItems(Menu* menu) {
    if (menu) {
        addMenuItems(menu->getChildren());
    }
}

// Hover and press are forgotten as well, so a later release cannot activate an item that was
// removed in between.
void FireTVMenuController::removeMenuItem(Node* item) {
    if (_hoveredItem && _hoveredItem.get() == item) {
        _hoveredItem = nullptr;
    }
    if (_pressedItem && _pressedItem.get() == item) {
        _pressedItem = nullptr;
    }
    _menuItems.eraseObject(item);
}

void FireTVMenuController::removeMenuItems(const Vector<Node*>& items) {
    // A copy: `items` may be this cursor's own list, which each removal changes.
    const Vector<Node*> leaving = items; // NOLINT(performance-unnecessary-copy-initialization)
    for (Node* item : leaving) {
        removeMenuItem(item);
    }
}

// Covers the children the menu has now; an item taken out of the menu earlier must be removed by
// itself.
void FireTVMenuController::removeMenuItems(Menu* menu) {
    if (menu) {
        removeMenuItems(menu->getChildren());
    }
}

Vec2 FireTVMenuController::getCursorWorldPosition() const {
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

// The scene's own visibility is not looked at, and a null node counts as visible.
bool FireTVMenuController::checkIsVisible(const Node* node) {
    for (; node != nullptr && dynamic_cast<const Scene*>(node) == nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void FireTVMenuController::showHand(bool selecting) {
    if (_hand) {
        removeChild(_hand);
    }
    _hand = Sprite::create(selecting ? kSelectHand : kNormalHand);
    addChild(_hand);
}

// Null while the cursor has no parent or one of another type; hovering then works as with no
// delegate, at priority 0.
FireTVController* FireTVMenuController::getHub() const { return dynamic_cast<FireTVController*>(getParent()); }
