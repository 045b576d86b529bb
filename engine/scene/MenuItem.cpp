/*
 * Implements menu items that show their state and run a callback when activated. The base item
 * guards the callback with the enabled flag. The sprite item keeps a child picture for each state
 * and picks the visible one whenever a picture or the state changes; the image item only loads
 * sprites for it. The toggle steps through sub-items, with the current one as its child. The
 * setEnabled, selected and unselected overrides call the base first, so the state is current
 * before the pictures follow it.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return Node::init();
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        RefPtr<MenuItem> keep(this); // the callback may remove the item
        // Runs a copy, so a callback that sets a new callback on this item does not destroy the
        // function being executed.
        Callback callback = _callback;
        callback(this);
    }
}

Rect MenuItem::getWorldRect() const {
    // Menu tests touches against this rectangle. It comes from the content size, so a picture
    // reaching beyond that does not enlarge the touch area.
    return getNodeToWorldTransform().apply(Rect(0, 0, getContentSize().width, getContentSize().height));
}

// --- MenuItemSprite --------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAutoreleased(new MenuItemSprite, [&](MenuItemSprite* item) {
        return item->initWithImages(normal, selected, disabled, std::move(callback));
    });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The normal picture is required: it gives the item its size and stands in for the states
    // without one. When it is null, creation fails.
    if (normal == nullptr || !MenuItem::init()) {
        return false;
    }
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    // Without this return, setting the same picture again would remove it with cleanup and then
    // add it back.
    if (slot == image) {
        return;
    }
    if (slot) {
        removeChild(slot.get(), true);
    }
    slot = image;
    if (image) {
        // Lines the picture's corner up with the item's, so that the normal picture covers exactly
        // the content size taken from it.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
    // The new picture has to be shown or hidden to suit the current state.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // Only the normal picture sets the size, so the touch area does not change when the item is
    // pressed or disabled.
    if (_normal) {
        setContentSize(_normal->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

void MenuItemSprite::updateImagesVisibility() {
    // Without a picture for the state, the normal one stands in.
    Node* shown = _normal.get();
    // Disabled wins over selected: an item disabled while pressed shows its disabled picture, or
    // the normal one if it has none, but not the selected one.
    if (!isEnabled() && _disabled) {
        shown = _disabled.get();
    } else if (isEnabled() && isSelected() && _selectedImage) {
        shown = _selectedImage.get();
    }
    for (Node* image : {_normal.get(), _selectedImage.get(), _disabled.get()}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

// --- MenuItemImage ---------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleased(new MenuItemImage, [&](MenuItemImage* item) {
        Sprite* normal = Sprite::create(normalFile);
        // An empty file name means no picture for that state, so the normal one is used.
        Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
        Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
        return item->initWithImages(normal, selected, disabled, std::move(callback));
    });
}

// --- MenuItemToggle --------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(std::initializer_list<MenuItem*> items, Callback callback) {
    return createAutoreleased(new MenuItemToggle, [&](MenuItemToggle* toggle) {
        if (!toggle->MenuItem::init()) {
            return false;
        }
        toggle->setCallback(std::move(callback));
        for (MenuItem* item : items) {
            if (item) {
                toggle->addSubItem(item);
            }
        }
        // Makes the first sub-item the child. With no sub-items this does nothing, and the return
        // below rejects the toggle.
        toggle->setSelectedIndex(0);
        return !toggle->_subItems.empty();
    });
}

void MenuItemToggle::addSubItem(MenuItem* item) { _subItems.pushBack(item); }

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= _subItems.size()) {
        return;
    }
    // On the first call, from create, the current sub-item has not been added yet, hence the
    // parent check. It is removed without cleanup because it stays in _subItems and may be shown
    // again.
    if (MenuItem* current = getSelectedItem(); current && current->getParent() == this) {
        removeChild(current, false);
    }
    _selectedIndex = index;
    MenuItem* item = getSelectedItem();
    addChild(item);
    item->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    item->setPosition(Vec2::ZERO);
    setContentSize(item->getContentSize());
}

void MenuItemToggle::activate() {
    if (isEnabled()) {
        // Steps on before the callback runs, so the callback sees the new choice. The remainder
        // wraps round: with 3 sub-items, index 2 goes to 0.
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned>(_subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Passed on because the highlight is shown by the sub-item, not by the toggle itself.
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls this before activate, so it reaches the sub-item that was highlighted and not the
    // one activate switches to.
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Includes the sub-items not on show, so that switching to one later does not bring back an
    // old state.
    for (MenuItem* item : _subItems) {
        item->setEnabled(enabled);
    }
}

} // namespace engine
