/*
 * Builds the title screen and answers its buttons, the back key, and shop and advertisement
 * events. init adds the parts in an order they depend on: the logo before the menus that are
 * fitted to it, then the controller that the top panel and the input listeners receive.
 * onEnterTransitionDidFinish starts what can wait for the finished transition, such as the banner,
 * the consent panel, prices and the next screens' pictures. Buttons reach menuCallBack by tag.
 * Open panels are found by child name, which is how the back key decides whether to close one or
 * leave the game.
 */
#include "screens/MainMenuScene.h"

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/ScreenInputListeners.h"
#include "MyUtils/Settings.h"
#include "MyUtils/SlideInOutManager.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Controller.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/ADHelper.h"
#include "platform/GameCenterHelper.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/NotificationHelper.h"
#include "platform/PackageSettings.h"
#include "platform/TwitterHelper.h"
#include "screens/AboutPanel.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameScene.h"
#include "screens/IAPHelper.h"
#include "screens/LocalScoresPanel.h"
#include "screens/MenuBlockFit.h"
#include "screens/NodeEvents.h"
#include "screens/NotificationShop.h"
#include "screens/OurADScene.h"
#include "screens/PanelLayout.h"
#include "screens/PolicyPanel.h"
#include "screens/ScreenScene.h"
#include "screens/ShopLayer.h"
#include "screens/SoundMenuPanel.h"
#include "screens/TopPanelDisplay.h"

using namespace engine;

namespace {

constexpr const char* kLogo = "titleScreen/bubble_zarvo_logo.png";
constexpr const char* kBubbleSheet = "bubbles/balls.plist";
constexpr const char* kBubbleSheetPicture = "bubbles/balls.png";
constexpr const char* kStartPicture = "titleScreen/start_button.png";
constexpr const char* kStartPressedPicture = "titleScreen/start_button_pressed.png";
constexpr const char* kArrowBase = "countDown/arrows/g0.png";
constexpr const char* kArrow = "countDown/arrow.png";
constexpr const char* kArrowBubble = "countDown/arrows/h0.png";
constexpr const char* kShareButton = "titleScreen/twitter_button.png";
constexpr const char* kShareButtonPressed = "titleScreen/twitter_button_pressed.png";
constexpr const char* kLeaderboardButton = "titleScreen/gamecenter_button_android.png";
constexpr const char* kLeaderboardButtonPressed = "titleScreen/gamecenter_button_android_pressed.png";
constexpr const char* kCreditsButton = "titleScreen/cotton_candy_i.png";
constexpr const char* kCreditsButtonPressed = "titleScreen/cotton_candy_i_pressed.png";
constexpr int kControllerZ = 100;
constexpr int kTopPanelZ = 10;
constexpr int kCreditsZ = 10;
constexpr int kElixierTipZ = 10;
constexpr float kRowButtonScale = 0.7f;
constexpr float kLandscapeButtonFactor = 0.8f;
// Also the delay of the house ad's closing and of the leaderboard load, so a change here moves all
// three.
constexpr float kBackKeyDelay = 0.1f;
constexpr float kShareImageDelay = 3.0f;

bool isLandscape() { return Helper::getIsHorizontallyScreen(); }

std::string bannerUnit() { return PackageSettings::get(PackageSettings::kBannerUnitMainMenu); }

// A point laid out for portrait, placed in `layer`'s space of the landscape column from `base`.
float landscapeY(Vec2 point, Vec2 base, Node* layer) {
    return HorizontalScreenUtil::converToHorizontalScalePositionY(point, base, layer, 1);
}

// Counts the node's own scale only: 200 at scale 0.7 gives 140. The layer's landscape scale is not
// part of it.
float displayedHeight(const Node* node) { return node->getContentSize().height * node->getScaleY(); }

// Multiplies the present scale instead of setting it, so successive factors combine: a button at
// 0.7 with a fit factor of 0.9 and the landscape 0.8 ends at 0.504.
void scaleRowButtons(Menu* row, float factor) {
    for (Node* button : row->getChildren()) {
        button->setScale(button->getScale() * factor);
    }
}

} // namespace

Scene* MainMenuScene::createScene() { return ScreenScene::create(MainMenuScene::create()); }

void MainMenuScene::preloadPictures() {
    Common::preloadAsync({kLogo, kBubbleSheetPicture, kStartPicture, kStartPressedPicture, kArrowBase, kArrow,
                          kArrowBubble, PanelLayout::soundPicture(), PanelLayout::soundPressedPicture(), kShareButton,
                          kShareButtonPressed, kLeaderboardButton, kLeaderboardButtonPressed, kCreditsButton,
                          kCreditsButtonPressed});
    TopPanelDisplay::preloadPictures();
    // displayPolicy makes the same test, so the panel's pictures are loaded ahead only when it is
    // due to appear.
    if (asksForConsent()) {
        PolicyPanel::preloadPictures();
    }
}

MainMenuScene* MainMenuScene::create() {
    return createAutoreleased(new MainMenuScene, [](MainMenuScene* layer) { return layer->init(); });
}

// Takes the logo and the start button out of the shared texture cache with the menu. The other
// pictures named in preloadPictures are not removed here.
MainMenuScene::~MainMenuScene() {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const char* picture : {kLogo, kStartPicture, kStartPressedPicture}) {
        textures->removeTextureForKey(picture);
    }
}

bool MainMenuScene::init() {
    if (!Layer::init()) {
        return false;
    }
    if (isLandscape()) {
        // Set before anything is placed, because landscapeY is given this layer as the space to
        // work in.
        setScale(Helper::getHorizontallyScale());
        GamePerferences::resetPreferencesToHorizontalScreen(this);
    }
    installWallet();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBubbleSheet);
    addBackground();
    addTitleLogo();
    // One manager serves both the credits panel and the elixier tip: slideInPanel moves them with
    // it, and each is then handed the pointer.
    _slideManager = SlideInOutManager::create();
    addChild(_slideManager);
    addLauncherPicture();
    // Needs _titleSprite from addTitleLogo, whose position and scale it reads and then replaces.
    // The _startMenu made here is in turn needed by addController.
    initMainMenu();
    // Has to come before the top panel and the input listeners, which both take _controller.
    addController();
    addTopPanel();
    addCreditsButton();
    addInputListeners();
    addEventListeners();
    MySoundManager::playSoundBackGround("music/Tuvike 5.mp3", true);
    return true;
}

void MainMenuScene::installWallet() {
    // The wallet's refill timer runs above every scene from the first menu on.
    NotificationShop::installAboveScenes();
    // The counterpart of the notification call that keyBackClicked makes on the way out.
    NotificationHelper::cancelNotification();
    GoogleAnalyticsHelper::dispatchScreenEvent(GoogleAnalyticsHelper::kMainScreen);
}

void MainMenuScene::addBackground() {
    Sprite* background = Sprite::create("titleScreen/background.png");
    background->setPosition(VisibleRect::center());
    addChild(background);
    Sprite* frame = Sprite::create("titleScreen/rahmen.png");
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    frame->setPosition(VisibleRect::bottom());
    if (isLandscape()) {
        frame->setPositionY(landscapeY(frame->getPosition(), VisibleRect::bottom(), this));
    }
    addChild(frame);
}

void MainMenuScene::addTitleLogo() {
    _titleSprite = Sprite::create(kLogo);
    if (isLandscape()) {
        _titleSprite->setScale(0.8f);
    }
    // Leaves 200 between the top of the visible area and the logo's upper edge: a logo 300 high is
    // centred at top - 350. In landscape the 0.8 is set first, so the height counts as 240 and the
    // centre starts at top - 320. The fit in initMainMenu may still move it.
    _titleSprite->setPosition(VisibleRect::top() - Vec2(0, displayedHeight(_titleSprite) / 2 + 200));
    if (isLandscape()) {
        _titleSprite->setPositionY(landscapeY(_titleSprite->getPosition(), VisibleRect::top(), this) - 50);
    }
    addChild(_titleSprite);
}

void MainMenuScene::addLauncherPicture() {
    const float areaDown = GamePerferences::getGameAreaDown();
    Sprite* base = Sprite::create(kArrowBase);
    base->setPosition(VisibleRect::bottom().x - 20, areaDown - 20);
    addChild(base);
    Sprite* arrow = Sprite::create(kArrow);
    // Rotation and scale work about this anchor, so the arrow turns around a point 35% up its
    // height and not around its middle.
    arrow->setAnchorPoint(Vec2(0.5f, 0.35f));
    arrow->setPosition(VisibleRect::bottom().x, areaDown - 55);
    arrow->setRotation(40);
    arrow->setScale(0.75f);
    addChild(arrow);
    Sprite* bubble = Sprite::create(kArrowBubble);
    bubble->setPosition(Vec2(arrow->getContentSize().width / 2, arrow->getContentSize().height / 2));
    // The bubble is the arrow's child and takes on its scale. Dividing by it cancels that: 0.85 /
    // 0.75 is about 1.13, and 1.13 * 0.75 shows as 0.85 again.
    bubble->setScale(0.85f / arrow->getScale());
    arrow->addChild(bubble);
}

MenuItemSprite* MainMenuScene::createButton(const std::string& normal, const std::string& pressed, int tag,
                                            float scale) {
    return PanelLayout::createButton(normal, pressed, tag, scale, [this](Ref* sender) { menuCallBack(sender); });
}

void MainMenuScene::initMainMenu() {
    // The lower bound given to the fit: in portrait 140 above the game area's lower edge, in
    // landscape the edge itself.
    const float lowLimit = GamePerferences::getGameAreaDown() + (isLandscape() ? 0 : 140);
    _startItem = createButton(kStartPicture, kStartPressedPicture, kStartTag, 1);
    _startMenu = Menu::create({_startItem});
    _startMenu->setPosition(VisibleRect::center() + Vec2(0, -120));
    addChild(_startMenu);
    if (isLandscape()) {
        // Applied before the fit, which therefore measures the start button at its landscape size.
        // The row gets the same factor only after the fit, in finishButtonRow.
        _startItem->setScale(_startItem->getScale() * kLandscapeButtonFactor);
    }

    _soundItem =
        createButton(PanelLayout::soundPicture(), PanelLayout::soundPressedPicture(), kSoundTag, kRowButtonScale);
    MenuItemSprite* shareItem = createButton(kShareButton, kShareButtonPressed, kShareTag, kRowButtonScale);
    MenuItemSprite* leaderboardItem =
        createButton(kLeaderboardButton, kLeaderboardButtonPressed, kLeaderboardTag, kRowButtonScale);
    // Measured before it may leave the row: the row's height is the same with or without it.
    const float rowReferenceHeight = displayedHeight(leaderboardItem);
    _buttonMenu = Menu::create({leaderboardItem, shareItem, _soundItem});
    if (!Helper::getEnableGameCenter()) {
        _buttonMenu->removeChild(leaderboardItem);
    }
    // A removed button leaves no gap, because the row is aligned later, over the buttons that
    // remain.
    if (!Helper::getEnableTwitter()) {
        _buttonMenu->removeChild(shareItem);
    }
    // The layout the fit starts from: the start button 120 below the centre and the row another
    // 280 down, 400 below the centre in all.
    _buttonMenu->setPosition(_startMenu->getPosition() + Vec2(0, -280));

    const auto& rowButtons = _buttonMenu->getChildren();
    // The values are matched by position, so their order must stay that of the fit's input. Logo
    // and start button pass an unscaled height with the scale beside it, while both row heights
    // are already scaled.
    const MenuBlockFit::Result fit = MenuBlockFit::fit({
        VisibleRect::top().y,
        lowLimit,
        _titleSprite->getPositionY(),
        _titleSprite->getContentSize().height,
        _titleSprite->getScale(),
        _startMenu->getPositionY(),
        _startItem->getContentSize().height,
        _startItem->getScale(),
        _buttonMenu->getPositionY(),
        rowReferenceHeight,
        rowButtons.empty() ? 0.0f : displayedHeight(rowButtons.back()),
    });
    _titleSprite->setPositionY(fit.logoY);
    _titleSprite->setScale(fit.logoScale);
    _startMenu->setPositionY(fit.startY);
    _startItem->setScale(fit.startScale);
    _buttonMenu->setPositionY(fit.rowY);
    // A factor on top of each button's own scale, whereas the logo and the start button above
    // receive a new scale outright.
    scaleRowButtons(_buttonMenu, fit.rowButtonFactor);
    finishButtonRow();
}

void MainMenuScene::finishButtonRow() {
    // Runs after the fit, since the row's landscape height is worked out from the start menu's
    // fitted position.
    if (isLandscape()) {
        scaleRowButtons(_buttonMenu, kLandscapeButtonFactor);
        _buttonMenu->setPositionY(landscapeY(_buttonMenu->getPosition(), _startMenu->getPosition(), this));
    }
    // Aligned last, when the set of buttons and their scales are final.
    _buttonMenu->alignItemsHorizontallyWithPadding(0);
    addChild(_buttonMenu);
}

void MainMenuScene::addController() {
    _controller = FireTVController::addToScreenOnTV(this, kControllerZ);
    // A null controller is a normal case: the same pointer goes on to the top panel, the input
    // listeners and the panels opened later.
    if (_controller != nullptr) {
        _controller->getMenuController()->addMenuItems(_startMenu);
    }
}

void MainMenuScene::addTopPanel() {
    _topPanel = TopPanelDisplay::create(true, _controller);
    if (_topPanel != nullptr) {
        addChild(_topPanel, kTopPanelZ);
        _topPanel->resetHorizontalPosition();
    }
}

void MainMenuScene::addCreditsButton() {
    MenuItemSprite* credits = createButton(kCreditsButton, kCreditsButtonPressed, kCreditsTag, 1);
    _creditsMenu = Menu::create({credits});
    _creditsMenu->setPosition(VisibleRect::rightTop() + Vec2(-120, -58));
    addChild(_creditsMenu, kCreditsZ);
}

void MainMenuScene::addInputListeners() {
    // The hub is a child of this screen, so it outlives the listeners.
    ScreenInputListeners::addTo(this, _controller, [this] { delayKeyBackClicked(); });
}

void MainMenuScene::addEventListeners() {
    // Events are matched by their text, so a name changed here or at the sender simply goes
    // unheard.
    listenToCustomEvent(this, "EventUpdateSoundButton", [this] { updateSoundButton(); });
    listenToCustomEvent(this, "EventOpenedShop", [this] { shopOpened(); });
    listenToCustomEvent(this, "EventClosedShop", [this] { shopClosed(); });
    listenToCustomEvent(this, "EventCloseOurAD", [this] { delayClosedOurFullAD(); });
}

void MainMenuScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Asks only while the helper still reports -1. A return to the menu with a known score makes
    // no request here.
    if (Helper::getEnableGameCenter() && GameCenterHelper::getTopScore() == -1) {
        GameCenterHelper::loadTopScore();
    }
    if (Helper::getEnableTwitter()) {
        Common::preloadShareImagePictures(); // decoded by the time the picture is drawn
        // Draws the share picture once ahead of time. share() does not depend on it and draws its
        // own.
        scheduleOnce([this](float dt) { saveSharedImage(dt); }, kShareImageDelay, "saveSharedImage");
    }
    // Tests for 1 where asksForConsent tests for 0, so while the question is still open the menu
    // starts without this banner.
    if (Settings::getInteger("AgreePolicy") == 1) {
        ADHelper::showAdBanner(bannerUnit().c_str());
    }
    displayPolicy(0);
    Common::preloadResourceAsyncShop();
    GameScene::preloadPictures(); // Play's round draws its first frame whole
    // The answers arrive through IAPHelper::setPrice, which posts EventUpdateShopPrice when the
    // required prices are there.
    IAPHelper::requestPrices();
}

// Any stored value but 0 counts as answered, and a Fire TV is not asked at all.
bool MainMenuScene::asksForConsent() { return !Helper::getIsFireTV() && Settings::getInteger("AgreePolicy") == 0; }

void MainMenuScene::displayPolicy(float) {
    if (!asksForConsent()) {
        return;
    }
    if (PolicyPanel* policy = PolicyPanel::create()) {
        addChild(policy, PolicyPanel::kZOrder, PolicyPanel::kName);
    }
}

// --- buttons ---------------------------------------------------------------------------------

void MainMenuScene::menuCallBack(Ref* sender) {
    // The tags come from createButton. The cast is unchecked, so this callback may be given nodes
    // only.
    switch (static_cast<Node*>(sender)->getTag()) {
    case kStartTag:
        startGame();
        break;
    case kCreditsTag:
        openCredits();
        break;
    case kSoundTag:
        openSoundPanel();
        break;
    case kLeaderboardTag:
        GameCenterHelper::openScoreLeaderboard();
        break;
    case kShareTag:
        share();
        break;
    default:
        break;
    }
    // Sounds after the action whatever it did, so a tap on start that only finds the tip already
    // open is heard too.
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
}

void MainMenuScene::startGame() {
    if (NotificationShop::getInstance()->getEnableStartGame()) {
        Director::getInstance()->replaceScene(GameScene::createScene());
        return;
    }
    // The wallet allows no start, so the tip is shown instead of a round. The test by name keeps
    // repeated taps from stacking a second one.
    if (getChildByName(ElixierEmptyTip::kName) != nullptr) {
        return;
    }
    ElixierEmptyTip* tip = ElixierEmptyTip::create(_controller);
    if (tip == nullptr) {
        return;
    }
    addChild(tip, kElixierTipZ, ElixierEmptyTip::kName);
    slideInPanel(tip, tip->getSlidePanel(), tip->getPanelPos());
    tip->setSlideManager(_slideManager);
}

void MainMenuScene::openCredits() {
    AboutPanel* credits = AboutPanel::create(_controller);
    if (credits == nullptr) {
        return;
    }
    addChild(credits, AboutPanel::kZOrder, AboutPanel::kName);
    slideInPanel(credits, credits->getSlidePanel(), AboutPanel::getPanelPos());
    credits->setSlideManager(_slideManager);
}

void MainMenuScene::slideInPanel(Node* panel, Node* slidePanel, Vec2 target) {
    // The distance from the anchor to the panel's upper edge, so the panel waits with that edge
    // exactly on the bottom of the screen. With height 600, scale 0.5 and anchor 0.5 it is 600 *
    // 0.5 * 0.5 = 150.
    const float below =
        slidePanel->getContentSize().height * slidePanel->getScaleY() * (1 - slidePanel->getAnchorPoint().y);
    slidePanel->setPosition(VisibleRect::bottom() - Vec2(0, below));
    if (isLandscape()) {
        // The height left for a panel. With a window 1080 high, a landscape scale of 0.5 and a
        // bubble diameter of 90, it is 1080 - 90 - 90 = 900.
        const float room = Director::getInstance()->getWinSize().height - 180 * Helper::getHorizontallyScale() -
                           GamePerferences::getBubbleShowDiameter();
        const float height = slidePanel->getContentSize().height;
        // A panel 1000 high would get the scale 900 / 1000 = 0.9, while one that fits keeps its
        // own. The test for a positive height also keeps the division away from zero.
        if (height > 0 && room < height) {
            slidePanel->setScale(room / height);
        }
        slidePanel->setPositionY(landscapeY(slidePanel->getPosition(), VisibleRect::bottom(), panel));
        target.y = landscapeY(target, VisibleRect::top(), this);
    }
    _slideManager->slideIn(slidePanel, target);
}

void MainMenuScene::openSoundPanel() {
    Vec2 point = _soundItem->getParent()->convertToWorldSpace(_soundItem->getPosition());
    if (isLandscape()) {
        // The panel becomes a child of this layer, which is scaled in landscape, so the world
        // point is brought back into the layer's space. In portrait the world point is passed on
        // as it is.
        point = convertToNodeSpace(point);
    }
    if (SoundMenuPanel* panel = SoundMenuPanel::create(point, _soundItem->getScale(), _controller, false)) {
        addChild(panel, SoundMenuPanel::kZOrder, SoundMenuPanel::kName);
    }
    GoogleAnalyticsHelper::clickSoundEvent();
}

void MainMenuScene::share() {
    const std::string link = TwitterHelper::getShareLink();
    const std::string text =
        Common::replacePlaceholderString(LocalizedStrings::getStringByKey("TwitterShareDefaultString"), "<link>", link);
    Common::saveBestScoreImage(-1);
    // The picture is written in the background: the share goes out once it is complete.
    Common::shareBestScoreImage([text, link](const std::string& picture) {
        // Text and link are captured by value, because this may run after share() has returned and
        // its locals are gone.
        TwitterHelper::shared(text.c_str(), picture.c_str(), link.c_str());
    });
    GoogleAnalyticsHelper::clickTwitterMenuEvent();
}

void MainMenuScene::saveSharedImage(float) { Common::saveBestScoreImage(-1); }

void MainMenuScene::updateSoundButton() {
    if (_soundItem == nullptr) {
        return;
    }
    PanelLayout::showSoundSwitches(_soundItem);
}

// --- back key --------------------------------------------------------------------------------

void MainMenuScene::delayKeyBackClicked() {
    scheduleOnce([this](float dt) { keyBackClicked(dt); }, kBackKeyDelay, "keyBackClicked");
}

void MainMenuScene::keyBackClicked(float) {
    // One press deals with one panel and returns, in the order house ad, shop, tip, sound, scores.
    // The house ad is removed by name first, and removeOurFullAD then sees to the banner.
    if (getChildByName(OurADScene::kName) != nullptr) {
        removeChildByName(OurADScene::kName);
        removeOurFullAD(0);
        return;
    }
    // A dynamic_cast of a null child gives null, so a panel that is not open just leads on to the
    // next test.
    if (auto* shop = dynamic_cast<ShopLayer*>(getChildByName(ShopLayer::kName))) {
        shop->closedBtnClicked();
        log("main key back 1");
        return;
    }
    if (auto* tip = dynamic_cast<ElixierEmptyTip*>(getChildByName(ElixierEmptyTip::kName))) {
        tip->closedBtnClicked();
        log("main key back 2");
        return;
    }
    if (auto* sound = dynamic_cast<SoundMenuPanel*>(getChildByName(SoundMenuPanel::kName))) {
        // A sound panel that may not be removed yet still uses up the key press, which must not
        // fall through to the exit below.
        if (sound->getIsEnabledRemove()) {
            log("main key back 5");
            sound->closedPanel();
        }
        log("main key back 6");
        return;
    }
    // LocalScoresPanel::showOverRunningScene adds its panel to the scene's tag-0 layer, so it is
    // found among this layer's children when the menu is that layer. The cast asks only for the
    // closing interface.
    if (auto* scores = dynamic_cast<ClosablePanel*>(getChildByName(LocalScoresPanel::kName))) {
        scores->closedBtnClicked();
        return;
    }
    log("main key back exit");
    // Reached when none of the panels tested above is open. The notification call has to come
    // before end().
    NotificationHelper::notification();
    Director::getInstance()->end();
}

// --- banner and house ad ---------------------------------------------------------------------

void MainMenuScene::shopOpened() { ADHelper::removeAdBanner(); }

void MainMenuScene::shopClosed() { ADHelper::showAdBanner(bannerUnit().c_str()); }

void MainMenuScene::showOurFullAD() {
    // The name is what keyBackClicked looks for. The banner taken down below returns through
    // removeOurFullAD, by way of the back key or EventCloseOurAD.
    if (OurADScene* houseAd = OurADScene::create()) {
        addChild(houseAd, OurADScene::kZOrder, OurADScene::kName);
    }
    ADHelper::removeAdBanner();
}

void MainMenuScene::delayClosedOurFullAD() {
    // Despite its name, the scheduled call only brings the banner back. It does not take the ad's
    // node off this layer, as the back key does itself.
    scheduleOnce([this](float dt) { removeOurFullAD(dt); }, kBackKeyDelay, "removeOurFullAD");
}

void MainMenuScene::removeOurFullAD(float) {
    // The banner stays away while the shop is open.
    if (getChildByName(ShopLayer::kName) == nullptr) {
        ADHelper::showAdBanner(bannerUnit().c_str());
    }
}

void MainMenuScene::delayLoadLeaderboardScore() {
    scheduleOnce([this](float dt) { loadLeaderboardScore(dt); }, kBackKeyDelay, "loadLeaderboardScore");
}

// Asks without the test for -1 made on entering, so a score already known is requested anew.
void MainMenuScene::loadLeaderboardScore(float) { GameCenterHelper::loadTopScore(); }
