#pragma once

#include <functional>
#include <string>

#include "MyUtils/FireTVControllerDelegate.h"
#include "engine/app/EngineContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/LeaderboardScoreLoader.h"

namespace engine {
class ClippingNode;
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

class FireTVController;
class GameCommonLayer;
class KeptRound;
class SlideInOutManager;
class TopPanelDisplay;

/// The game screen's main layer: the screen around the field, the 3-2-1 countdown, the time
/// bar the field fills, the score, and the flags the field polls every frame. On TV devices
/// the player aims with the remote's cursor and fires with its centre key.
class GameScene : public engine::Layer, public LeaderboardScoreLoader, public FireTVControllerDelegate {
public:
    /// Tags of this screen's buttons, on the screen, the pause panel and the result panel.
    static constexpr int kPauseTag = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kShareTag = 4;
    static constexpr int kReplayTag = 5;
    static constexpr int kLeaderboardTag = 7;
    static constexpr int kHomeTag = 8;
    static constexpr int kContinueTag = 11;

    /// An empty scene holding a new game layer at z-order 0 and tag 0.
    static engine::Scene* createScene();
    static GameScene* create();
    /// Starts decoding what a round shows in its first frames, for one still to come.
    static void preloadPictures();
    /// A scene holding a game layer that goes on with a kept round, paused.
    static engine::Scene* createRestoredScene(const KeptRound& round);
    /// The game layer created last.
    static GameScene* sharedGameScene();
    /// The screen a kept round's field is laid out for: orientation and visible size.
    static std::string keptRoundShape();
    ~GameScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual bool getGameStart() const { return _gameStart; }
    virtual void setGameStart(bool start) { _gameStart = start; }
    virtual bool getGameOver() const { return _gameOver; }
    virtual void setGameOver(bool over) { _gameOver = over; }
    virtual bool getIsPause() const { return _isPause; }
    virtual void setIsPause(bool pause) { _isPause = pause; }
    /// Directions start and stop aiming at the cursor; the centre key's release fires at it.
    void executeKeyPadEvent(MyGameControllerKeyEvent event) override;
    /// True while the cursor is on the next-bubble preview, which the centre key swaps in.
    bool checkIsCursorOnMenu() override;

    void addScore(int points);
    int getScore() const { return _score; }
    /// A group burst: the points count, at the bursting bubble's position.
    void showScoreGet(int points, engine::Vec2 position, bool rubine);
    /// The filled part of the time bar, elapsed time over the row interval.
    void setTimeBarPercent(float fraction);
    void menuCallBack(engine::Ref* sender);

    /// Opens the pause panel, unless paused already or over; the field and the pop-ups freeze.
    void showPauseLayer();
    /// Sends the pause panel away; when it has left, a new countdown starts.
    void slideOutPauseLayer();
    void removePauseLayer();

    /// The shop opened over the game: play stops.
    void pauseGame();
    void closedShop();
    /// Back from the shop or a house ad: the countdown again, unless a panel is in charge.
    void resumeGame();
    /// The sound switches changed: the open panel's sound button shows them.
    void updateSoundButton();

    /// Always true: the game screen lets a house ad cover it.
    bool enableShowFullAD() const { return true; }
    /// Puts a house ad over the game as "ourADLayer"; play stops until it closes.
    void showOurFullAD();
    void removeOurFullAD(float dt);
    /// The house ad announced its end; it is taken down a moment later.
    void delayClosedOurFullAD();

    /// A release of the back key: acted on 0.1 s later.
    void delayKeyBackClicked();
    /// Closes the topmost thing open, or pauses.
    void keyBackClicked(float dt);

    void delayLoadADInterstitial(float dt);
    void delayShowADInterstitial(float dt);

    /// The field reached the bottom: best score, leaderboard, result panel, interstitial.
    void showGameOver();
    /// The field is a line from the bottom: the result panel's and the share card's pictures
    /// decode in the background, so that game over does not wait for them. Once a round.
    void prepareForGameOver();
    /// Enables or disables the result buttons and the wallet panel; only once over.
    void setGameOverMenuEnable(bool enable);
    void delayActiveGameOverMenus(float dt);
    /// After sign-in: the leaderboard's top score is fetched 0.1 s later.
    void delayLoadLeaderboardScore() override;
    void loadLeaderboardScore(float dt);

    /// The round is at rest (a landing with its bursts and drops, a new row, a pause, the
    /// background): it is kept, unless a bubble flies or the round is over.
    void keepRoundAtRest();
    /// True for a layer that went on with a kept round.
    bool isRestoredRound() const { return _restored; }

    /// Turns the launcher towards the cursor while aiming with the remote.
    void updateWay(float dt);
    void holdAimDirection(unsigned axis, bool held);

    void initCountDown();
    void countDownOver3();
    void countDownOver2();
    void countDownOver1();

    engine::ClippingNode* getTimeBarClipper() const { return _timeBarClipper; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    engine::Menu* getBottomMenu() const { return _bottomMenu; }
    GameCommonLayer* getScoreLayer() const { return _scoreLayer; }
    engine::MenuItemSprite* getSoundItem() const { return _soundItem; }
    SlideInOutManager* getSlideManager() const { return _slideManager; }
    engine::Sprite* getPausePanel() const { return _pausePanel; }
    TopPanelDisplay* getTopPanel() const { return _topPanel; }
    engine::Menu* getReplayMenu() const { return _replayMenu; }
    engine::Menu* getGameOverMenu() const { return _gameOverMenu; }
    engine::Menu* getContinueMenu() const { return _continueMenu; }
    engine::Menu* getPauseMenu() const { return _pauseMenu; }
    /// Game overs since the last interstitial was scheduled, counted for the whole run.
    static int getGameOverTimes() { return run()._gameOverTimes; }
    /// The remote and controller input hub; null off TV devices.
    FireTVController* getController() const { return _controller; }

protected:
    GameScene() = default;

private:
    struct CountDownStep;
    void addBackground();
    void addTopBar();
    void addBottomMenu();
    void addController();
    /// Hands the keyboard's and, on TV devices, the game controllers' input to the hub.
    void addInputListeners();
    /// A point laid out for the portrait screen from `portraitBase`, moved into this layer's
    /// space; in landscape the offset is shrunk into the column that starts at `columnBase`.
    engine::Vec2 placeFrom(engine::Vec2 portraitBase, engine::Vec2 offset, engine::Vec2 columnBase);
    void showCountDownDigit(const CountDownStep& step);
    void addEventListeners();
    /// The pause panel's pictures and its buttons', decoded in the background while the round
    /// plays (the result panel's wait until the round nears its end).
    void preloadPanelPictures();
    /// Stops or restarts the field and the score pop-ups.
    void freezeField(bool frozen);
    void replay();
    void share();
    void openSoundPanel(engine::Node* soundButton);
    void openElixierEmptyTip();
    /// The one way off this screen.
    void leaveToMainMenu();
    void scheduleInterstitial();
    void restoreRound(const KeptRound& round);
    /// The first rest is kept before the round's elixier is taken, so that a round ended at
    /// any moment after the charge comes back; the wallet marks the round paid as it takes it.
    void keepAndCharge();
    /// Keeps the round when it is at rest; false when nothing was kept. `done` hears when it
    /// is on disk.
    bool keepRound(std::function<void(bool kept)> done);
    /// The round ended: it is never offered again.
    void giveUpKeptRound();
    void reportAverageBurst();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        GameScene* _gameScene = nullptr;
        int _gameOverTimes = 0;
    };
    static RunState& run();

    bool _gameStart = false;
    bool _gameOver = false;
    bool _gameOverPicturesAsked = false;
    bool _isPause = false;
    engine::Label* _scoreLabel = nullptr;
    bool _isShowingOurAD = false;
    GameCommonLayer* _scoreLayer = nullptr;
    int _score = 0;
    engine::ClippingNode* _timeBarClipper = nullptr;
    engine::MenuItemSprite* _soundItem = nullptr;
    SlideInOutManager* _slideManager = nullptr;
    engine::Sprite* _pausePanel = nullptr;
    TopPanelDisplay* _topPanel = nullptr;
    engine::Menu* _replayMenu = nullptr;
    engine::Menu* _gameOverMenu = nullptr;
    engine::Menu* _bottomMenu = nullptr;
    engine::Menu* _continueMenu = nullptr;
    engine::Menu* _pauseMenu = nullptr;
    FireTVController* _controller = nullptr;
    bool _isCursorAiming = false;
    // The remote's directions held, by axis: the hand moves while any is.
    static constexpr unsigned kAimAcross = 1;
    static constexpr unsigned kAimAlong = 2;
    unsigned _heldAimAxes = 0;
    bool _restored = false;
    int _roundNumber = 0;
    int _keptRests = 0;
};
