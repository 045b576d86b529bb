/*
 * Builds a modal panel over its parent screen and turns its buttons into wallet actions. The build
 * order matters: the menus are children of the panel, and the event listeners and the controller
 * need the menu items already made. Presses arrive in menuCallback, which sends them by tag to
 * refill, sharing or closing. Refill and sharing both end in closedBtnClicked, which hands the
 * panel to the slide manager; the tip takes itself off the screen once the slide has ended. Wallet
 * and sharing changes made while the tip is open reach it through custom events.
 */
#include "screens/ElixierEmptyTip.h"

#include <algorithm>

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/ScreenDimmer.h"
#include "MyUtils/SlideInOutManager.h"
#include "MyUtils/SpriteColorUtils.h"
#include "MyUtils/VisibleRect.h"
#include "engine/actions/InstantActions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/TwitterHelper.h"
#include "screens/NodeEvents.h"
#include "screens/NotificationShop.h"
#include "screens/PanelLabel.h"
#include "screens/ShopLayer.h"

using namespace engine;

namespace {

constexpr const char* kPanelPicture = "panels/empty_panel2.png";
constexpr const char* kBackgroundName = "whiteBG";
constexpr int kRefillElixier = 5;
constexpr float kTitleScale = 1.3f;
constexpr float kTitleGap = 10;

NotificationShop* wallet() { return NotificationShop::getInstance(); }

// Both conditions must hold: no free play is running and the stock is below the wallet's maximum.
// addMenus asks this for the button's first state and the wallet event asks it again later.
bool refillAllowed() {
    return !wallet()->getIsEnableFree() && wallet()->getElixierNum() < NotificationShop::kMaxElixier;
}

} // namespace

ElixierEmptyTip* ElixierEmptyTip::create(FireTVController* controller) {
    return createAutoreleased(new ElixierEmptyTip,
                              [&](ElixierEmptyTip* tip) { return tip->initWithController(controller); });
}

ElixierEmptyTip::~ElixierEmptyTip() {
    // The listener was registered with a fixed priority and no node, so it does not belong to this
    // layer and has to be taken out by hand. It is null if init failed before reaching it. The
    // release pairs with the retain in initWithController.
    if (_touchListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
    Director::getInstance()->getTextureCache()->removeTextureForKey(kPanelPicture);
    // The hub gets raw pointers to the menus and to this delegate, so all three leave it before
    // they go. The held reference keeps the hub alive until here, even when the screen has already
    // dropped it.
    if (_controller) {
        _controller->getMenuController()->removeMenuItems(_optionMenu);
        _controller->getMenuController()->removeMenuItems(_closeMenu);
        _controller->removeFireTVControllerDelegate(this);
    }
}

bool ElixierEmptyTip::initWithController(FireTVController* controller) {
    if (!Layer::init()) {
        return false;
    }
    _controller = controller;
    addBackground();
    addPanel();
    addMenus();

    _touchListener = EventListenerTouchOneByOne::create();
    // Our own reference, so that the destructor can still name the listener when it removes it.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, is what makes the tip modal. The tip's own
    // menus sit at -1001, ahead of this listener at -1000, so their buttons are asked first and
    // still work.
    _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener, kTouchPriority);
    listenToEvents();

    // Comes after addMenus, because both menus must exist before the cursor can be given them.
    if (_controller) {
        _controller->getMenuController()->addMenuItems(_optionMenu);
        _controller->getMenuController()->addMenuItems(_closeMenu);
        _controller->addFireTVControllerDelegate(this);
    }
    return true;
}

// Lies at z 0 under the panel at z 1. The name is how setWhiteBGVisible finds it again.
void ElixierEmptyTip::addBackground() { addChild(ScreenDimmer::create(), 0, kBackgroundName); }

void ElixierEmptyTip::addPanel() {
    _slidePanel = Sprite::create(kPanelPicture);
    _slidePanel->setPosition(getPanelPos());
    // Leaves 200 units of the visible height free and only ever shrinks. With 1920 visible the
    // room is 1720, so a panel 2000 high gets the scale 0.86, while one 1500 high keeps its size.
    // Children are placed by the unscaled content size and shrink along with the panel.
    const float room = VisibleRect::getVisibleRect().size.height - 200;
    const Size size = _slidePanel->getContentSize();
    if (size.height > room) {
        _slidePanel->setScale(room / size.height);
    }
    addChild(_slidePanel, 1);
    // The title wraps at 65 % of the panel's width, measured on the panel, whatever its scale.
    _title =
        PanelLabel::addTo(_slidePanel, "fonts/panel_pink.fnt", LocalizedStrings::getStringByKey("NoBottle"),
                          Vec2(size.width * 0.5f, size.height * 0.78f), kTitleScale, size.width * 0.65f / kTitleScale);
}

MenuItemSprite* ElixierEmptyTip::createOptionItem(const char* picture, const char* pressedPicture, const char* textKey,
                                                  bool withPrice, int tag) {
    // The picture for the disabled state is made from the normal one; if that yields nothing, a
    // plain copy stands in, so the loop below has three images to label.
    Sprite* disabled = SpriteColorUtils::createWhiteSprite(picture);
    Sprite* images[] = {Sprite::create(picture), Sprite::create(pressedPicture),
                        disabled != nullptr ? disabled : Sprite::create(picture)};
    const std::string text = LocalizedStrings::getStringByKey(textKey);
    // The menu item shows one of the three images at a time, so each needs its own text and price.
    // On an image 500 wide the text is centred at 315 and held to 310, which spans 160 to 470 and
    // leaves the left end, around 85, to the price.
    for (Sprite* image : images) {
        const Size size = image->getContentSize();
        Label* label = PanelLabel::addTo(image, "fonts/button_white.fnt", text,
                                         Vec2(size.width * 0.63f, size.height * 0.45f), 1.2f);
        PanelLabel::shrinkToWidth(label, size.width * 0.62f);
        if (withPrice) {
            PanelLabel::addTo(image, "fonts/button_whitepink.fnt", LocalizedStrings::getStringByKey("ElixierPrice4"),
                              Vec2(size.width * 0.17f, size.height * 0.3f), 0.9f);
        }
    }
    MenuItemSprite* item =
        MenuItemSprite::create(images[0], images[1], images[2], [this](Ref* sender) { menuCallback(sender); });
    item->setTag(tag);
    item->setScale(1.2f);
    return item;
}

void ElixierEmptyTip::addMenus() {
    _refillItem = createOptionItem("keinElexierMehr/refill_button.png", "keinElexierMehr/refill_button_pressed.png",
                                   "RefillString", true, kRefillTag);
    Vector<MenuItem*> options;
    options.pushBack(_refillItem);
    if (Helper::getEnableTwitter()) {
        _shareItem = createOptionItem("keinElexierMehr/free_button.png", "keinElexierMehr/free_button_pressed.png",
                                      "TwitterFree", false, kShareTag);
        // The button is shown even when sharing earns nothing at the moment; it is then merely
        // disabled. When sharing is switched off altogether, _shareItem stays null and later uses
        // have to test for it.
        _shareItem->setEnabled(TwitterHelper::isEnableGetElixierBySharedTwitter());
        options.pushBack(_shareItem);
    }
    _refillItem->setEnabled(refillAllowed());

    const Size panel = _slidePanel->getContentSize();
    _optionMenu = MenuWithFixedTouch::createWithArray(options);
    _optionMenu->alignItemsVerticallyWithPadding(20);
    _optionMenu->setPosition(panel.width * 0.5f, panel.height * 0.3f);
    _optionMenu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
    _slidePanel->addChild(_optionMenu);

    MenuItemImage* close = MenuItemImage::create("shopScreen/closed_button.png", "shopScreen/closed_button_pressed.png",
                                                 [this](Ref* sender) { menuCallback(sender); });
    close->setTag(kCloseTag);
    Vector<MenuItem*> closeItems;
    closeItems.pushBack(close);
    _closeMenu = MenuWithFixedTouch::createWithArray(closeItems);
    _closeMenu->setPosition(panel.width - 125, panel.height - 200);
    _closeMenu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
    _slidePanel->addChild(_closeMenu);
    if (_title != nullptr) {
        // A long title (Spanish) wraps before it reaches the close button.
        const float clear = PanelLabel::widthLeftOf(_title, close, kTitleGap) / kTitleScale;
        // Both widths are in the label's own units, before its scale of 1.3. The smaller one wins,
        // so this can only narrow the title: with 500 set by addPanel and 585 clear on the panel,
        // 585 / 1.3 = 450 becomes the limit.
        _title->setMaxLineWidth(std::min(_title->getMaxLineWidth(), clear));
    }
}

void ElixierEmptyTip::listenToEvents() {
    // This only switches the button off. A stock that falls again while the tip is open does not
    // bring the refill back; a new tip asks afresh.
    listenToCustomEvent(this, "EventUpdateElixierNumber", [this] {
        if (!refillAllowed()) {
            _refillItem->setEnabled(false);
        }
    });
    if (_shareItem != nullptr) {
        listenToCustomEvent(this, "EventSharedTwitter", [this] { _shareItem->setEnabled(false); });
    }
}

Vec2 ElixierEmptyTip::getPanelPos() const { return GamePerferences::getPanelFinalPosition(); }

void ElixierEmptyTip::setWhiteBGVisible(bool visible) {
    if (Node* background = getChildByName(kBackgroundName)) {
        background->setVisible(visible);
    }
}

void ElixierEmptyTip::menuCallback(Ref* sender) {
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
    // The sender must be a Node, as the cast is unchecked. Any tag other than refill and share
    // closes the tip, the close button's included.
    switch (static_cast<Node*>(sender)->getTag()) {
    case kRefillTag:
        refill();
        break;
    case kShareTag:
        shareForElixier();
        break;
    default:
        closedBtnClicked();
        break;
    }
}

void ElixierEmptyTip::refill() {
    // With fewer rubine than the price nothing is charged. With exactly 100 the refill goes
    // through and leaves none.
    if (wallet()->getRubineNum() < kRefillCost) {
        if (getParent() != nullptr) {
            // The shop is put on the tip's parent and not on the tip, since the tip leaves right
            // after and would take the shop with it.
            ShopLayer::openOn(getParent(), _controller.get(), true);
        }
        closedBtnClicked();
        return;
    }
    // The payment comes first and the && stops there if it fails, so no elixier is added unpaid.
    // The step reports success only when both changes went through.
    wallet()->keepWhole([] { return wallet()->addRubineNum(-kRefillCost) && wallet()->addElixierNum(kRefillElixier); });
    GoogleAnalyticsHelper::clickElixierEvent();
    if (_shareItem != nullptr) {
        // Closing can be refused while another panel is still sliding. The tip then stays up, and
        // its share button is already off.
        _shareItem->setEnabled(false);
    }
    closedBtnClicked();
}

void ElixierEmptyTip::shareForElixier() {
    Common::saveBestScoreImage(-1);
    const std::string link = TwitterHelper::getShareLink();
    const std::string text =
        Common::replacePlaceholderString(LocalizedStrings::getStringByKey("TwitterShareDefaultString"), "<link>", link);
    // The text and the link are captured by value and the tip is not captured at all, so the
    // callback does not depend on the tip, which closes below.
    Common::shareBestScoreImage([text, link](const std::string& picture) {
        TwitterHelper::shared(text.c_str(), picture.c_str(), link.c_str());
    });
    TwitterHelper::sharedSuccess();
    GoogleAnalyticsHelper::clickTwitterEvent();
    closedBtnClicked();
}

void ElixierEmptyTip::closedBtnClicked() {
    // A second press while the panel slides out would announce the closing twice.
    if (_closing) {
        return;
    }
    if (_slideManager != nullptr) {
        // Refused while the panel before the tip is still leaving: nothing changes, and the
        // next press closes it.
        if (!_slideManager->slideOut(_slidePanel, CallFunc::create([this] { closedTip(); }))) {
            return;
        }
        _closing = true;
    } else {
        // Set before closedTip, because removing the tip from its parent may destroy it, and no
        // member may be written after that.
        _closing = true;
        closedTip();
    }
    // Reached once per tip, as a refused slide returns earlier. It uses no member, since without a
    // slide manager the tip may be gone by now. With one, the event goes out when the slide
    // starts, not when it ends.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EventCloseElixierTip");
}

void ElixierEmptyTip::closedTip() { removeFromParent(); }
