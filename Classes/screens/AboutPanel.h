#pragma once

#include "MyUtils/PanelLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class FireTVController;
class MenuWithFixedTouch;
class SlideInOutManager;

/// The credits: a modal panel with the title, the rights notice and the developers over a
/// dimmed screen, and a close button. The main menu adds it as "AboutPanelLayer" at z 10,
/// slides getSlidePanel() in through its slide manager and hands the manager over with
/// setSlideManager(); closing slides the panel out and then removes the layer. Main thread only.
class AboutPanel : public PanelLayer {
public:
    static constexpr const char* kName = "AboutPanelLayer";
    static constexpr int kZOrder = 10;
    static constexpr int kCloseTag = 1;
    static constexpr int kMenuTouchPriority = -1001;
    static constexpr int kTouchPriority = -1000;

    /// `controller` (may be null) is the screen's input hub on TV devices.
    static AboutPanel* create(FireTVController* controller);
    ~AboutPanel() override;

    engine::Sprite* getSlidePanel() const { return _slidePanel; }
    /// Where the panel comes to rest.
    static engine::Vec2 getPanelPos();
    void setSlideManager(SlideInOutManager* manager) { _slideManager = manager; }

    void menuCallback(engine::Ref* sender);
    /// Slides the panel out and then removes the layer; at once without a slide manager.
    void closedBtnClicked();
    void closedTip();

    int getDelegateTouchPriority() override { return kTouchPriority; }

    engine::Label* getTitle() const { return _title; }
    MenuWithFixedTouch* getMenu() const { return _menu; }

protected:
    AboutPanel() = default;

private:
    bool initWithController(FireTVController* controller);
    void addSlidePanel();
    void addCloseButton();
    void initAboutContent();

    MenuWithFixedTouch* _menu = nullptr;
    engine::Sprite* _slidePanel = nullptr;
    engine::Label* _title = nullptr;
    // The opener's; it outlives the panel on its screen.
    SlideInOutManager* _slideManager = nullptr;
};
