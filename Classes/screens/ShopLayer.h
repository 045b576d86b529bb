#pragma once

#include <map>
#include <string>
#include <vector>

#include "MyUtils/FireTVControllerDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "screens/ClosablePanel.h"
#include "screens/NotificationShop.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class MenuItem;
class MenuItemSprite;
class Node;
class Sprite;
class Touch;
} // namespace engine

class FireTVController;
class MenuWithFixedTouch;
class TopPanelDisplay;

/// The modal shop over the main menu or the game screen. The rubine tab sells six rubine
/// packs and the removal of advertisements through the store, at the store's prices; the
/// elixier tab spends rubine on periods of unlimited play and on an elixier refill. Touches
/// outside its menus go nowhere below it. Announces "EventOpenedShop" when built and
/// "EventClosedShop" when closed. On a TV the cursor moves over its menus and tab headers.
/// Main thread only.
class ShopLayer : public engine::Layer, public FireTVControllerDelegate, public ClosablePanel {
public:
    enum Tag {
        kCloseTag = 1,
        kFirstPackTag = 2, // packs of products "1" to "6" have tags 2 to 7
        kRemoveADTag = 8,
        kOneWeekTag = 9,
        kOneDayTag = 10,
        kOneHourTag = 11,
        kRefillTag = 12,
        kRestoreTag = 13,
    };
    static constexpr const char* kName = "ShopLayer";
    static constexpr int kScreenZOrder = 50;
    static constexpr int kTouchPriority = -1004;
    static constexpr int kMenuTouchPriority = -1005;
    static constexpr int kRefillCost = 100;

    /// `controller` (not owned, may be null) gets the shop's menus for its cursor. The caller
    /// adds the shop as "ShopLayer" at z-order 50 and picks the tab; a new shop shows the
    /// elixier tab.
    static ShopLayer* create(FireTVController* controller);
    /// Opens a new shop on `screen` as its child "ShopLayer" at z-order 50, showing the rubine
    /// or the elixier tab, laid out for landscape on a landscape screen.
    static ShopLayer* openOn(engine::Node* screen, FireTVController* controller, bool rubinePage);
    ~ShopLayer() override;

    void setRubineLayerVisiable(bool show);
    void setElixierLayerVisiable(bool show);
    /// Announces "EventClosedShop" and leaves the screen.
    void closedBtnClicked() override;
    /// The store's price of `product` once every price is known, else the localised fallback.
    static std::string getPrice(const std::string& product);
    void updatePrice();
    /// Enables the elixier offers the wallet can pay for.
    void checkElixierEnable();
    void setBuyADBtnEnable(bool enable);
    void menuCallback(engine::Ref* sender);
    /// Lays the shop out for a landscape screen.
    void resetHorizontalPosition();
    int getDelegateTouchPriority() override { return kTouchPriority; }
    /// The centre key presses and releases the hidden tab's header under the cursor.
    void executeKeyPadEvent(MyGameControllerKeyEvent event) override;
    /// True while the cursor is on the hidden tab's header.
    bool checkIsCursorOnMenu() override;

    engine::Node* getRubineLayer() const { return _rubineLayer; }
    engine::Node* getElixierLayer() const { return _elixierLayer; }
    engine::Node* getRubineHeader() const { return _rubineHeader; }
    engine::Node* getElixierHeader() const { return _elixierHeader; }
    engine::Rect getRubineRect() const { return _rubineRect; }
    engine::Rect getElixierRect() const { return _elixierRect; }
    /// The item of a tag; null for tags the shop does not have.
    engine::MenuItem* getItem(int tag) const;
    /// The labels that show the price of `product` ("1" to "7").
    const std::vector<engine::Label*>& getPriceLabels(const std::string& product) { return _priceLabels[product]; }

protected:
    ShopLayer() = default;

private:
    bool initWithController(FireTVController* controller);
    void initRubine();
    void initElixier();
    void initBtnLabel();
    engine::Node* addHeader(engine::Vec2 position);
    /// Places the four offers in two rows and two columns within `availableWidth`.
    void layOutOffers(float availableWidth);
    void addDarkSides();
    void addCloseButton();
    void listenToTouches();
    void listenToEvents();
    /// Adds a tab layer with its picture; returns the node that holds its contents.
    engine::Node* addTab(const char* name, const char* picture);
    engine::Node* addHeading(engine::Node* content, const char* key);
    engine::MenuItemSprite* getRubineItem(const std::string& amount, const char* picture, const std::string& product,
                                          int tag, bool withDisabledImage);
    engine::MenuItemSprite* getElixierItem(const char* titleKey, const char* priceKey, const char* costPicture,
                                           int tag);
    MenuWithFixedTouch* addMenu(engine::Node* parent, const std::vector<engine::MenuItem*>& items, int z = 0);
    void buyFreePlay(int cost, NoElixierType length);
    void buyRefill();
    void showTabUnder(engine::Vec2 point, float activeScale, float otherScale);
    void pressHeaderUnder(engine::Vec2 point, float pressedScale);

    void registerWithController();
    engine::Vec2 cursorPoint() const;

    // Held, so that the shop can still leave the hub when the screen is torn down.
    engine::RefPtr<FireTVController> _controller;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    engine::Node* _rubineLayer = nullptr;
    engine::Node* _elixierLayer = nullptr;
    engine::Node* _rubineHeader = nullptr;
    engine::Node* _elixierHeader = nullptr;
    engine::Rect _rubineRect;
    engine::Rect _elixierRect;
    MenuWithFixedTouch* _closeMenu = nullptr;
    MenuWithFixedTouch* _packMenu = nullptr;
    MenuWithFixedTouch* _adMenu = nullptr;
    MenuWithFixedTouch* _offerMenu = nullptr;
    std::map<int, engine::MenuItem*> _items;
    std::map<std::string, std::vector<engine::Label*>> _priceLabels;
    TopPanelDisplay* _topPanel = nullptr;
};
