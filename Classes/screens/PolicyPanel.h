#pragma once

#include "MyUtils/PanelLayer.h"
#include "engine/scene/Sprite.h"

class LabelTouchable;
class MenuWithFixedTouch;

/// The privacy notice the main menu shows on phones and tablets until the player agrees: the
/// policy text with a link to the policy page, and "Ok", which stores the consent and removes
/// the panel. It is modal: nothing beneath it hears a touch. The menu adds it as
/// "PolicyLayer" at z 11. Main thread only.
class PolicyPanel : public PanelLayer {
public:
    static constexpr const char* kName = "PolicyLayer";
    static constexpr int kZOrder = 11;
    static constexpr int kOkTag = 1;
    static constexpr int kMenuTouchPriority = -1005;
    static constexpr int kTouchPriority = -1000;

    static PolicyPanel* create();
    /// Starts decoding the panel's picture and font pictures in the background.
    static void preloadPictures();
    ~PolicyPanel() override;

    static engine::Vec2 getPanelPos();
    void menuCallback(engine::Ref* sender);
    /// Opens the privacy-policy page; the panel stays.
    void urlTouchCallback(engine::Ref* sender);

    engine::Sprite* getPanel() const { return _panel; }
    LabelTouchable* getLinkText() const { return _linkText; }
    MenuWithFixedTouch* getMenu() const { return _menu; }

protected:
    PolicyPanel() = default;
    bool init() override;

private:
    void addPolicyText();
    void addOkButton();
    void addSeparator();
    /// One of the two layers of the policy text, placed from the top of the panel.
    LabelTouchable* addTextLayer(const char* font, bool touchable);

    engine::Sprite* _panel = nullptr;
    LabelTouchable* _linkText = nullptr;
    MenuWithFixedTouch* _menu = nullptr;
};
