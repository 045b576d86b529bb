#pragma once

#include "MyUtils/PanelLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

class FireTVController;
class MenuWithFixedTouch;

/// The music and effects switches that rise out of a screen's sound button over a dimmed
/// screen. The screen adds it as "SoundPanelLayer" at z 11; a touch beside the strip, or the
/// remote's centre key with the hand beside it, closes it, and the back key closes it through
/// getIsEnabledRemove() and closedPanel(). Main thread only.
class SoundMenuPanel : public PanelLayer {
public:
    static constexpr const char* kName = "SoundPanelLayer";
    static constexpr int kZOrder = 11;
    static constexpr int kMusicTag = 3;
    static constexpr int kEffectsTag = 4;
    static constexpr int kMenuTouchPriority = -1005;
    static constexpr int kTouchPriority = -1004;
    static constexpr float kSlideSeconds = 0.4f;

    /// `position`: the sound button's centre in the caller's layer space; `scale`: its scale.
    /// `controller` (may be null) is the screen's input hub on TV devices. The flag tells
    /// whether the game screen opened it; the panel looks the same either way.
    static SoundMenuPanel* create(engine::Vec2 position, float scale, FireTVController* controller, bool isGame);
    ~SoundMenuPanel() override;

    /// Lowers the strip and then removes the panel.
    void closedPanel();
    /// False while the strip is rising or falling.
    bool getIsEnabledRemove() const { return !_isOpening && !_isClosing; }
    void menuCallback(engine::Ref* sender);
    void moveInEnd();
    void moveOutEnd();

    void executeKeyPadEvent(MyGameControllerKeyEvent event) override;
    int getDelegateTouchPriority() override { return kTouchPriority; }

    engine::Sprite* getSoundIcon() const { return _soundIcon; }
    engine::Sprite* getStrip() const { return _strip; }
    MenuWithFixedTouch* getMenu() const { return _menu; }
    engine::MenuItemToggle* getMusicToggle() const { return _musicToggle; }
    engine::MenuItemToggle* getEffectsToggle() const { return _effectsToggle; }

protected:
    SoundMenuPanel() = default;

private:
    bool initWithButton(engine::Vec2 position, float scale, FireTVController* controller);
    /// The sound button's picture: on while music or effects is on.
    static const char* soundIconPicture();
    void addStrip(engine::Vec2 position);
    void addToggles();
    void addTouchListener();
    /// Replaces the icon by the picture that fits the switches now.
    void showSoundIcon();
    /// Whether `world` lies beside the strip.
    bool isOutsideStrip(engine::Vec2 world) const;

    MenuWithFixedTouch* _menu = nullptr;
    engine::MenuItemToggle* _musicToggle = nullptr;
    engine::MenuItemToggle* _effectsToggle = nullptr;
    engine::Sprite* _soundIcon = nullptr;
    engine::Sprite* _strip = nullptr;
    engine::Node* _stripContainer = nullptr;
    float _stencilHeight = 0;
    bool _isClosing = false;
    bool _isOpening = false;
    float _scale = 1;
};
