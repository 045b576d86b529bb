#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/LeaderboardScoreLoader.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

class FireTVController;
class SlideInOutManager;
class TopPanelDisplay;

/// The title screen every other screen returns to: the start button, the row of small
/// buttons (leaderboard, share, sound), the credits button and the wallet bar. It installs
/// the run's wallet, answers the back key and, on TV devices, the remote through its
/// input hub, asks for privacy consent on phones, and shows the banner only while no panel
/// covers it. Main thread only.
class MainMenuScene : public engine::Layer, public LeaderboardScoreLoader {
public:
    /// Tags of the buttons, which the one click handler dispatches on.
    static constexpr int kShareTag = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kStartTag = 4;
    static constexpr int kLeaderboardTag = 6;
    static constexpr int kCreditsTag = 8;

    /// An empty scene holding a new menu layer at z-order 0 and tag 0.
    static engine::Scene* createScene();
    static MainMenuScene* create();
    /// Starts decoding, in the background, the big pictures the menu shows from its first
    /// frame, and the privacy notice's when it will ask, so that building it decodes little.
    static void preloadPictures();
    ~MainMenuScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    /// Builds the start button and the button row and fits them under the logo.
    void initMainMenu();
    void menuCallBack(engine::Ref* sender);

    /// A release of the back key: acted on 0.1 s later.
    void delayKeyBackClicked();
    /// Closes the topmost panel that answers the back key, or ends the game.
    void keyBackClicked(float dt);
    /// On phones and tablets, the privacy notice until the player has agreed.
    void displayPolicy(float dt);
    static bool asksForConsent();
    /// Renders the share picture ahead of a share.
    void saveSharedImage(float dt);
    /// After sign-in: the leaderboard's top score is fetched 0.1 s later.
    void delayLoadLeaderboardScore() override;
    void loadLeaderboardScore(float dt);
    /// Gives the sound button the pictures of the sound switches as they are now.
    void updateSoundButton();

    void shopOpened();
    void shopClosed();
    /// Puts a house ad over the menu as "ourADLayer"; the banner goes while it is up.
    void showOurFullAD();
    /// The menu always lets a house ad cover it.
    static bool enableShowFullAD() { return true; }
    /// The house ad announced its end; the banner comes back a moment later.
    void delayClosedOurFullAD();
    void removeOurFullAD(float dt);

    engine::Menu* getStartMenu() const { return _startMenu; }
    engine::Menu* getButtonRow() const { return _buttonMenu; }
    engine::Menu* getCreditsMenu() const { return _creditsMenu; }
    engine::MenuItemSprite* getSoundButton() const { return _soundItem; }
    engine::Sprite* getTitleLogo() const { return _titleSprite; }
    SlideInOutManager* getSlideManager() const { return _slideManager; }
    TopPanelDisplay* getTopPanel() const { return _topPanel; }
    /// The remote and controller input hub; null off TV devices.
    FireTVController* getController() const { return _controller; }

protected:
    MainMenuScene() = default;

private:
    void installWallet();
    void addBackground();
    void addTitleLogo();
    void addLauncherPicture();
    void addController();
    void addTopPanel();
    void addCreditsButton();
    void addInputListeners();
    void addEventListeners();
    engine::MenuItemSprite* createButton(const std::string& normal, const std::string& pressed, int tag, float scale);
    /// Lays the row out in the landscape column and adds it.
    void finishButtonRow();

    void startGame();
    void openCredits();
    void openSoundPanel();
    void share();
    /// Brings `slidePanel`, a part of `panel`, up from below the screen to `target`.
    void slideInPanel(engine::Node* panel, engine::Node* slidePanel, engine::Vec2 target);

    engine::Menu* _startMenu = nullptr;
    engine::Menu* _buttonMenu = nullptr;
    engine::Menu* _creditsMenu = nullptr;
    engine::MenuItemSprite* _startItem = nullptr;
    engine::MenuItemSprite* _soundItem = nullptr;
    SlideInOutManager* _slideManager = nullptr;
    FireTVController* _controller = nullptr;
    TopPanelDisplay* _topPanel = nullptr;
    engine::Sprite* _titleSprite = nullptr;
};
