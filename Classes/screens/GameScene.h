#pragma once

#include "MyUtils/FireTVControllerDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/LeaderboardScoreLoader.h"

namespace engine {
class ClippingNode;
class Label;
class Menu;
class Sprite;
} // namespace engine

class FireTVController;
class GameCommonLayer;

/// The game screen's main layer: the screen around the field, the 3-2-1 countdown, the time
/// bar the field fills, the score, and the flags the field polls every frame. On TV devices
/// the player aims with the remote's cursor and fires with its centre key.
class GameScene : public engine::Layer, public LeaderboardScoreLoader, public FireTVControllerDelegate {
public:
    /// Tags of this screen's buttons.
    static constexpr int kPauseTag = 2;

    /// An empty scene holding a new game layer at z-order 0 and tag 0.
    static engine::Scene* createScene();
    static GameScene* create();
    /// The game layer created last.
    static GameScene* sharedGameScene();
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
    /// The field reached the bottom.
    void showGameOver();
    void menuCallBack(engine::Ref* sender);
    /// After sign-in: the leaderboard's top score is fetched 0.1 s later.
    void delayLoadLeaderboardScore() override;
    void loadLeaderboardScore(float dt);

    /// Turns the launcher towards the cursor while aiming with the remote.
    void updateWay(float dt);

    void initCountDown();
    void countDownOver3();
    void countDownOver2();
    void countDownOver1();

    engine::ClippingNode* getTimeBarClipper() const { return _timeBarClipper; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    engine::Menu* getBottomMenu() const { return _bottomMenu; }
    GameCommonLayer* getScoreLayer() const { return _scoreLayer; }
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

    static GameScene* _gameScene;

    bool _gameStart = false;
    bool _gameOver = false;
    bool _isPause = false;
    engine::Label* _scoreLabel = nullptr;
    GameCommonLayer* _scoreLayer = nullptr;
    int _score = 0;
    engine::ClippingNode* _timeBarClipper = nullptr;
    engine::Menu* _bottomMenu = nullptr;
    FireTVController* _controller = nullptr;
    bool _isCursorAiming = false;
};
