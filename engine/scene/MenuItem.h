#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {

/// Something a menu can activate. The callback receives the item. Opacity cascades.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;
    void setCallback(Callback callback) { _callback = std::move(callback); }
    /// A disabled item takes no touch.
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    /// The finger is on the item.
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    /// The finger lifted on the item: runs the callback.
    virtual void activate();
    /// The item's area in world space.
    Rect getWorldRect() const;

protected:
    MenuItem() = default;

private:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

/// An item that shows one of three nodes: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal.get(); }
    Node* getSelectedImage() const { return _selectedImage.get(); }
    Node* getDisabledImage() const { return _disabled.get(); }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    // Held, so that the item's pictures outlive a removal of its children.
    RefPtr<Node> _normal;
    RefPtr<Node> _selectedImage;
    RefPtr<Node> _disabled;
};

/// A sprite item made from picture files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);

protected:
    MenuItemImage() = default;
};

/// An item that switches between sub-items each time it is activated.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(std::initializer_list<MenuItem*> items, Callback callback);

    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    void addSubItem(MenuItem* item);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    Vector<MenuItem*> _subItems;
    unsigned _selectedIndex = 0;
};

} // namespace engine
