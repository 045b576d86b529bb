/*
 * Runs one round on screen: it builds the field, the bars and the panels and moves the round
 * between countdown, play, pause and result. The flags _gameStart, _isPause, _gameOver and
 * _isShowingOurAD carry that state, and the pause, shop, house ad and back key handling decide by
 * them. Ways back into play lead through initCountDown, whose last step sets the start flag and
 * unfreezes the field. The round is kept on file when it starts and when it is paused, and given
 * up when it ends or the player leaves it. Menu presses meet in menuCallBack, remote keys in
 * executeKeyPadEvent.
 */
#include "screens/GameScene.h"

#include <cmath>
#include <functional>

#include "BubbleManager.h"
#include "GamePerferences.h"
#include "KeptRound.h"
#include "KeptRoundFile.h"
#include "MyUtils/BestScore.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/ScreenInputListeners.h"
#include "MyUtils/SlideInOutManager.h"
#include "MyUtils/VisibleRect.h"
#include "SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Controller.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/ADHelper.h"
#include "platform/GameCenterHelper.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/PackageSettings.h"
#include "platform/TwitterHelper.h"
#include "screens/ClosablePanel.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameCommonLayer.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"
#include "screens/PanelLayout.h"
#include "screens/PausePanel.h"
#include "screens/ResultPanel.h"
#include "screens/ScoreDisplay.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenScene.h"
#include "screens/ShopLayer.h"
#include "screens/SoundMenuPanel.h"
#include "screens/TopPanelDisplay.h"

using namespace engine;

// This state belongs to the engine context and not to the layer, so the count of game overs goes
// on although each round has a new GameScene.
GameScene::RunState& GameScene::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {

// The wallet panel at 9 draws the bar, and the time and score boxes at 10 lie on it. The pause and
// result panels at 11 cover both, and the countdown and the elixier tip at 20 come above those.
constexpr int kTopBarZ = 10;
constexpr int kTopPanelZ = 9;
constexpr int kBottomMenuZ = 2;
constexpr int kPanelZ = 11;
constexpr int kCountDownZ = 20;
constexpr int kElixierTipZ = 20;
constexpr int kControllerZ = 1000;
// The three digits share this name, so one removeChildByName drops whichever is showing. The
// digit's own actions start the next one, so removing it also ends the countdown.
const char* const kCountDownName = "coundDown";
const char* const kPauseLayerName = "PauseLayer";
const char* const kElixierTipName = "ElixierTipLayer";
const char* const kTimeBarPicture = "countDown/changtiao_red.png";
const char* const kLogoPicture = "titleScreen/bubble_zarvo_logo_ingame.png";
const char* const kPausePicture = "countDown/pause_button.png";
const char* const kPausePressedPicture = "countDown/pause_button_pressed.png";
const Color3B kTimeBarOrange(255, 150, 30);
const Color3B kTimeBarRed(236, 40, 56);
const char* const kPinkFont = "fonts/panel_pink.fnt";

TextureCache* textures() { return Director::getInstance()->getTextureCache(); }

std::string setting(const char* key) { return PackageSettings::get(key); }

void setMenuItemsEnabled(Menu* menu, bool enable) {
    for (Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            item->setEnabled(enable);
        }
    }
}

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
    // Called when the digit has faded out: it shows the next digit or, after the last, starts
    // play.
    void (GameScene::*next)();
};

Scene* GameScene::createScene() { return ScreenScene::create(GameScene::create()); }

GameScene* GameScene::create() {
    return createAutoreleased(new GameScene, [](GameScene* layer) { return layer->init(); });
}

// The round is put back before the scene runs, so onEnterTransitionDidFinish finds _restored set
// and opens the pause panel instead of beginning a new round.
Scene* GameScene::createRestoredScene(const KeptRound& round) {
    GameScene* layer = GameScene::create();
    if (layer == nullptr) {
        return nullptr;
    }
    layer->restoreRound(round);
    return ScreenScene::create(layer);
}

GameScene* GameScene::sharedGameScene() { return run()._gameScene; }

// Gives, for example, "portrait 1080x1920". The sizes are rounded to whole units, so a visible
// height of 1919.6 and one of 1920 give the same text. keepRound stores it with the field.
std::string GameScene::keptRoundShape() {
    const Size visible = VisibleRect::getVisibleRect().size;
    return std::string(Helper::getIsHorizontallyScreen() ? "landscape " : "portrait ") +
           std::to_string(static_cast<int>(std::lround(visible.width))) + "x" +
           std::to_string(static_cast<int>(std::lround(visible.height)));
}

GameScene::~GameScene() {
    for (const char* picture : {"end/newscorelight.png", "end/newhighscore.png", "end/score.png",
                                "panels/empty_panel4.png", "panels/empty_panel.png"}) {
        textures()->removeTextureForKey(picture);
    }
    if (_controller) {
        _controller->removeFireTVControllerDelegate(this);
    }
    // On a replay the next GameScene is built, and has registered itself, while this one still
    // exists. Clearing the pointer without the test would wipe out the new screen's entry.
    if (run()._gameScene == this) {
        // Nothing may reach a game layer that is gone.
        run()._gameScene = nullptr;
    }
}

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    if (Helper::getIsHorizontallyScreen()) {
        // The scale is set first because placeFrom hands this layer to the conversions that place
        // the bars.
        setScale(Helper::getHorizontallyScale());
        // A kept round may bring this screen up before any menu has laid out the column.
        GamePerferences::resetPreferencesToHorizontalScreen(this);
    }
    GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kGameScreen);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bubbles/balls.plist");
    // Registered before the children are made, so that code running during their creation can
    // already reach this layer through sharedGameScene.
    run()._gameScene = this;
    // The hub comes early because the top panel is given it and the bottom menu registers with it.
    // It stays null away from a TV.
    addController();
    addBackground();
    _topPanel = TopPanelDisplay::create(true, _controller);
    if (_topPanel != nullptr) {
        addChild(_topPanel, kTopPanelZ);
        if (Helper::getIsHorizontallyScreen()) {
            _topPanel->resetHorizontalPosition();
        }
    }
    _slideManager = SlideInOutManager::create();
    addChild(_slideManager);
    addTopBar();
    addBottomMenu();

    // The field is the one part whose absence fails the whole screen; a missing top panel is
    // tolerated, and later uses test for it.
    SceneManager* physics = SceneManager::create();
    if (physics == nullptr) {
        return false;
    }
    addChild(physics);
    if (Helper::getIsHorizontallyScreen()) {
        physics->getBubbleManager()->resetHorizontalScrrenPosition();
    }
    // Added after the physics layer at the same z, so the score pop-ups draw above the bubbles. It
    // is a GameCommonLayer, so that pausing it also stops the pop-ups that are its children.
    _scoreLayer = GameCommonLayer::create();
    addChild(_scoreLayer);
    addEventListeners();
    addInputListeners();
    return true;
}

void GameScene::addEventListeners() {
    const std::pair<const char*, void (GameScene::*)()> reactions[] = {
        {"EventOpenedShop", &GameScene::pauseGame},
        {"EventClosedShop", &GameScene::closedShop},
        {"EventUpdateSoundButton", &GameScene::updateSoundButton},
        {"EventCloseOurAD", &GameScene::delayClosedOurFullAD},
    };
    for (const auto& [event, reaction] : reactions) {
        // A structured binding cannot be captured by a C++17 lambda, hence the plain copy.
        // Registering with this layer as the node ties the listeners to its lifetime.
        auto react = reaction;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create(event, [this, react](EventCustom*) { (this->*react)(); }), this);
    }
}

void GameScene::addController() {
    _controller = FireTVController::addToScreenOnTV(this, kControllerZ);
    if (_controller != nullptr) {
        _controller->addFireTVControllerDelegate(this);
    }
}

void GameScene::addInputListeners() {
    // The hub is a child of this screen, so it outlives the listeners.
    ScreenInputListeners::addTo(this, _controller, [this] { delayKeyBackClicked(); });
}

void GameScene::addBackground() {
    Sprite* background = Sprite::create("titleScreen/background.png");
    background->setPosition(VisibleRect::center());
    addChild(background);
    Sprite* frame = Sprite::create("titleScreen/rahmen.png");
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    frame->setPosition(placeFrom(VisibleRect::bottom(), Vec2::ZERO, VisibleRect::bottom()));
    addChild(frame);
    Sprite* logo = Sprite::create(kLogoPicture);
    logo->setPosition(VisibleRect::center());
    addChild(logo);
}

// In portrait the point is simply base plus offset. In landscape portraitBase is ignored: the
// offset is taken from the column's corner and the result converted about that corner, so one set
// of portrait offsets serves both layouts.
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
    // The width left over is halved and becomes the margin before the first element. With a bar of
    // 1080, white elements of 250 and boxes of 230 that is (1080 - 500 - 460 - 45) / 2 = 37.5.
    const float gap = (bar.width - w1 - w2 - 2 * b - 45) / 2;

    // Offsets count from the top left corner, so they run downwards as negative y. The bar is
    // centred on the 1080 wide design: if it is 1080 by 150, its lower left corner lies at (0,
    // -150).
    const Vec2 origin((1080 - bar.width) * 0.5f, -bar.height);
    const Vec2 white1 = origin + Vec2(gap + w1 * 0.5f, bar.height * 0.38f + 7);
    // Each centre follows from the one before: half of both widths plus the space between. The
    // chain must match what the wallet panel draws, since the two white elements are not placed
    // here.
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
    // Inverted clipping shows the content where the stencil is not. At its starting place the
    // stencil covers the whole bar, so the bar reads as empty until setTimeBarPercent moves it.
    _timeBarClipper->setInverted(true);
    _timeBarClipper->setScale(1.2f);
    _timeBarClipper->setPosition(timeBox->getContentSize().width / 2, timeBox->getContentSize().height / 2);
    // One light picture, tinted per stage, so that the bar warms up as the next row nears.
    const std::pair<const char*, Color3B> stages[] = {
        {"content_white", Color3B::WHITE}, {"content_red", kTimeBarRed}, {"content_orange", kTimeBarOrange}};
    for (const auto& [name, tint] : stages) {
        Sprite* bar = Sprite::create(kTimeBarPicture);
        bar->setColor(tint);
        // The stages lie on top of each other under the names by which setTimeBarPercent looks
        // them up; one is visible at a time, white to begin with.
        _timeBarClipper->addChild(bar, 0, name);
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
    MenuItemImage* pause =
        MenuItemImage::create(kPausePicture, kPausePressedPicture, [this](Ref* sender) { menuCallBack(sender); });
    pause->setTag(kPauseTag);
    _bottomMenu = Menu::create({pause});
    // The column corner matters only in landscape. In portrait placeFrom does not read it, so an
    // empty point will do.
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
    // A restored round opens paused, so the player decides when it goes on. Its number is paid
    // here again in case the game ended between keeping and paying.
    if (_restored) {
        NotificationShop::getInstance()->payForRound(_roundNumber); // unless it was, before the end
        showPauseLayer();                                           // continue runs the countdown
    } else {
        // Keeping comes before the countdown, while no bubble is in flight; keepRound would refuse
        // otherwise.
        keepAndCharge();
        initCountDown();
    }
    preloadPanelPictures();
    ADHelper::showAdBanner(setting(PackageSettings::kBannerUnitGameScreen).c_str());
    // The full-screen advertisement is fetched five seconds into the screen, away from the work of
    // opening it, and is used at game over at the earliest.
    scheduleOnce([this](float dt) { delayLoadADInterstitial(dt); }, 5.0f, "delayLoadADInterstitial");
}

void GameScene::restoreRound(const KeptRound& round) {
    // Needs the physics layer, so this may run only after init has succeeded.
    SceneManager::sharedSceneManager()->getBubbleManager()->restoreFrom(round);
    _restored = true;
    _roundNumber = round.round;
    // The count of keeps goes on from the stored value: a round restored at rest 7 is kept next as
    // rest 8.
    _keptRests = round.rest;
    addScore(round.score);
    // The bar shows at once how far the next row had come: 12 elapsed of an interval of 20 gives
    // 0.6, the orange stage.
    setTimeBarPercent(round.rowElapsed / round.rowInterval);
    log("kept round restored: rest %d, score %d", round.rest, round.score);
}

void GameScene::keepAndCharge() {
    // If the last paid round was 41, this one is 42. The number travels with the kept round, so a
    // restored round is paid under the same number and not as a new one.
    _roundNumber = NotificationShop::getPaidRound() + 1;
    // Payment waits until the file reports back, and happens whether the keep succeeded or not, as
    // the flag is ignored. The callback takes the number by value and not this layer, so it may
    // run after the screen has gone. When keepRound returns false the callback is not called, and
    // the elixier is taken directly below.
    if (!keepRound([round = _roundNumber](bool) { NotificationShop::getInstance()->payForRound(round); })) {
        NotificationShop::getInstance()->addElixierNum(-1); // a round nobody keeps
    }
}

void GameScene::keepRoundAtRest() { keepRound({}); }

// Returns false without calling `done` when nothing is written, so the caller has to deal with
// that case. On true, `done` has been passed on to the file.
bool GameScene::keepRound(std::function<void(bool kept)> done) {
    KeptRoundFile& file = KeptRoundFile::getInstance();
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    // A finished round is not worth bringing back, and a bubble in flight has no resting place to
    // store. In the second case whatever was kept earlier stays as it is.
    if (_gameOver || !file.isKeeping() || field->getRunningBubble() != nullptr) {
        return false;
    }
    KeptRound round;
    field->keepInto(round);
    round.shape = keptRoundShape();
    round.rest = ++_keptRests;
    round.score = _score;
    round.round = _roundNumber;
    file.keep(round, std::move(done));
    return true;
}

// Replay, home and game over all come through here, so that a round the player is done with is not
// offered again.
void GameScene::giveUpKeptRound() { KeptRoundFile::getInstance().giveUp(); }

void GameScene::preloadPictures() {
    Common::preloadAsync({kLogoPicture, kTimeBarPicture, kPausePicture, kPausePressedPicture});
    BubbleManager::preloadAimPictures();
    Common::preloadResourceAsyncCountDown();
}

void GameScene::preloadPanelPictures() {
    PausePanel::preloadPictures();
    PanelLayout::preloadButtonPictures();
}

void GameScene::prepareForGameOver() {
    // Only the first call in a round does anything, so callers may ask as often as they like.
    if (_gameOverPicturesAsked) {
        return;
    }
    _gameOverPicturesAsked = true;
    ResultPanel::preloadPictures();
    ScreenFlow::preloadMainMenuPictures(); // for home
    if (Helper::getEnableTwitter()) {
        Common::preloadShareImagePictures();
    }
}

void GameScene::delayLoadADInterstitial(float) {
    ADHelper::preloadADFullScreen(setting(PackageSettings::kInterstitialUnit).c_str());
}

// The pause button, the pause panel and the result panel share this callback and are told apart by
// tag. A sender that is null or not a Node gets -1 and falls through to the default, after the
// click sound.
void GameScene::menuCallBack(Ref* sender) {
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
    auto* button = dynamic_cast<Node*>(sender);
    switch (button != nullptr ? button->getTag() : -1) {
    case kPauseTag:
        showPauseLayer();
        break;
    case kSoundTag:
        openSoundPanel(button);
        break;
    case kShareTag:
        share();
        break;
    case kReplayTag:
        replay();
        break;
    case kLeaderboardTag:
        GameCenterHelper::openScoreLeaderboard();
        break;
    case kHomeTag:
        leaveToMainMenu();
        break;
    case kContinueTag:
        slideOutPauseLayer();
        break;
    default:
        break;
    }
}

void GameScene::replay() {
    // Checked before anything is given up: without elixier or free play the present screen stays
    // and the tip opens over it.
    if (!NotificationShop::getInstance()->getEnableStartGame()) {
        openElixierEmptyTip();
        return;
    }
    // Must come before the new scene, which keeps a round of its own once its transition has
    // finished; giving up later could hit that one.
    giveUpKeptRound();
    Director::getInstance()->replaceScene(GameScene::createScene());
    GoogleAnalyticsHelper::clickReplayEventGameOver();
}

void GameScene::openElixierEmptyTip() {
    // One tip at a time, since the replay button can be pressed again while the tip is there.
    if (getChildByName(kElixierTipName) != nullptr) {
        return;
    }
    ElixierEmptyTip* tip = ElixierEmptyTip::create(_controller);
    if (tip == nullptr) {
        return;
    }
    addChild(tip, kElixierTipZ, kElixierTipName);
    // The result panel's layer already dims the screen; a second dark background would darken it
    // twice.
    tip->setWhiteBGVisible(false);
    Sprite* panel = tip->getSlidePanel();
    if (Helper::getIsHorizontallyScreen()) {
        // Multiplies the scale the tip chose for itself instead of replacing it, and measures the
        // box after that first scale.
        panel->setScale(panel->getScale() * PanelLayout::fitScale(panel->getBoundingBox().size.height));
    }
    // The distance from the anchor to the top edge. A panel 1200 high with its anchor in the
    // middle gives 600, so waiting 600 below the bottom edge keeps the panel just out of sight.
    const float below = panel->getBoundingBox().size.height * (1 - panel->getAnchorPoint().y);
    panel->setPosition(PanelLayout::waitingPosition(VisibleRect::bottom() - Vec2(0, below), tip));
    _slideManager->slideIn(panel, PanelLayout::restPosition(tip));
    // Closing now goes through the same manager that brought the panel in; without this the tip
    // would vanish at once.
    tip->setSlideManager(_slideManager);
}

void GameScene::share() {
    Common::saveBestScoreImage(_score);
    const std::string link = TwitterHelper::getShareLink();
    std::string text = LocalizedStrings::getStringByKey("TwitterShareGameOverString");
    text = Common::replacePlaceholderString(text, "<points>", std::to_string(_score));
    text = Common::replacePlaceholderString(text, "<link>", link);
    // Text and link are copied into the callback, which therefore does not need this screen when
    // the picture arrives.
    Common::shareBestScoreImage([text, link](const std::string& picture) {
        TwitterHelper::shared(text.c_str(), picture.c_str(), link.c_str());
    });
    GoogleAnalyticsHelper::clickTwitterMenuEvent();
}

void GameScene::openSoundPanel(Node* soundButton) {
    Node* menu = soundButton->getParent();
    // The button's position is relative to its menu, so it goes through world space into this
    // layer, where the sound panel will be a child.
    const Vec2 at = convertToNodeSpace(menu->convertToWorldSpace(soundButton->getPosition()));
    // The scales multiply down the chain from the panel to the button: 1.2 on the button, 1 on the
    // menu and 0.8 on the panel show it at 0.96, and the sound panel takes that size.
    const float scale = soundButton->getScale() * menu->getScale() * menu->getParent()->getScale();
    if (SoundMenuPanel* panel = SoundMenuPanel::create(at, scale, _controller, true)) {
        addChild(panel, SoundMenuPanel::kZOrder, SoundMenuPanel::kName);
    }
    GoogleAnalyticsHelper::clickSoundEvent();
}

void GameScene::leaveToMainMenu() {
    giveUpKeptRound();
    Director::getInstance()->replaceScene(ScreenFlow::createMainMenuScene());
}

// --- pause -----------------------------------------------------------------------------------

void GameScene::freezeField(bool frozen) {
    // The two casts give the list one element type. Either part may still be missing, hence the
    // null test in the loop.
    for (Node* part : {static_cast<Node*>(SceneManager::sharedSceneManager()), static_cast<Node*>(_scoreLayer)}) {
        if (part == nullptr) {
            continue;
        }
        if (frozen) {
            part->pause();
        } else {
            part->resume();
        }
    }
}

void GameScene::showPauseLayer() {
    // A second call would build a second panel and lose the pointers to the first. After the end
    // the result panel has the screen.
    if (_gameOver || _isPause) {
        return;
    }
    _isPause = true;
    // Writes nothing while a bubble is in flight; the previously kept state then remains.
    keepRoundAtRest();
    // A pause during the countdown must end it, or its last step would unfreeze the field under
    // the panel.
    removeChildByName(kCountDownName);
    Common::preloadResourceAsyncCountDown(); // for the countdown after continue
    ScreenFlow::preloadMainMenuPictures();   // for home: the menu let go of its own
    GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kGamePauseScreen);
    freezeField(true);
    // The pause button lies below the panel and must not answer until removePauseLayer enables it
    // again.
    _bottomMenu->setEnabled(false);

    Layer* pauseLayer = PanelLayout::createDimmedLayer();
    addChild(pauseLayer, kPanelZ, kPauseLayerName);
    Layer* inner = Layer::create();
    pauseLayer->addChild(inner, kPanelZ);
    PausePanel built = PausePanel::build(inner, [this](Ref* sender) { menuCallBack(sender); });
    inner->addChild(built.panel);
    // These pointers do not own anything; they are valid while the pause layer is up, and
    // removePauseLayer clears them together.
    _pausePanel = built.panel;
    _continueMenu = built.continueMenu;
    _pauseMenu = built.pauseMenu;
    _soundItem = built.soundItem;
    _slideManager->slideIn(_pausePanel, PanelLayout::restPosition(inner));
    if (_controller) {
        _controller->getMenuController()->addMenuItems(_continueMenu);
        _controller->getMenuController()->addMenuItems(_pauseMenu);
    }
}

void GameScene::slideOutPauseLayer() {
    // The panel pointer is set exactly while a pause panel exists, so a call without one does
    // nothing.
    if (_pausePanel == nullptr) {
        return;
    }
    // The layer stays until the panel has left the screen; only then do the pause flag fall and
    // the countdown begin.
    _slideManager->slideOut(_pausePanel, CallFunc::create([this] { removePauseLayer(); }));
}

void GameScene::removePauseLayer() {
    // The menus are taken from the cursor before the layer is removed, because that removal may
    // destroy them.
    if (_controller) {
        _controller->getMenuController()->removeMenuItems(_continueMenu);
        _controller->getMenuController()->removeMenuItems(_pauseMenu);
    }
    _isPause = false;
    _bottomMenu->setEnabled(true);
    removeChildByName(kPauseLayerName);
    _soundItem = nullptr;
    _pausePanel = nullptr;
    _continueMenu = nullptr;
    _pauseMenu = nullptr;
    GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kGameScreen);
    // Shooting stays off until the new countdown ends. The field is still frozen here, and
    // countDownOver1 is what lets it go.
    _gameStart = false;
    initCountDown();
    for (const char* picture :
         {"countDown/continue_button.png", "countDown/continue_button_pressed.png", "panels/empty_panel3.png"}) {
        textures()->removeTextureForKey(picture);
    }
    // Back in the background for the next pause and the result panel: decoding them when
    // those open would stall that frame.
    PausePanel::preloadPictures();
}

// --- shop, house ad, sound switches ----------------------------------------------------------

void GameScene::pauseGame() {
    // Serves both the shop and the house ad. A countdown running now would otherwise end and start
    // play beneath them.
    removeChildByName(kCountDownName);
    _gameStart = false;
    // A paused round is frozen already, and a finished one is left as it stands.
    if (!_isPause && !_gameOver) {
        freezeField(true);
    }
    ADHelper::removeAdBanner();
}

void GameScene::closedShop() { resumeGame(); }

void GameScene::resumeGame() {
    // Closing the shop while the house ad is still up must not start the countdown.
    // removeOurFullAD clears the flag and calls again.
    if (_isShowingOurAD) {
        return;
    }
    if (_isPause || _gameOver) {
        _gameStart = true; // the pause panel or the result panel stays in charge
    } else {
        initCountDown();
    }
    ADHelper::showAdBanner(setting(PackageSettings::kBannerUnitGameScreen).c_str());
}

void GameScene::showOurFullAD() {
    log("Game Scene show our full ad 111");
    removeChildByName(kCountDownName);
    OurADScene* houseAd = OurADScene::create();
    if (houseAd == nullptr) {
        return;
    }
    addChild(houseAd, OurADScene::kZOrder, OurADScene::kName);
    // Freezes the field and takes the banner away. The flag below then holds resumeGame back until
    // the ad has gone.
    pauseGame();
    _isShowingOurAD = true;
    log("Game Scene show our full ad 222");
}

void GameScene::delayClosedOurFullAD() {
    // The removal waits a tenth of a second, so it runs from the scheduler and not inside the
    // event that reported the closing.
    scheduleOnce([this](float dt) { removeOurFullAD(dt); }, 0.1f, "removeOurFullAD");
}

void GameScene::removeOurFullAD(float) {
    log("Game Scene remove our full ad 111");
    // Has to be cleared before resumeGame, which returns at once while it is set.
    _isShowingOurAD = false;
    // An open shop keeps the game halted and the banner hidden. Its own closing event resumes the
    // round later.
    const bool shopOpen = getChildByName(ShopLayer::kName) != nullptr;
    if (_gameOver || _isPause) {
        if (!shopOpen) {
            ADHelper::showAdBanner(setting(PackageSettings::kBannerUnitGameScreen).c_str());
        }
    } else if (!_gameStart && !shopOpen) {
        resumeGame();
        log("Game Scene remove our full ad 222");
    }
}

void GameScene::updateSoundButton() {
    // The switch exists only on the pause panel and the result panel, so the pointer is null
    // during play.
    if (_soundItem != nullptr) {
        PanelLayout::showSoundSwitches(_soundItem);
    }
}

// --- back key --------------------------------------------------------------------------------

void GameScene::delayKeyBackClicked() {
    scheduleOnce([this](float dt) { keyBackClicked(dt); }, 0.1f, "keyBackClicked");
}

void GameScene::keyBackClicked(float) {
    // The tests run from what lies on top downwards, and one press closes one thing. With the shop
    // open over the pause panel, the first press closes the shop and the second continues the
    // game.
    if (getChildByName(OurADScene::kName) != nullptr) {
        removeChildByName(OurADScene::kName);
        // Called directly with 0, because the ad was removed here and the delayed reaction to its
        // closing event is not needed.
        removeOurFullAD(0);
    } else if (auto* shop = dynamic_cast<ClosablePanel*>(getChildByName(ShopLayer::kName))) {
        shop->closedBtnClicked();
        log("game key back 1");
    } else if (auto* tip = dynamic_cast<ClosablePanel*>(getChildByName(kElixierTipName))) {
        tip->closedBtnClicked();
        log("game key back 2");
    } else if (auto* sound = dynamic_cast<SoundMenuPanel*>(getChildByName(SoundMenuPanel::kName))) {
        // A panel that cannot be removed yet still uses up the press, so the pause or result panel
        // beneath does not react to it.
        if (sound->getIsEnabledRemove()) {
            log("game key back 5");
            sound->closedPanel();
        }
        log("game key back 6");
    } else if (_gameOver) {
        leaveToMainMenu();
        log("game key back 3");
    } else if (_isPause && getChildByName(kPauseLayerName) != nullptr) {
        slideOutPauseLayer();
        log("game key back 4");
    } else if (!_isPause) {
        showPauseLayer();
    }
}

// --- remote and controller aiming ---------------------------------------------------------

void GameScene::executeKeyPadEvent(MyGameControllerKeyEvent event) {
    // Keys aim and shoot only in running play. While a panel is open or the countdown runs they
    // have no effect on the field.
    if (!_gameStart || _isPause || _gameOver || _controller == nullptr) {
        return;
    }
    log("GameScene executeKeyPadEvent 111 : %d", static_cast<int>(event));
    const Vec2 cursor = _controller->getMenuController()->getCursorWorldPosition();
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    switch (event) {
    case GKEY_DPAD_LEFT_PRESS:
    case GKEY_DPAD_RIGHT_PRESS:
    case GKEY_LEFT_STICK_LEFT:
    case GKEY_LEFT_STICK_RIGHT:
        // Left and right share one bit, as do up and down: what counts is that an axis is held,
        // while the direction itself comes from where the cursor stands.
        holdAimDirection(kAimAcross, true);
        break;
    case GKEY_DPAD_UP_PRESS:
    case GKEY_DPAD_DOWN_PRESS:
    case GKEY_LEFT_STICK_UP:
    case GKEY_LEFT_STICK_DOWN:
        holdAimDirection(kAimAlong, true);
        break;
    case GKEY_DPAD_LEFT_RELEASE:
    case GKEY_DPAD_RIGHT_RELEASE:
    case GKEY_LEFT_STICK_X_CENTER:
        holdAimDirection(kAimAcross, false);
        break;
    case GKEY_DPAD_UP_RELEASE:
    case GKEY_DPAD_DOWN_RELEASE:
    case GKEY_LEFT_STICK_Y_CENTER:
        holdAimDirection(kAimAlong, false);
        break;
    case GKEY_DPAD_CENTER_RELEASE:
        // The key belongs to the button under the hand (the cursor presses it), not the field.
        if (_controller->getMenuController()->isCentreKeyOnItem()) {
            break;
        }
        if (field->isCursorOnNextBubble(cursor)) {
            field->chanageWaitAndNextBubble();
        }
        // The shot flies along the line, which is drawn to the hand first.
        field->rotateWayTo(cursor);
        field->fireTo(cursor);
        break;
    default:
        break;
    }
}

void GameScene::holdAimDirection(unsigned axis, bool held) {
    // Sets or clears one axis and leaves the other alone. With left and up held, letting go of up
    // keeps the across bit, so aiming goes on; letting go of left then empties the mask.
    _heldAimAxes = held ? _heldAimAxes | axis : _heldAimAxes & ~axis;
    // The launcher follows the hand while any direction is held, and once more after the last
    // one is let go, where the hand came to rest.
    _isCursorAiming = _heldAimAxes != 0;
    // The update is scheduled once and runs until it stops itself, so holding a second axis does
    // not add another.
    if (_isCursorAiming && !isScheduled("updateWay")) {
        schedule([this](float dt) { updateWay(dt); }, "updateWay");
    }
}

void GameScene::updateWay(float) {
    // No return here: the update takes itself off the schedule but still finishes this pass, which
    // gives the last turn to where the cursor came to rest.
    if (!_isCursorAiming) {
        unschedule("updateWay");
    }
    // The launcher stands still under the pause panel and after the end, as it does for touches.
    if (_controller == nullptr || !_gameStart || _isPause || _gameOver) {
        return;
    }
    BubbleManager* field = SceneManager::sharedSceneManager()->getBubbleManager();
    field->rotateWayTo(_controller->getMenuController()->getCursorWorldPosition());
}

// Despite the name, this asks the field whether the cursor is over the next bubble. Without a
// controller or a field the answer is false.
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
    // The label starts at "0", so there is nothing to redraw. This also covers a kept round
    // restored with no score.
    if (points == 0) {
        return;
    }
    _score += points;
    if (_scoreLabel) {
        _scoreLabel->setString(std::to_string(_score));
    }
}

void GameScene::showScoreGet(int points, Vec2 position, bool rubine) {
    // The total rises at once and does not wait for the pop-up, so it is right even when no pop-up
    // could be made.
    addScore(points);
    if (ScoreDisplay* popUp = ScoreDisplay::create(points, rubine)) {
        _scoreLayer->addChild(popUp);
        popUp->setPosition(position);
    }
}

// --- game over -------------------------------------------------------------------------------

void GameScene::showGameOver() {
    // Repeated reports of the end must not count the game twice or stack a second result panel.
    if (_gameOver) {
        return;
    }
    ++run()._gameOverTimes;
    _gameOver = true;
    // _gameOver is already set, so keepRound refuses from now on, and going to the background
    // under the result panel cannot bring the finished round back.
    giveUpKeptRound();
    _bottomMenu->setEnabled(false);
    Common::preloadResourceAsyncCountDown(); // for the next round
    GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kGameOverScreen);
    reportAverageBurst();

    Layer* layer = PanelLayout::createDimmedLayer();
    addChild(layer, kPanelZ);
    // Read before the new score is submitted, so that the panel gets the record that stood until
    // now. With a record of 900 and a score of 1000 it receives 900 and, if the score is accepted,
    // the flag for a new high score.
    const int best = BestScore::get();
    const bool newHighScore = BestScore::submitIfBeaten(_score);
    ResultPanel result =
        ResultPanel::build(_score, best, newHighScore, layer, [this](Ref* sender) { menuCallBack(sender); });
    layer->addChild(result.panel);
    _replayMenu = result.replayMenu;
    _gameOverMenu = result.gameOverMenu;
    _soundItem = result.soundItem;
    if (Helper::getEnableTwitter()) {
        Common::saveBestScoreImage(_score);
    }
    _slideManager->slideIn(result.panel, PanelLayout::restPosition(layer));
    MySoundManager::playSoundEffect("music/jing.mp3", false);
    // Must follow the assignments of both menus, because disabling their buttons does nothing
    // while the pointers are null.
    scheduleInterstitial();
    if (_controller) {
        _controller->getMenuController()->addMenuItems(_replayMenu);
        _controller->getMenuController()->addMenuItems(_gameOverMenu);
    }
    textures()->removeTextureForKey(Common::getBMFontPNGName(Common::getFontNameByLanguage(kPinkFont)));
}

void GameScene::reportAverageBurst() {
    SceneManager* physics = SceneManager::sharedSceneManager();
    BubbleManager* field = physics != nullptr ? physics->getBubbleManager() : nullptr;
    // A round that ends without a shot has no average, and the test keeps the division away from
    // zero.
    if (field != nullptr && field->getShootTimes() > 0) {
        GoogleAnalyticsHelper::shotNumberAverage(field->getShootBalls() / field->getShootTimes());
    }
}

void GameScene::scheduleInterstitial() {
    const std::string unit = setting(PackageSettings::kInterstitialUnit);
    if (!Helper::getEnableAD() || run()._gameOverTimes < 1 || !ADHelper::isADFullScreenReady(unit.c_str())) {
        return;
    }
    scheduleOnce([this](float dt) { delayShowADInterstitial(dt); }, 1.5f, "delayShowADInterstitial");
    // The count starts again as soon as an advertisement is scheduled. Game overs without one
    // ready leave it standing, and it carries into the next round.
    run()._gameOverTimes = 0;
    // The buttons wait for the advertisement, so that nobody leaves under it.
    setGameOverMenuEnable(false);
}

void GameScene::delayShowADInterstitial(float) {
    ADHelper::showADFullScreen(setting(PackageSettings::kInterstitialUnit).c_str());
    // The buttons come back straight after the request to show the advertisement.
    // setGameOverMenuEnable is the one switch for them, so each disabling needs this counterpart.
    delayActiveGameOverMenus(0);
}

void GameScene::delayActiveGameOverMenus(float) { setGameOverMenuEnable(true); }

void GameScene::setGameOverMenuEnable(bool enable) {
    // Guards against calls outside the result panel, where the two menus are not set.
    if (!_gameOver || _replayMenu == nullptr || _gameOverMenu == nullptr) {
        return;
    }
    setMenuItemsEnabled(_replayMenu, enable);
    setMenuItemsEnabled(_gameOverMenu, enable);
    if (_topPanel != nullptr) {
        // The wallet panel has buttons of its own, which are locked and released together with the
        // menus.
        _topPanel->setPanelEnable(enable);
    }
}

// Expects the elapsed share of the row interval, 0 for an empty bar and 1 for a full one; values
// outside that range are not clamped.
void GameScene::setTimeBarPercent(float fraction) {
    if (_timeBarClipper == nullptr) {
        return;
    }
    Node* white = _timeBarClipper->getChildByName("content_white");
    Node* orange = _timeBarClipper->getChildByName("content_orange");
    Node* red = _timeBarClipper->getChildByName("content_red");
    // Up to and including 0.5 the bar is white, from 0.66 it is red, and orange fills the stretch
    // between: 0.5 is white, 0.6 orange, 0.7 red.
    const bool showWhite = fraction <= 0.5f;
    const bool showRed = static_cast<double>(fraction) >= 0.66;
    white->setVisible(showWhite);
    orange->setVisible(!showWhite && !showRed);
    red->setVisible(showRed);
    // The stencil moves right by the filled share. On a bar 400 wide, 0.25 shifts it by 100 and
    // uncovers the left quarter.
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
    // Two sequences run side by side, one for size and one for opacity. The second ends the
    // digit's life, so a longer first one is cut short: for the last digit scaling would take 0.9
    // seconds, but the fade is over after 0.8.
    digit->runAction(Sequence::create({DelayTime::create(step.delay),
                                       EaseElasticOut::create(ScaleTo::create(step.growDuration, 1.0f), 0.35f),
                                       DelayTime::create(0.1f), ScaleTo::create(step.shrinkDuration, 0.4f)}));
    // Copied out, because the step is a temporary of the caller and is gone long before the
    // callback runs.
    auto next = step.next;
    digit->runAction(Sequence::create({DelayTime::create(step.delay), FadeIn::create(step.fadeInDuration),
                                       DelayTime::create(0.2f), FadeOut::create(step.fadeOutDuration),
                                       CallFunc::create([this, next] { (this->*next)(); }), RemoveSelf::create()}));
}

void GameScene::initCountDown() {
    // The fades set the pace: the digits take 0.5, 0.6 and 0.8 seconds, so play starts about 1.9
    // seconds after this call.
    showCountDownDigit({"countDown/countdown3.png", 5, 0, 0.25f, 0.15f, 0.15f, 0.15f, &GameScene::countDownOver3});
}

void GameScene::countDownOver3() {
    // Each picture leaves the cache after its turn. showPauseLayer and showGameOver load the set
    // again for the next countdown.
    textures()->removeTextureForKey("countDown/countdown3.png");
    showCountDownDigit({"countDown/countdown2.png", 5, 0.1f, 0.25f, 0.15f, 0.15f, 0.15f, &GameScene::countDownOver2});
}

void GameScene::countDownOver2() {
    textures()->removeTextureForKey("countDown/countdown2.png");
    showCountDownDigit({"countDown/countdown1.png", 0, 0.1f, 0.5f, 0.2f, 0.3f, 0.2f, &GameScene::countDownOver1});
}

void GameScene::countDownOver1() {
    // From here the remote can aim and shoot.
    _gameStart = true;
    // A round that has ended must stay as it is, even if a countdown still reaches its last step.
    if (!_gameOver) {
        freezeField(false);
    }
    textures()->removeTextureForKey("countDown/countdown1.png");
}
