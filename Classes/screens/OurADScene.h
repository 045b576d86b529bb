#pragma once

#include <string>

#include "MyUtils/PanelLayer.h"
#include "engine/app/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class MenuWithFixedTouch;

/// The house full-screen ad for one of two other games of the maker, shown in turn: a modal
/// picture with "no", which closes it, and "yes" and play, which open the game's store page.
/// It is a whole scene after the logo, or the overlay "ourADLayer" (z 100) that the main menu
/// or the game screen adds on a return from the background. Main thread only.
class OurADScene : public PanelLayer {
public:
    static constexpr const char* kName = "ourADLayer";
    static constexpr int kZOrder = 100;
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 2;
    static constexpr int kPlayTag = 3;
    static constexpr int kTouchPriority = -1010;
    static constexpr int kMenuTouchPriority = -1020;
    /// The content is built this long after creation unless its pictures were decoded ahead,
    /// and the menu follows a closed scene this long after.
    static constexpr float kDelay = 0.1f;

    /// The pictures of one ad type in one language.
    struct Pictures {
        std::string popup;
        std::string no;
        std::string noPressed;
        std::string yes;
        std::string yesPressed;
        std::string play;
        std::string playPressed;
    };

    /// The overlay form.
    static OurADScene* create();
    /// An empty scene holding a new ad layer at z-order 0 and tag 0: the form after the logo.
    static engine::Scene* sceneCreate();
    /// Whether an ad may be shown now: after the logo, with ads on and not suppressed, a
    /// minute or more after the last background, and once a start has been counted.
    static bool canShowOurAD();
    /// True while an ad layer exists.
    static bool isShowing() { return run()._isShowing; }
    /// The ad layer that exists, or null.
    static OurADScene* getInstance() { return run()._ourADLayer; }
    /// The pictures of ad type 2 or 3 for a two-letter language code.
    static Pictures picturesFor(int adType, const std::string& language);
    /// Starts decoding the next ad's pictures in the background, so that its first frame is
    /// drawn whole (the logo does this while it shows).
    static void preloadPictures();
    ~OurADScene() override;

    /// True once the player left for the store page through this ad.
    bool getEnterBackgroundByOurAD() const { return _enterBackgroundByOurAD; }
    void setEnterBackgroundByOurAD(bool byOurAD) { _enterBackgroundByOurAD = byOurAD; }
    /// An overlay announces "EventCloseOurAD" and goes; the scene form stops taking input and
    /// stays on show until the main menu replaces it.
    void closeOurFullAD();
    void delayLoadMainScene(float dt);
    void menuCallback(engine::Ref* sender);

    /// 2 or 3 once the content is built, 0 before.
    int getADType() const { return _adType; }
    engine::Sprite* getPopup() const { return _popup; }
    MenuWithFixedTouch* getMenu() const { return _menu; }

protected:
    OurADScene() = default;
    bool init() override;

private:
    /// The type the content will show: the one not shown last.
    static int nextAdType();
    static bool picturesDecoded(const Pictures& pictures);
    void buildContent(float dt);
    void addBackdrop();
    void addPopup(const Pictures& pictures);
    void addButtons(const Pictures& pictures);
    void openStorePage();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _isShowing = false;
        OurADScene* _ourADLayer = nullptr;
    };
    static RunState& run();

    int _adType = 0;
    bool _enterBackgroundByOurAD = false;
    engine::Sprite* _popup = nullptr;
    MenuWithFixedTouch* _menu = nullptr;
};
