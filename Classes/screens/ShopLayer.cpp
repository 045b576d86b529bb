/*
 * Shows a modal shop with two tabs, one selling rubine packs through the store and one trading
 * rubines for play. Building fills both tabs, then adds the headers, the close button and the
 * listeners; later steps use nodes of earlier ones, so the order matters. Every button ends in
 * menuCallback, which tells them apart by tag, and _items finds a button again by the same tag.
 * Balances live in the wallet and prices in IAPHelper; their events bring buttons and labels up to
 * date. In landscape, resetHorizontalPosition lays the finished shop out again inside a column.
 */
#include "screens/ShopLayer.h"

#include <algorithm>

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/ScreenDimmer.h"
#include "MyUtils/Settings.h"
#include "MyUtils/SpriteColorUtils.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "screens/IAPHelper.h"
#include "screens/NodeEvents.h"
#include "screens/NotificationShop.h"
#include "screens/PanelLabel.h"
#include "screens/TopPanelDisplay.h"

using namespace engine;

namespace {

// The amount is only the text drawn on the button; the purchase goes by the product. Picture names
// and price keys do not follow the amount: product 2 shows 150 with picture 100 and key Price_100.
struct Pack {
    const char* product;
    const char* amount;
    const char* picture;
    const char* fallbackKey;
};
// The order counts: a pack's place gives its tag, kFirstPackTag plus the index, and menuCallback
// turns the tag back into the index.
const Pack kPacks[] = {
    {"1", "50", "shopScreen/50.png", "Price_50"},       {"2", "150", "shopScreen/100.png", "Price_100"},
    {"3", "400", "shopScreen/200.png", "Price_200"},    {"4", "900", "shopScreen/600.png", "Price_600"},
    {"5", "2000", "shopScreen/1200.png", "Price_1200"}, {"6", "5000", "shopScreen/2000.png", "Price_2000"},
};
constexpr const char* kRemoveADProduct = "7";
constexpr const char* kRemoveADFallbackKey = "Price_50_NoAD";

// The cost is what is compared and charged, while the player sees the picture and the text under
// priceKey, so a new price concerns all three.
struct Offer {
    int tag;
    const char* titleKey;
    const char* priceKey;
    const char* costPicture;
    int cost;
    NoElixierType length;
};
// Unlimited play; the refill (tag 12) is bought differently.
const Offer kFreePlayOffers[] = {
    {ShopLayer::kOneWeekTag, "ElixierTime1", "ElixierPrice1", "shopScreen/b2200.png", 2200, NoElixierType::OneWeek},
    {ShopLayer::kOneDayTag, "ElixierTime2", "ElixierPrice2", "shopScreen/b1200.png", 1200, NoElixierType::OneDay},
    {ShopLayer::kOneHourTag, "ElixierTime3", "ElixierPrice3", "shopScreen/b200.png", 200, NoElixierType::OneHour},
};

constexpr const char* kPackButton = "shopScreen/shopscreen_emptybutton.png";
constexpr const char* kPackButtonPressed = "shopScreen/shopscreen_emptybutton_pressed.png";
constexpr const char* kOfferButton = "shopScreen/buy_empty.png";
constexpr const char* kHeadingFont = "fonts/panel_pink.fnt";
constexpr const char* kWhiteFont = "fonts/button_white.fnt";
constexpr const char* kPriceFont = "fonts/upper_black.fnt";
// Tab headers and the rectangles that switch tabs, from the screen's top-left corner.
const Vec2 kRubineHeaderAt(795, -265);
const Vec2 kElixierHeaderAt(285, -265);
const Rect kRubineTabArea(550, -350, 500, 190);
const Rect kElixierTabArea(25, -350, 500, 190);
constexpr float kActiveHeader = 1.0f;
constexpr float kInactiveHeader = 0.85f;
constexpr float kPressedHeader = 0.7f;
// The remote's centre key presses the headers less deep.
constexpr float kPressedHeaderByKey = 0.8f;
constexpr float kInactiveHeaderByKey = 0.9f;
constexpr float kHeadingDepth = 520;
constexpr float kOffersBelowHeading = 160;
constexpr const char* kHeaderParts = "parts";
constexpr const char* kTabPicture = "picture";
constexpr const char* kTabContent = "content";
constexpr const char* kDarkSides = "darkSides";

// Used without a null check, so the wallet must exist before a shop is created and for as long as
// it is open.
NotificationShop* wallet() { return NotificationShop::getInstance(); }

void post(const char* event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

Sprite* addPicture(Node* parent, const char* file, Vec2 at, float scale = 1) {
    Sprite* picture = Sprite::create(file);
    picture->setPosition(at);
    picture->setScale(scale);
    parent->addChild(picture);
    return picture;
}

// If the recoloured copy cannot be made, the plain picture stands in, and the disabled look then
// matches the enabled one.
Sprite* whiteCopy(const char* file) {
    Sprite* copy = SpriteColorUtils::createWhiteSprite(file);
    return copy != nullptr ? copy : Sprite::create(file);
}

// The contents keep their portrait layout, measured from the top centre, and shrink with
// the screen's height; never wider than the screen.
float contentScale() { return std::min(GamePerferences::getShowAllScale(), 1.0f); }

// One image of a pack: the amount, the pack's picture and the price on a button.
struct PackFace {
    float amountX;
    float amountScale;
    float pictureScale;
    float priceX; // fraction of the width
    float priceScale;
};
constexpr PackFace kNormalPack{120, 1.0f, 1.0f, 0.87f, 0.9f};
// When pressed, the amount moves 40 points right and the price 4 percent of the width left, all a
// little smaller, so the contents seem to sink toward the middle.
constexpr PackFace kPressedPack{160, 0.9f, 0.9f, 0.83f, 0.8f};
// The share of the ribbon's width between its ends a text on it may fill.
constexpr float kRibbonTextShare = 0.8f;
// Of the room between a price's centre and the button's edge, taken twice, what it may fill.
constexpr float kPriceRoomShare = 0.9f;

// Returns the price label so that a later price can be written into it, or null when there is no
// price text or no font.
Label* decoratePack(Sprite* image, const PackFace& face, const std::string& amount, const char* picture,
                    const std::string& price) {
    const Size size = image->getContentSize();
    Label* amountLabel =
        PanelLabel::addTo(image, kWhiteFont, amount, Vec2(face.amountX, size.height * 0.5f), face.amountScale);
    // The limit is the room around the amount's centre: 2 * 120 - 20 = 220 points on the normal
    // face, 300 on the pressed one. A wider text gets its left edge at 40 or 80 instead and is
    // kept within 30 percent of the button.
    if (amountLabel != nullptr && amountLabel->getContentSize().width * face.amountScale > 2 * face.amountX - 20) {
        // Longer texts ("Remove ads") start at the left edge instead of centring on it.
        amountLabel->setAnchorPoint(Vec2(0, 0.5f));
        amountLabel->setPositionX(face.amountX - 80);
        PanelLabel::shrinkToWidth(amountLabel, size.width * 0.3f);
    }
    // The picture follows half of the amount's shift: 0 on the normal face, (160 - 120) / 2 = 20
    // points on the pressed one.
    addPicture(image, picture,
               Vec2(size.width * 0.45f + (face.amountX - kNormalPack.amountX) * 0.5f, size.height * 0.5f + 15),
               face.pictureScale);
    if (price.empty()) {
        return nullptr;
    }
    // On a button 1000 wide the normal price is centred at 870, so 130 is free to its right; twice
    // that times 0.9 allows 234 points.
    Label* priceLabel = PanelLabel::addTo(image, kPriceFont, price, Vec2(size.width * face.priceX, size.height * 0.5f),
                                          face.priceScale);
    // Centred near the right edge, a long price ("1.099,99 TL") shrinks to stay on the button.
    PanelLabel::shrinkToWidth(priceLabel, 2 * (1 - face.priceX) * size.width * kPriceRoomShare);
    return priceLabel;
}

} // namespace

ShopLayer* ShopLayer::create(FireTVController* controller) {
    return createAutoreleased(new ShopLayer, [&](ShopLayer* shop) { return shop->initWithController(controller); });
}

ShopLayer* ShopLayer::openOn(Node* screen, FireTVController* controller, bool rubinePage) {
    ShopLayer* shop = create(controller);
    if (shop == nullptr) {
        return nullptr;
    }
    // The shop goes on the screen first, because resetHorizontalPosition reads its parent's scale.
    screen->addChild(shop, kScreenZOrder, kName);
    if (rubinePage) {
        shop->setRubineLayerVisiable(true);
    } else {
        shop->setElixierLayerVisiable(true);
    }
    if (Helper::getIsHorizontallyScreen()) {
        shop->resetHorizontalPosition();
    }
    return shop;
}

ShopLayer::~ShopLayer() {
    // The controller was given this shop and four menus, and must drop them before they are gone.
    if (_controller) {
        _controller->removeFireTVControllerDelegate(this);
        for (MenuWithFixedTouch* menu : {_offerMenu, _packMenu, _adMenu, _closeMenu}) {
            _controller->getMenuController()->removeMenuItems(menu);
        }
    }
    // A listener with a fixed priority belongs to no node, so it is not removed with the shop. The
    // release pairs with the retain in listenToTouches.
    if (_touchListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

bool ShopLayer::initWithController(FireTVController* controller) {
    if (!Layer::init()) {
        return false;
    }
    _controller = controller;
    // Asked for first; until the store has answered, the labels show fallback texts, and
    // EventUpdateShopPrice later replaces them.
    IAPHelper::requestPrices();
    initRubine();
    initElixier();
    // Set directly, since the tab setters also scale the headers, which do not exist yet.
    // initBtnLabel then turns to the elixier tab.
    _rubineLayer->setVisible(true);
    _elixierLayer->setVisible(false);

    _topPanel = TopPanelDisplay::create(false, nullptr);
    if (_topPanel != nullptr) {
        addChild(_topPanel, 1);
        _topPanel->scaleTopBGFullScreenWidth();
    }
    initBtnLabel();
    const Vec2 corner = VisibleRect::leftTop();
    _rubineRect = Rect(corner + kRubineTabArea.origin, kRubineTabArea.size);
    _elixierRect = Rect(corner + kElixierTabArea.origin, kElixierTabArea.size);
    addCloseButton();
    listenToTouches();
    listenToEvents();
    registerWithController();
    post("EventOpenedShop");
    return true;
}

// Returns the content node, whose origin is the screen's top centre, so y counts negative
// downwards. Callers reach the tab itself through the content's parent.
Node* ShopLayer::addTab(const char* name, const char* picture) {
    Node* tab = Node::create();
    addChild(tab, 0, name);
    Sprite* background = Sprite::create(picture);
    background->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    background->setPosition(VisibleRect::top());
    const float height = background->getContentSize().height;
    // The picture reaches the bottom of the tallest screens too.
    if (height > 0 && height < VisibleRect::getVisibleRect().size.height) {
        // A picture 1920 high on a screen 2400 high is stretched by 1.25, in height only.
        background->setScaleY(VisibleRect::getVisibleRect().size.height / height);
    }
    tab->addChild(background, 0, kTabPicture);

    Node* content = Node::create();
    content->setPosition(VisibleRect::top());
    content->setScale(contentScale());
    tab->addChild(content, 1, kTabContent);
    return content;
}

Node* ShopLayer::addHeading(Node* content, const char* key) {
    const float lineWidth = 1080 * 0.96f;
    // The wrap width is in the label's own points, so it is divided by the scale: 1036.8 / 0.8 =
    // 1296.
    Node* heading = PanelLabel::addTo(content, kHeadingFont, LocalizedStrings::getStringByKey(key),
                                      Vec2(0, -kHeadingDepth), 0.8f, lineWidth / 0.8f);
    return heading != nullptr ? heading : content;
}

MenuWithFixedTouch* ShopLayer::addMenu(Node* parent, const std::vector<MenuItem*>& items, int z) {
    Vector<MenuItem*> list;
    for (MenuItem* item : items) {
        list.pushBack(item);
    }
    MenuWithFixedTouch* menu = MenuWithFixedTouch::createWithArray(list);
    menu->setPosition(Vec2::ZERO);
    // A fixed priority, so that the items get their touches before the shop's own listener, which
    // claims every touch it is offered.
    menu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
    parent->addChild(menu, z);
    return menu;
}

void ShopLayer::initRubine() {
    Node* content = addTab("rubineLayer", "shopScreen/shopscreen_new_rubine_tab.png");
    _rubineLayer = content->getParent();
    addHeading(content, "RubineShopString1");

    std::vector<MenuItem*> packs;
    int tag = kFirstPackTag;
    for (const Pack& pack : kPacks) {
        packs.push_back(getRubineItem(pack.amount, pack.picture, pack.product, tag++, false));
    }
    _packMenu = addMenu(content, packs);
    _packMenu->alignItemsVerticallyWithPadding(1);
    const float itemHeight = packs.front()->getContentSize().height;
    // The aligned column is centred on the menu, so three items lie above its position and three
    // below. With items 150 high it stands at -520 - 450 - 100 = -1070.
    _packMenu->setPosition(0, -kHeadingDepth - 3 * itemHeight - 100);

    // Half of the five gaps of 1 is 2.5. With items 150 high, the column ends at -1522.5 and the
    // divider lies at -1582.5.
    const float columnBottom = _packMenu->getPositionY() - 3 * itemHeight - 2.5f;
    Sprite* divider = addPicture(content, "shopScreen/blue_henggang.png", Vec2(0, columnBottom - 60));
    // It keeps its own width on screen.
    divider->setScaleX(1 / contentScale());
    // One line on the ribbon, clear of its ends: a longer text shrinks rather than wraps.
    PanelLabel::shrinkToWidth(PanelLabel::addTo(content, kWhiteFont,
                                                LocalizedStrings::getStringByKey("RubineShopString2"),
                                                divider->getPosition(), 0.9f),
                              divider->getContentSize().width * divider->getScaleX() * kRibbonTextShare);

    MenuItemSprite* removeAD = getRubineItem(LocalizedStrings::getStringByKey("NoADs"), "shopScreen/removeads.png",
                                             kRemoveADProduct, kRemoveADTag, true);
    Sprite* restoreNormal = Sprite::create("shopScreen/shopscreen_emptybutton2.png");
    Sprite* restorePressed = Sprite::create("shopScreen/shopscreen_emptybutton2_pressed.png");
    const std::string restoreText = LocalizedStrings::getStringByKey("RestoreString");
    decoratePack(restoreNormal, kNormalPack, restoreText, "shopScreen/restore.png", "");
    decoratePack(restorePressed, kPressedPack, restoreText, "shopScreen/restore.png", "");
    MenuItemSprite* restore =
        MenuItemSprite::create(restoreNormal, restorePressed, [this](Ref* sender) { menuCallback(sender); });
    restore->setTag(kRestoreTag);
    _items[kRestoreTag] = restore;
    _adMenu = addMenu(content, {removeAD, restore});
    _adMenu->alignItemsVerticallyWithPadding(0);
    // Hidden only after the menu was aligned, so it keeps the lower place and the
    // remove-advertisements item stays the upper one.
    restore->setVisible(false);
    // The remove-advertisements item, the upper one, sits under the divider.
    _adMenu->setPosition(0, divider->getPositionY() - 45 - 20 - removeAD->getContentSize().height);
    // A purchase already on record disables the item from the start, as EventBuyADSuccess does
    // while the shop is open.
    if (Settings::getInteger("NoADByStore") == 1) {
        setBuyADBtnEnable(false);
    }
}

MenuItemSprite* ShopLayer::getRubineItem(const std::string& amount, const char* picture, const std::string& product,
                                         int tag, bool withDisabledImage) {
    const std::string price = getPrice(product);
    Sprite* normal = Sprite::create(kPackButton);
    Sprite* pressed = Sprite::create(kPackButtonPressed);
    // Every face of the button has its own price label; all go under the product, so one price
    // change reaches each look.
    std::vector<Label*>& labels = _priceLabels[product];
    labels.push_back(decoratePack(normal, kNormalPack, amount, picture, price));
    labels.push_back(decoratePack(pressed, kPressedPack, amount, picture, price));
    Sprite* disabled = nullptr;
    if (withDisabledImage) {
        disabled = whiteCopy(kPackButton);
        labels.push_back(decoratePack(disabled, kNormalPack, amount, picture, price));
    }
    // decoratePack gives null when a label was not made, and updatePrice writes to each entry
    // unchecked.
    std::erase(labels, nullptr);
    MenuItemSprite* item =
        MenuItemSprite::create(normal, pressed, disabled, [this](Ref* sender) { menuCallback(sender); });
    item->setTag(tag);
    _items[tag] = item;
    return item;
}

void ShopLayer::initElixier() {
    Node* content = addTab("elixierLayer", "shopScreen/shopscreen_new_elixier_tab.png");
    _elixierLayer = content->getParent();
    addHeading(content, "ElixierShopString");

    std::vector<MenuItem*> offers;
    for (const Offer& offer : kFreePlayOffers) {
        offers.push_back(getElixierItem(offer.titleKey, offer.priceKey, offer.costPicture, offer.tag));
    }
    // Added fourth, so layOutOffers puts the refill at the lower right.
    offers.push_back(getElixierItem("RefillString", "ElixierPrice4", "shopScreen/b100.png", kRefillTag));
    _offerMenu = addMenu(content, offers);

    layOutOffers(VisibleRect::getVisibleRect().size.width);
    checkElixierEnable();
}

void ShopLayer::layOutOffers(float availableWidth) {
    // One scale for all four: two rows fit between the heading (and the gap below it) and the
    // bottom, two columns across the available width.
    Node* content = _offerMenu->getParent();
    const Vector<Node*>& offers = _offerMenu->getChildren();
    const Size item = offers.at(0)->getContentSize();
    const float gapY = kOffersBelowHeading * content->getScale();
    const float headingY = content->getPositionY() - kHeadingDepth * content->getScale();
    // In screen units. With the heading at 1400, a gap of 160 and the bottom at 0, two rows share
    // 1190, or 595 each, so items 700 high get 0.85. Across 1080, two columns share 1020, or 510
    // each, so items 500 wide get 1.02; the smaller value, 0.85, wins.
    const float onScreen = std::min((headingY - gapY - VisibleRect::bottom().y - 50) / 2 / item.height,
                                    (availableWidth - 60) / 2 / item.width);
    // The items inherit the content's scale, so it is divided out: 0.6 on screen inside a content
    // at 0.8 needs 0.75.
    const float scale = onScreen / content->getScale();
    const float w = item.width * scale;
    const float h = item.height * scale;
    // The centre of the upper left item; the 10 is half of the 20 between the columns, which keeps
    // the pair centred on x = 0.
    const Vec2 first(-w * 0.5f - 10, -kHeadingDepth - kOffersBelowHeading - h * 0.5f);
    // One step for each offer, left to right and then the lower row; a fifth offer would need a
    // fifth step.
    const Vec2 steps[] = {Vec2::ZERO, Vec2(w + 20, 0), Vec2(0, -h), Vec2(w + 20, -h)};
    for (std::size_t i = 0; i < offers.size(); ++i) {
        offers.at(i)->setScale(scale);
        offers.at(i)->setPosition(first + steps[i]);
    }
}

MenuItemSprite* ShopLayer::getElixierItem(const char* titleKey, const char* priceKey, const char* costPicture,
                                          int tag) {
    // Normal, pressed and disabled. Each gets labels and pictures of its own, as a node can have
    // only one parent.
    Sprite* images[] = {Sprite::create(kOfferButton), Sprite::create("shopScreen/buy_empty_pressed.png"),
                        whiteCopy(kOfferButton)};
    const std::string title = LocalizedStrings::getStringByKey(titleKey);
    const std::string price = LocalizedStrings::getStringByKey(priceKey);
    for (Sprite* image : images) {
        const bool pressed = image == images[1];
        const Size size = image->getContentSize();
        Label* titleLabel =
            PanelLabel::addTo(image, kWhiteFont, title, Vec2(size.width * 0.5f, size.height * 0.875f), 1.0f);
        PanelLabel::shrinkToWidth(titleLabel, size.width * 0.85f);
        addPicture(image, costPicture, Vec2(size.width * 0.5f, size.height * 0.5f), pressed ? 0.95f : 1.0f);
        addPicture(image, pressed ? "shopScreen/buy_empty_rubin_pressed.png" : "shopScreen/buy_empty_rubin.png",
                   Vec2(size.width * 0.3f, size.height * 0.17f));
        PanelLabel::addTo(image, kPriceFont, price, Vec2(size.width * 0.56f, size.height * 0.17f),
                          pressed ? 0.95f : 1.0f);
    }
    MenuItemSprite* item =
        MenuItemSprite::create(images[0], images[1], images[2], [this](Ref* sender) { menuCallback(sender); });
    item->setTag(tag);
    _items[tag] = item;
    return item;
}

void ShopLayer::initBtnLabel() {
    const Vec2 corner = VisibleRect::leftTop();
    _rubineHeader = addHeader(corner + kRubineHeaderAt);
    Node* rubine = _rubineHeader->getChildByName(kHeaderParts);
    addPicture(rubine, "shopScreen/rubin.png", Vec2(-175, 0), 0.72f);
    PanelLabel::shrinkToWidth(
        PanelLabel::addTo(rubine, kHeadingFont, LocalizedStrings::getStringByKey("Rubine"), Vec2(50, 0), 1), 320);

    _elixierHeader = addHeader(corner + kElixierHeaderAt);
    Node* elixier = _elixierHeader->getChildByName(kHeaderParts);
    addPicture(elixier, "shopScreen/5.png", Vec2(-155, 0), 1.8f);
    PanelLabel::addTo(elixier, kHeadingFont, LocalizedStrings::getStringByKey("Elixier"), Vec2(50, 0), 1);
    // Both layers and both headers exist by now, so this brings visibility and header sizes into
    // step; openOn then picks the page asked for.
    setElixierLayerVisiable(true);
}

Node* ShopLayer::addHeader(Vec2 position) {
    // The header's own scale shows which tab is active; its parts carry the screen's scale.
    Node* header = Node::create();
    header->setPosition(position);
    header->addChild(Node::create(), 0, kHeaderParts);
    addChild(header, 1);
    return header;
}

void ShopLayer::addCloseButton() {
    MenuItemImage* close = MenuItemImage::create("shopScreen/closed_button.png", "shopScreen/closed_button_pressed.png",
                                                 [this](Ref* sender) { menuCallback(sender); });
    close->setTag(kCloseTag);
    close->setPosition(VisibleRect::rightTop() - Vec2(60, 58));
    _items[kCloseTag] = close;
    _closeMenu = addMenu(this, {close}, 10);
}

void ShopLayer::listenToTouches() {
    _touchListener = EventListenerTouchOneByOne::create();
    // Keeps the listener alive for the destructor, which still needs the pointer.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event*) {
        pressHeaderUnder(convertToNodeSpace(touch->getLocation()), kPressedHeader);
        return true; // nothing under the shop hears a touch
    };
    _touchListener->onTouchMoved = [this](Touch* touch, Event*) {
        const Vec2 point = convertToNodeSpace(touch->getLocation());
        if (_rubineRect.containsPoint(point) || _elixierRect.containsPoint(point)) {
            pressHeaderUnder(point, kPressedHeader);
        } else {
            // Off both headers the press is undone by giving each header the size that fits the
            // tab on show.
            const bool rubineShown = _rubineLayer->isVisible();
            _rubineHeader->setScale(rubineShown ? kActiveHeader : kInactiveHeader);
            _elixierHeader->setScale(rubineShown ? kInactiveHeader : kActiveHeader);
        }
    };
    // Where the finger lifts decides, not where it began, so sliding off both headers cancels the
    // switch and sliding onto one makes it.
    _touchListener->onTouchEnded = [this](Touch* touch, Event*) {
        showTabUnder(convertToNodeSpace(touch->getLocation()), kActiveHeader, kInactiveHeader);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener, kTouchPriority);
}

// Only the header of the hidden tab reacts; the one on show has nothing to switch to.
void ShopLayer::pressHeaderUnder(Vec2 point, float pressedScale) {
    if (_rubineRect.containsPoint(point) && !_rubineLayer->isVisible()) {
        _rubineHeader->setScale(pressedScale);
    } else if (_elixierRect.containsPoint(point) && !_elixierLayer->isVisible()) {
        _elixierHeader->setScale(pressedScale);
    }
}

void ShopLayer::showTabUnder(Vec2 point, float activeScale, float otherScale) {
    if (_rubineRect.containsPoint(point)) {
        setRubineLayerVisiable(true);
        // Set after the tab setter, which applies the touch sizes: the remote passes a larger size
        // for the inactive header, 0.9 instead of 0.85.
        _rubineHeader->setScale(activeScale);
        _elixierHeader->setScale(otherScale);
    } else if (_elixierRect.containsPoint(point)) {
        setElixierLayerVisiable(true);
        _rubineHeader->setScale(otherScale);
        _elixierHeader->setScale(activeScale);
    }
}

void ShopLayer::listenToEvents() {
    listenToCustomEvent(this, "EventUpdateElixierNumber", [this] {
        // The refill is never enabled here: that waits for a rubine change.
        if (wallet()->getIsEnableFree() || wallet()->getElixierNum() > 0) {
            _items[kRefillTag]->setEnabled(false);
        }
    });
    // Spending or gaining rubines can change what is affordable, so every offer is judged again.
    listenToCustomEvent(this, "EventUpdateRubineNumber", [this] { checkElixierEnable(); });
    listenToCustomEvent(this, "EventUpdateShopPrice", [this] { updatePrice(); });
    listenToCustomEvent(this, "EventBuyADSuccess", [this] { setBuyADBtnEnable(false); });
}

void ShopLayer::registerWithController() {
    if (!_controller) {
        return;
    }
    _controller->addFireTVControllerDelegate(this);
    for (MenuWithFixedTouch* menu : {_offerMenu, _packMenu, _adMenu, _closeMenu}) {
        _controller->getMenuController()->addMenuItems(menu);
    }
}

// Needs a controller, which the callers test for first. The result is in the shop's own space,
// like the tab rectangles.
Vec2 ShopLayer::cursorPoint() const {
    return convertToNodeSpace(_controller->getMenuController()->getCursorWorldPosition());
}

void ShopLayer::executeKeyPadEvent(MyGameControllerKeyEvent event) {
    if (!_controller) {
        return;
    }
    // Press and release mirror a finger going down and lifting: the first sinks the header under
    // the cursor, the second switches the tab.
    if (event == GKEY_DPAD_CENTER_PRESS) {
        pressHeaderUnder(cursorPoint(), kPressedHeaderByKey);
    } else if (event == GKEY_DPAD_CENTER_RELEASE) {
        showTabUnder(cursorPoint(), kActiveHeader, kInactiveHeaderByKey);
    }
}

// True only over the header of the hidden tab, where the centre key would change something.
bool ShopLayer::checkIsCursorOnMenu() {
    if (!_controller) {
        return false;
    }
    const Vec2 point = cursorPoint();
    return (_rubineRect.containsPoint(point) && !_rubineLayer->isVisible()) ||
           (_elixierRect.containsPoint(point) && !_elixierLayer->isVisible());
}

void ShopLayer::setRubineLayerVisiable(bool show) {
    _rubineLayer->setVisible(show);
    _elixierLayer->setVisible(!show);
    _rubineHeader->setScale(kActiveHeader);
    _elixierHeader->setScale(kInactiveHeader);
}

void ShopLayer::setElixierLayerVisiable(bool show) {
    _rubineLayer->setVisible(!show);
    _elixierLayer->setVisible(show);
    _rubineHeader->setScale(kInactiveHeader);
    _elixierHeader->setScale(kActiveHeader);
}

void ShopLayer::closedBtnClicked() {
    // Announced before the removal, which may destroy the shop.
    post("EventClosedShop");
    removeFromParent();
}

std::string ShopLayer::getPrice(const std::string& product) {
    const std::string price = IAPHelper::getPrice(product);
    // Both are needed: the store must have priced everything and have a text for this product.
    if (IAPHelper::isGetAllPrice() && !price.empty()) {
        return price;
    }
    // Until the store has priced everything, no store price is shown.
    for (const Pack& pack : kPacks) {
        if (product == pack.product) {
            return LocalizedStrings::getStringByKey(pack.fallbackKey);
        }
    }
    return LocalizedStrings::getStringByKey(kRemoveADFallbackKey);
}

void ShopLayer::updatePrice() {
    for (auto& [product, labels] : _priceLabels) {
        const std::string price = getPrice(product);
        for (Label* label : labels) {
            label->setString(price);
        }
    }
}

// With 1200 rubines the day and the hour can be bought and the week, at 2200, cannot. The refill
// also requires that no unlimited play is running and that the elixier is used up.
void ShopLayer::checkElixierEnable() {
    const int rubine = wallet()->getRubineNum();
    for (const Offer& offer : kFreePlayOffers) {
        _items[offer.tag]->setEnabled(rubine >= offer.cost);
    }
    _items[kRefillTag]->setEnabled(!wallet()->getIsEnableFree() && wallet()->getElixierNum() <= 0 &&
                                   rubine >= kRefillCost);
}

void ShopLayer::setBuyADBtnEnable(bool enable) {
    if (_adMenu == nullptr) {
        return;
    }
    for (Node* child : _adMenu->getChildren()) {
        static_cast<MenuItem*>(child)->setEnabled(enable);
    }
}

MenuItem* ShopLayer::getItem(int tag) const {
    // Looked up with find, because the map's brackets would add a null entry for an unknown tag.
    auto found = _items.find(tag);
    return found != _items.end() ? found->second : nullptr;
}

void ShopLayer::menuCallback(Ref* sender) {
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        closedBtnClicked();
    } else if (tag >= kFirstPackTag && tag < kFirstPackTag + static_cast<int>(std::size(kPacks))) {
        // The table index again: the tag after kFirstPackTag buys the second pack, product 2. The
        // tags tested further down must stay outside this range, or their buttons would buy a
        // pack.
        IAPHelper::buyProductWith(kPacks[tag - kFirstPackTag].product);
    } else if (tag == kRemoveADTag) {
        IAPHelper::buyProductWith(kRemoveADProduct);
    } else if (tag == kRefillTag) {
        buyRefill();
    } else if (tag == kRestoreTag) {
        IAPHelper::restore();
    } else {
        for (const Offer& offer : kFreePlayOffers) {
            if (offer.tag == tag) {
                buyFreePlay(offer.cost, offer.length);
            }
        }
    }
}

void ShopLayer::buyFreePlay(int cost, NoElixierType length) {
    // The button may still show enabled a frame after the balance fell.
    if (wallet()->getRubineNum() < cost) {
        return;
    }
    // Paid and granted in one change: a kill between the steps must not give one without the other.
    wallet()->keepWhole([&] {
        // Each step runs only if the one before succeeded, and the outcome goes to keepWhole. A
        // day bought with 1500 rubines leaves 300 and fills the elixier.
        return wallet()->addFreeTime(length) && wallet()->addRubineNum(-cost) &&
               wallet()->setElixierNum(NotificationShop::kMaxElixier);
    });
    GoogleAnalyticsHelper::clickElixierEvent();
}

void ShopLayer::buyRefill() {
    // More than the maximum less one means full, with nothing to refill. The balance is tested
    // again here for the same reason as in buyFreePlay.
    if (wallet()->getElixierNum() > NotificationShop::kMaxElixier - 1 || wallet()->getRubineNum() < kRefillCost) {
        return;
    }
    wallet()->keepWhole(
        [] { return wallet()->setElixierNum(NotificationShop::kMaxElixier) && wallet()->addRubineNum(-kRefillCost); });
    GoogleAnalyticsHelper::clickElixierEvent();
}

void ShopLayer::resetHorizontalPosition() {
    if (!Helper::getIsHorizontallyScreen()) {
        return;
    }
    // The shop's space becomes the screen's, whatever scale the screen below is drawn at.
    if (Node* screen = getParent()) {
        // Two points one unit apart show how much the screen below enlarges: at 0.5 the shop gets
        // scale 2 and the two cancel. A result of zero or less falls back to 1.
        const float screenScale = screen->convertToWorldSpace(Vec2(1, 0)).x - screen->convertToWorldSpace(Vec2::ZERO).x;
        setScale(screenScale > 0 ? 1 / screenScale : 1);
    }
    const float s = Helper::getHorizontallyScale();
    const Vec2 leftTop = HorizontalScreenUtil::getHorizontalLeftTop();
    const Vec2 rightTop = HorizontalScreenUtil::getHorizontalRightTop();
    const Vec2 columnTop((leftTop.x + rightTop.x) / 2, leftTop.y);
    const float columnWidth = rightTop.x - leftTop.x;

    // The contents, down to the advertisement item, fit the screen's height; a pack is the unit.
    const float packHeight = Sprite::create("shopScreen/shopscreen_rubine50.png")->getContentSize().height;
    // With the menu at -1797.5 and a pack 150 high, the depth is 1835; a screen 1080 high then
    // allows at most about 0.589.
    const float depth = -_adMenu->getPositionY() + packHeight * 0.25f;
    const float contentScale = std::min(s, VisibleRect::getVisibleRect().size.height / depth);
    for (Node* tab : {_rubineLayer, _elixierLayer}) {
        tab->getChildByName(kTabPicture)->setPosition(columnTop);
        // Sets both axes, replacing the vertical stretch that addTab may have given.
        tab->getChildByName(kTabPicture)->setScale(s);
        tab->getChildByName(kTabContent)->setPosition(columnTop);
        tab->getChildByName(kTabContent)->setScale(contentScale);
    }
    // Done after the contents are moved and scaled, because the offers are measured from both
    // values.
    layOutOffers(columnWidth);
    addDarkSides();

    _rubineHeader->setPosition(leftTop + kRubineHeaderAt * s);
    _elixierHeader->setPosition(leftTop + kElixierHeaderAt * s);
    for (Node* header : {_rubineHeader, _elixierHeader}) {
        header->getChildByName(kHeaderParts)->setScale(s);
    }
    // The touch areas move with the headers. At a scale of 0.5 the rubine area has its lower left
    // corner 275 right of and 175 below the column's corner, and measures 250 by 95.
    _rubineRect = Rect(leftTop + kRubineTabArea.origin * s, kRubineTabArea.size * s);
    _elixierRect = Rect(leftTop + kElixierTabArea.origin * s, kElixierTabArea.size * s);
    MenuItem* close = _items[kCloseTag];
    close->setPosition(rightTop - Vec2(60, 58) * s);
    close->setScale(s);
    if (_topPanel != nullptr) {
        _topPanel->setScale(s);
        _topPanel->resetHorizontalPosition();
    }
}

void ShopLayer::addDarkSides() {
    // A second layout finds the dimmer by name and does not darken the sides twice.
    if (getChildByName(kDarkSides) != nullptr) {
        return;
    }
    // The game beside the column stays visible, dimmed, behind the modal shop.
    ScreenDimmer* dark = ScreenDimmer::create();
    // Below the tabs at 0, so it shows only where their pictures do not cover it.
    addChild(dark, -1, kDarkSides);
}
