#include "screens/GameScene.h"

#include <functional>

#include "BubbleManager.h"
#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/VisibleRect.h"
#include "SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/GameCenterHelper.h"
#include "platform/Helper.h"
#include "screens/GameCommonLayer.h"
#include "screens/NotificationShop.h"

using namespace engine;

GameScene* GameScene::_gameScene = nullptr;

namespace {

constexpr int kTopBarZ = 10;
constexpr int kBottomMenuZ = 2;
constexpr int kCountDownZ = 20;
constexpr int kControllerZ = 1000;
const char* const kCountDownName = "coundDown";
const char* const kTimeBarPicture = "countDown/changtiao_red.png";

TextureCache* textures() { return Director::getInstance()->getTextureCache(); }

} // namespace

// One digit of the countdown and its two action sequences.
struct GameScene::CountDownStep {
    const char* picture;
    std::uint8_t startOpacity;
    float delay;        // before both sequences
    float growDuration; // to full size, elastic
    float shrinkDuration;
    float fadeInDuration;
    float fadeOutDuration;
    void (GameScene::*next)();
};

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    if (GameScene* layer = GameScene::create()) {
        scene->addChild(layer, 0, 0);
    }
    return scene;
}

GameScene* GameScene::create() {
    return createAutoreleased(new GameScene, [](GameScene* layer) { return layer->init(); });
}

GameScene* GameScene::sharedGameScene() { return _gameScene; }

GameScene::~GameScene() {
    for (const char* picture : {"end/newscorelight.png", "end/newhighscore.png", "end/score.png",
                                "panels/empty_panel4.png", "panels/empty_panel.png"}) {
        textures()->removeTextureForKey(picture);
    }
    if (_controller) {
        _controller->removeFireTVControllerDelegate(this);
    }
    if (_gameScene == this) {
        // Nothing may reach a game layer that is gone.
        _gameScene = nullptr;
    }
}

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    if (Helper::getIsHorizontallyScreen()) {
        setScale(Helper::getHorizontallyScale());
        // The main menu works the landscape geometry out; until it exists, the game does.
        GamePerferences::resetPreferencesToHorizontalScreen(this);
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bubbles/balls.plist");
    _gameScene = this;
    addController();
    addBackground();
    addTopBar();
    addBottomMenu();

    SceneManager* physics = SceneManager::create();
    if (physics == nullptr) {
        return false;
    }
    addChild(physics);
    if (Helper::getIsHorizontallyScreen()) {
        physics->getBubbleManager()->resetHorizontalScrrenPosition();
    }
    _scoreLayer = GameCommonLayer::create();
    addChild(_scoreLayer);
    addInputListeners();
    return true;
}

void GameScene::addController() {
    if (!Helper::getIsFireTV()) {
        return;
    }
    _controller = FireTVController::create();
    if (_controller == nullptr) {
        return;
    }
    _controller->setPosition(VisibleRect::center());
    addChild(_controller, kControllerZ);
    _controller->addFireTVControllerDelegate(this);
}

void GameScene::addInputListeners() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event*) {
        if (_controller) {
            _controller->addKeypadPressEvent(key);
        }
    };
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        if (_controller) {
            _controller->addKeypadReleaseEvent(key);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    if (_controller == nullptr) {
        return;
    }
    auto* pads = EventListenerController::create();
    pads->onKeyDown = [this](Controller* controller, int key, Event*) {
        _controller->addControllerKeyPressEvent(controller, key);
    };
    pads->onKeyUp = [this](Controller* controller, int key, Event*) {
        _controller->addControllerKeyReleaseEvent(controller, key);
    };
    pads->onAxisEvent = [this](Controller* controller, int axis, Event*) {
        _controller->addControllerAxisEvent(controller, axis);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pads, this);
}

void GameScene::addBackground() {
    Sprite* background = Sprite::create("titleScreen/background.png");
    background->setPosition(VisibleRect::center());
    addChild(background);
    Sprite* frame = Sprite::create("titleScreen/rahmen.png");
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    frame->setPosition(placeFrom(VisibleRect::bottom(), Vec2::ZERO, VisibleRect::bottom()));
    addChild(frame);
    Sprite* logo = Sprite::create("titleScreen/bubble_zarvo_logo_ingame.png");
    logo->setPosition(VisibleRect::center());
    addChild(logo);
}

Vec2 GameScene::placeFrom(Vec2 portraitBase, Vec2 offset, Vec2 columnBase) {
    if (!Helper::getIsHorizontallyScreen()) {
        return portraitBase + offset;
    }
    Vec2 point = columnBase + offset;
    return {HorizontalScreenUtil::converToHorizontalScalePositionX(point, columnBase, this, 1),
            HorizontalScreenUtil::converToHorizontalScalePositionY(point, columnBase, this, 1)};
}

void GameScene::addTopBar() {
    Layer* topBar = Layer::create();
    addChild(topBar, kTopBarZ);

    // The wallet panel draws the bar and the white elements; they are only measured here.
    const Size bar = Sprite::create("titleScreen/balken_oben.png")->getContentSize();
    const float w1 = Sprite::create("titleScreen/background_element_white.png")->getContentSize().width;
    const float w2 = w1;
    Sprite* timeBox = Sprite::create("countDown/background_element.png");
    Sprite* scoreBox = Sprite::create("countDown/background_element.png");
    const float b = timeBox->getContentSize().width;
    const float gap = (bar.width - w1 - w2 - 2 * b - 45) / 2;

    const Vec2 origin((1080 - bar.width) * 0.5f, -bar.height);
    const Vec2 white1 = origin + Vec2(gap + w1 * 0.5f, bar.height * 0.38f + 7);
    const Vec2 white2 = white1 + Vec2(w1 + 15, 0);
    const Vec2 timeAt = white2 + Vec2(w2 * 0.5f + 15 + b * 0.5f, 18);
    const Vec2 scoreAt = timeAt + Vec2(b + 18, 0);
    const Vec2 column = Helper::getIsHorizontallyScreen() ? HorizontalScreenUtil::getHorizontalLeftTop() : Vec2();
    timeBox->setPosition(placeFrom(VisibleRect::leftTop(), timeAt, column));
    scoreBox->setPosition(placeFrom(VisibleRect::leftTop(), scoreAt, column));
    topBar->addChild(timeBox);
    topBar->addChild(scoreBox);

    // The stencil hides the bar; moving it right uncovers the filled part.
    _timeBarClipper = ClippingNode::create(Sprite::create(kTimeBarPicture));
    _timeBarClipper->setAlphaThreshold(1.0f);
    _timeBarClipper->setInverted(true);
    _timeBarClipper->setScale(1.2f);
    _timeBarClipper->setPosition(timeBox->getContentSize().width / 2, timeBox->getContentSize().height / 2);
    for (const char* name : {"content_white", "content_red", "content_orange"}) {
        _timeBarClipper->addChild(Sprite::create(kTimeBarPicture), 0, name);
    }
    _timeBarClipper->getChildByName("content_red")->setVisible(false);
    _timeBarClipper->getChildByName("content_orange")->setVisible(false);
    timeBox->addChild(_timeBarClipper);

    _scoreLabel = Label::createWithBMFont(Common::getFontNameByLanguage("fonts/upper_score_black.fnt"), "0");
    if (_scoreLabel) {
        _scoreLabel->setPosition(scoreBox->getContentSize().width / 2, scoreBox->getContentSize().height / 2);
        _scoreLabel->setScale(0.85f);
        scoreBox->addChild(_scoreLabel);
    }
}

void GameScene::addBottomMenu() {
    MenuItemImage* pause = MenuItemImage::create("countDown/pause_button.png", "countDown/pause_button_pressed.png",
                                                 [this](Ref* sender) { menuCallBack(sender); });
    pause->setTag(kPauseTag);
    _bottomMenu = Menu::create({pause});
    const Vec2 column = Helper::getIsHorizontallyScreen() ? HorizontalScreenUtil::getHorizontalRightBottom() : Vec2();
    _bottomMenu->setPosition(placeFrom(VisibleRect::rightBottom(), Vec2(-130, 235), column));
    addChild(_bottomMenu, kBottomMenuZ);
    if (_controller) {
        _controller->getMenuController()->addMenuItems(_bottomMenu);
    }
}

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    MySoundManager::playSoundBackGround("music/Tuvike 5.mp3", true);
    NotificationShop::getInstance()->addElixierNum(-1);
    initCountDown();
}

void GameScene::menuCallBack(Ref*) {
    // The pause panel behind the pause button comes with the screen's panels.
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
}

// --- remote and controller aiming ---------------------------------------------------------

void GameScene::executeKeyPadEvent(MyGameControllerKeyEvent event) {
    if (!_gameStart || _isPause || _gameOver || _controller == nullptr) {
        return;
    }
    log("GameScene executeKeyPadEvent 111 : %d", static_cast<int>(event));
    const Vec2 cursor = _controller->getMenuController()->getCursorWorldPosition();
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    switch (event) {
    case GKEY_DPAD_LEFT_PRESS:
    case GKEY_DPAD_RIGHT_PRESS:
    case GKEY_DPAD_UP_PRESS:
    case GKEY_DPAD_DOWN_PRESS:
    case GKEY_LEFT_STICK_LEFT:
    case GKEY_LEFT_STICK_RIGHT:
    case GKEY_LEFT_STICK_UP:
    case GKEY_LEFT_STICK_DOWN:
        if (!_isCursorAiming) {
            _isCursorAiming = true;
            schedule([this](float dt) { updateWay(dt); }, "updateWay");
        }
        break;
    case GKEY_DPAD_LEFT_RELEASE:
    case GKEY_DPAD_RIGHT_RELEASE:
    case GKEY_DPAD_UP_RELEASE:
    case GKEY_DPAD_DOWN_RELEASE:
    case GKEY_LEFT_STICK_X_CENTER:
    case GKEY_LEFT_STICK_Y_CENTER:
        if (_isCursorAiming) {
            _isCursorAiming = false;
            unschedule("updateWay");
        }
        break;
    case GKEY_DPAD_CENTER_RELEASE:
        if (field->isCursorOnNextBubble(cursor)) {
            field->chanageWaitAndNextBubble();
        }
        field->fireTo(cursor);
        break;
    default:
        break;
    }
}

void GameScene::updateWay(float) {
    // The launcher stands still under the pause panel and after the end, as it does for touches.
    if (!_isCursorAiming || _controller == nullptr || !_gameStart || _isPause || _gameOver) {
        return;
    }
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    field->rotateWayTo(_controller->getMenuController()->getCursorWorldPosition());
}

bool GameScene::checkIsCursorOnMenu() {
    SceneManager* physics = SceneManager::sharedSceneManager();
    if (_controller == nullptr || physics == nullptr) {
        return false;
    }
    return physics->getBubbleManager()->isCursorOnNextBubble(
        _controller->getMenuController()->getCursorWorldPosition());
}

void GameScene::delayLoadLeaderboardScore() {
    scheduleOnce([this](float dt) { loadLeaderboardScore(dt); }, 0.1f, "loadLeaderboardScore");
}

void GameScene::loadLeaderboardScore(float) { GameCenterHelper::loadTopScore(); }

void GameScene::addScore(int points) {
    if (points == 0) {
        return;
    }
    _score += points;
    if (_scoreLabel) {
        _scoreLabel->setString(std::to_string(_score));
    }
}

void GameScene::showScoreGet(int points, Vec2, bool) { addScore(points); }

void GameScene::showGameOver() { _gameOver = true; }

void GameScene::setTimeBarPercent(float fraction) {
    if (_timeBarClipper == nullptr) {
        return;
    }
    Node* white = _timeBarClipper->getChildByName("content_white");
    Node* orange = _timeBarClipper->getChildByName("content_orange");
    Node* red = _timeBarClipper->getChildByName("content_red");
    const bool showWhite = fraction <= 0.5f;
    const bool showRed = static_cast<double>(fraction) >= 0.66;
    white->setVisible(showWhite);
    orange->setVisible(!showWhite && !showRed);
    red->setVisible(showRed);
    _timeBarClipper->getStencil()->setPosition(white->getContentSize().width * fraction, 0);
}

// --- countdown -------------------------------------------------------------------------------

void GameScene::showCountDownDigit(const CountDownStep& step) {
    Sprite* digit = Sprite::create(step.picture);
    if (digit == nullptr) {
        return;
    }
    digit->setPosition(VisibleRect::center());
    digit->setScale(0.1f);
    digit->setOpacity(step.startOpacity);
    addChild(digit, kCountDownZ, kCountDownName);
    MySoundManager::playSoundEffect("music/countdown.mp3", false);
    digit->runAction(Sequence::create({DelayTime::create(step.delay),
                                       EaseElasticOut::create(ScaleTo::create(step.growDuration, 1.0f), 0.35f),
                                       DelayTime::create(0.1f), ScaleTo::create(step.shrinkDuration, 0.4f)}));
    auto next = step.next;
    digit->runAction(Sequence::create({DelayTime::create(step.delay), FadeIn::create(step.fadeInDuration),
                                       DelayTime::create(0.2f), FadeOut::create(step.fadeOutDuration),
                                       CallFunc::create([this, next] { (this->*next)(); }), RemoveSelf::create()}));
}

void GameScene::initCountDown() {
    showCountDownDigit({"countDown/countdown3.png", 5, 0, 0.25f, 0.15f, 0.15f, 0.15f, &GameScene::countDownOver3});
}

void GameScene::countDownOver3() {
    textures()->removeTextureForKey("countDown/countdown3.png");
    showCountDownDigit({"countDown/countdown2.png", 5, 0.1f, 0.25f, 0.15f, 0.15f, 0.15f, &GameScene::countDownOver2});
}

void GameScene::countDownOver2() {
    textures()->removeTextureForKey("countDown/countdown2.png");
    showCountDownDigit({"countDown/countdown1.png", 0, 0.1f, 0.5f, 0.2f, 0.3f, 0.2f, &GameScene::countDownOver1});
}

void GameScene::countDownOver1() {
    _gameStart = true;
    if (!_gameOver) {
        if (SceneManager* physics = SceneManager::sharedSceneManager()) {
            physics->resume();
        }
        _scoreLayer->resume();
    }
    textures()->removeTextureForKey("countDown/countdown1.png");
}
