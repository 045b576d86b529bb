#pragma once

#include "MyUtils/FireTVControllerDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "screens/ClosablePanel.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Sprite;
} // namespace engine

class FireTVController;
class MenuWithFixedTouch;
class SlideInOutManager;

/// The panel shown when a game cannot start: no elixier and no free play. It offers a refill
/// for 100 rubine (or the shop's rubine page when they are short) and, once per calendar day,
/// one elixier for sharing. A full-screen layer that takes every touch below it; the close
/// button and the screen's back key dismiss it. Main thread only.
class ElixierEmptyTip : public engine::Layer, public FireTVControllerDelegate, public ClosablePanel {
public:
    enum Tag { kRefillTag = 1, kShareTag = 2, kCloseTag = 3 };
    static constexpr const char* kName = "ElixierTipLayer";
    static constexpr int kRefillCost = 100;
    static constexpr int kTouchPriority = -1000;
    static constexpr int kMenuTouchPriority = -1001;

    /// `controller` (not owned, may be null) gets the tip's menus for its cursor.
    static ElixierEmptyTip* create(FireTVController* controller);
    ~ElixierEmptyTip() override;

    engine::Sprite* getSlidePanel() const { return _slidePanel; }
    /// Where the panel comes to rest.
    engine::Vec2 getPanelPos() const;
    /// The manager that slid the panel in; closing slides it out with it.
    void setSlideManager(SlideInOutManager* manager) { _slideManager = manager; }
    /// Shows or hides the dark background over the screen.
    void setWhiteBGVisible(bool visible);
    void menuCallback(engine::Ref* sender);
    /// Slides the panel out (or, without a slide manager, leaves at once) and announces
    /// "EventCloseElixierTip".
    void closedBtnClicked() override;
    /// Leaves the screen.
    void closedTip();
    int getDelegateTouchPriority() override { return kTouchPriority; }

    engine::MenuItemSprite* getRefillItem() const { return _refillItem; }
    /// Null while sharing is switched off.
    engine::MenuItemSprite* getShareItem() const { return _shareItem; }

protected:
    ElixierEmptyTip() = default;

private:
    bool initWithController(FireTVController* controller);
    void addBackground();
    void addPanel();
    engine::MenuItemSprite* createOptionItem(const char* picture, const char* pressedPicture, const char* textKey,
                                             bool withPrice, int tag);
    void addMenus();
    void listenToEvents();
    void refill();
    void shareForElixier();

    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    engine::MenuItemSprite* _refillItem = nullptr;
    engine::MenuItemSprite* _shareItem = nullptr;
    MenuWithFixedTouch* _optionMenu = nullptr;
    MenuWithFixedTouch* _closeMenu = nullptr;
    engine::Label* _title = nullptr;
    engine::Sprite* _slidePanel = nullptr;
    SlideInOutManager* _slideManager = nullptr;
    // Held, so that the tip can still leave the hub when the screen is torn down.
    engine::RefPtr<FireTVController> _controller;
    bool _closing = false;
};
