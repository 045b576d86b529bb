/*
 * Builds the wallet bar from one background sprite and a menu of three image buttons, and keeps
 * their texts in step with NotificationShop. Each button has three face images with their own
 * icons and labels, so a text change is written to three labels at once, through arrays indexed by
 * face. Wallet events lead through a short delay to the two reset methods, which rewrite and
 * realign the counts, while a one-second timer rewrites the time text. The elixier and free
 * buttons share one spot, and resetElixierNumberLabel decides which of them shows. A press goes
 * through menuCallback to ShopLayer.
 */
#include "screens/TopPanelDisplay.h"

#include "MyUtils/Common.h"
#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/SpriteColorUtils.h"
#include "MyUtils/VisibleRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/NodeEvents.h"
#include "screens/NotificationShop.h"
#include "screens/PanelLabel.h"
#include "screens/ShopLayer.h"

using namespace engine;

namespace {

// The values index both the image arrays and the Labels arrays, and the loops run from kNormal to
// kDisabled, so they must stay 0, 1, 2 with kDisabled last.
enum Face { kNormal, kSelected, kDisabled };
using Images = std::array<Sprite*, 3>;

constexpr const char* kFont = "fonts/upper_score_black.fnt";
constexpr const char* kBar = "titleScreen/balken_oben.png";
constexpr const char* kElixierIcon = "titleScreen/5.png";
constexpr const char* kPlus = "titleScreen/plus.png";
constexpr const char* kButton = "titleScreen/background_element_white.png";
constexpr const char* kButtonPressed = "titleScreen/background_element_white_pressed.png";
constexpr const char* kRuby = "shopScreen/rubin.png";
constexpr const char* kFreeElixier = "titleScreen/elixir_free_bg.png";
constexpr const char* kFreeElixierPressed = "titleScreen/elixir_free_bg_pressed.png";
constexpr const char* kBox = "countDown/background_element.png";
constexpr float kDesignWidth = 1080;
// Where the elixier count starts on its button (260 x 120): right of the bottle, which ends
// at 100, and under the refill time.
constexpr float kElixierCountX = 104;
constexpr float kElixierCountY = 36;
constexpr float kTimerInterval = 1.0f;
// The parts of a pressed image are drawn a tenth smaller and a little lower, as if pushed in.
constexpr float kPressedScale = 0.9f;
const Vec2 kPressedShift(3, -3);

NotificationShop* wallet() { return NotificationShop::getInstance(); }

// Normal, pressed and disabled (a darkened copy of the normal) images of one button.
Images imagesOf(const char* picture, const char* pressedPicture) {
    // When no darkened copy can be made, the plain normal picture stands in, so the disabled slot
    // still gets an image of its own.
    Sprite* disabled = SpriteColorUtils::createWhiteSprite(picture);
    return {Sprite::create(picture), Sprite::create(pressedPicture), disabled ? disabled : Sprite::create(picture)};
}

// A point on `image` given as fractions of its size plus points, moved on the pressed image.
Vec2 pointOn(Sprite* image, Face face, float fx, float fy, Vec2 points = Vec2::ZERO) {
    // On a 260 x 120 image, fractions 0.66 and 0.6 with points (-4, 10) give (167.6, 82), and on
    // the pressed image (170.6, 79).
    const Size size = image->getContentSize();
    return Vec2(size.width * fx, size.height * fy) + points + (face == kSelected ? kPressedShift : Vec2::ZERO);
}

void addPicture(Sprite* image, const char* file, Vec2 at, float scale) {
    Sprite* picture = Sprite::create(file);
    picture->setPosition(at);
    picture->setScale(scale);
    image->addChild(picture);
}

Label* addLabel(Sprite* image, const std::string& text, Vec2 at, float scale) {
    return PanelLabel::addTo(image, kFont, text, at, scale);
}

// Entries are null until a create method has filled them, so they are passed over.
void setText(const TopPanelDisplay::Labels& labels, const std::string& text) {
    for (Label* label : labels) {
        if (label != nullptr) {
            label->setString(text);
        }
    }
}

// Counts stand left-aligned at `x` (the pressed image: `pressedX`) on their button.
void placeCounts(const TopPanelDisplay::Labels& labels, float x, float pressedX, float y) {
    // The label's position is its middle, so half its width is added to keep the left edge fixed:
    // at x 104 a label 60 wide is centred on 134, one 100 wide on 154. Set the text first, since
    // the width is read here.
    for (int face = kNormal; face <= kDisabled; ++face) {
        if (Label* label = labels[face]) {
            label->setPosition(Common::getLabelWidth(label) / 2 + (face == kSelected ? pressedX : x), y);
        }
    }
}

// A part of scale 0.8 is drawn at 0.72 on the pressed image and unchanged on the other two.
float partScale(Face face, float normal) { return face == kSelected ? normal * kPressedScale : normal; }

} // namespace

void TopPanelDisplay::preloadPictures() {
    // kBox is never shown by this panel, but placeButtons creates a sprite of it to measure its
    // width.
    Common::preloadAsync({kBar, Common::getFontPictureByLanguage(kFont), kElixierIcon, kPlus, kButton, kButtonPressed,
                          kRuby, kFreeElixier, kFreeElixierPressed, kBox});
}

TopPanelDisplay* TopPanelDisplay::create(bool enableShop, FireTVController* controller) {
    return createAutoreleased(new TopPanelDisplay,
                              [&](TopPanelDisplay* panel) { return panel->initWithShop(enableShop, controller); });
}

// The order matters: placeButtons reads the sizes of the bar and the items, and the reset methods
// use the items and labels, so all of these must exist first.
bool TopPanelDisplay::initWithShop(bool enableShop, FireTVController* controller) {
    if (!GameCommonLayer::init()) {
        return false;
    }
    _controller = controller;
    _topBG = Sprite::create(kBar);
    // It reaches 7 points above the visible top.
    _topBG->setPosition(VisibleRect::top() - Vec2(0, _topBG->getContentSize().height * 0.5f - 7));
    addChild(_topBG);

    Layer* buttons = Layer::create();
    addChild(buttons, 1);
    _elixierItem = createElixierItem(enableShop);
    _freeItem = createFreeItem();
    _rubineItem = createRubineItem(enableShop);
    _menu = Menu::create({_elixierItem, _freeItem, _rubineItem});
    _menu->setPosition(Vec2::ZERO);
    // This switches the menu as a whole and leaves the items' own enabled state alone, which is
    // what setPanelEnable changes.
    _menu->setEnabled(enableShop);
    buttons->addChild(_menu);
    placeButtons();

    for (const char* event : {"EventUpdateRubineNumber", "EventUpdateElixierNumber"}) {
        // Either event redraws both counts, so a purchase that changes only one of them needs no
        // case of its own.
        listenToCustomEvent(this, event, [this] { delayRestNumberLabel(); });
    }
    // These direct calls give the first frame its final look: the counts were created at the
    // origin without a place, both elixier buttons have yet to be shown or hidden, and the free
    // time label is still empty.
    resetRubineNumberLabel(0);
    resetElixierNumberLabel(0);
    updateTime(0);
    if (_controller != nullptr) {
        _controller->getMenuController()->addMenuItems(_menu);
    }
    schedule([this](float dt) { updateTime(dt); }, kTimerInterval, "updateTime");
    return true;
}

// The callback captures this panel, so the item must not be activated once the panel is gone. The
// tag is what menuCallback later reads to choose the shop page.
MenuItemSprite* TopPanelDisplay::createItem(const Images& images, int tag) {
    MenuItemSprite* item = MenuItemSprite::create(images[kNormal], images[kSelected], images[kDisabled],
                                                  [this](Ref* sender) { menuCallback(sender); });
    item->setTag(tag);
    return item;
}

MenuItemSprite* TopPanelDisplay::createElixierItem(bool plus) {
    const Images images = imagesOf(kButton, kButtonPressed);
    for (int i = kNormal; i <= kDisabled; ++i) {
        const Face face = static_cast<Face>(i);
        Sprite* image = images[face];
        addPicture(image, kElixierIcon, pointOn(image, face, 0.25f, 0.5f), partScale(face, 1.1f));
        // The count gets no position here, because it depends on the text's width;
        // resetElixierNumberLabel sets it.
        _elixierNumLabel[face] = addLabel(image, wallet()->getElixierNumString(), Vec2::ZERO, partScale(face, 0.8f));
        _elixierTimeLabel[face] = addLabel(image, wallet()->getElixierTimeString(),
                                           pointOn(image, face, 0.66f, 0.6f, Vec2(-4, 10)), partScale(face, 0.55f));
        if (plus) {
            addPicture(image, kPlus, pointOn(image, face, 0.93f, 0.65f, Vec2(0, 20)), partScale(face, 0.8f));
        }
    }
    return createItem(images, kElixierTag);
}

MenuItemSprite* TopPanelDisplay::createRubineItem(bool plus) {
    const Images images = imagesOf(kButton, kButtonPressed);
    for (int i = kNormal; i <= kDisabled; ++i) {
        const Face face = static_cast<Face>(i);
        Sprite* image = images[face];
        addPicture(image, kRuby, pointOn(image, face, 0.25f, 0.5f), face == kSelected ? 0.585f : 0.6f);
        _rubineNumLabel[face] =
            addLabel(image, wallet()->getRubineNumString(), Vec2::ZERO, face == kSelected ? 0.54f : 0.65f);
        if (plus) {
            addPicture(image, kPlus, pointOn(image, face, 0.93f, 0.65f, Vec2(0, 20)), partScale(face, 0.8f));
        }
    }
    return createItem(images, kRubineTag);
}

MenuItemSprite* TopPanelDisplay::createFreeItem() {
    const Images images = imagesOf(kFreeElixier, kFreeElixierPressed);
    for (int i = kNormal; i <= kDisabled; ++i) {
        const Face face = static_cast<Face>(i);
        Sprite* image = images[face];
        addPicture(image, kElixierIcon, pointOn(image, face, 0.25f, 0.5f), partScale(face, 1.1f));
        // This label is not kept in a member, because its text stays the same for the panel's
        // life; only the time label below is rewritten.
        addLabel(image, LocalizedStrings::getStringByKey("Free"), pointOn(image, face, 0.75f, 0.3f, Vec2(0, 5)),
                 partScale(face, 0.65f));
        _freeTimeLabel[face] =
            addLabel(image, "", pointOn(image, face, 0.75f, 0.6f, Vec2(0, 10)), partScale(face, 0.65f));
    }
    // It shares the elixier button's tag, so pressing it opens the same shop page.
    return createItem(images, kElixierTag);
}

// The origin is the bar's lower left corner without the 7 points the bar is raised by; the + 7 in
// the button height makes up for them. With a bar 1080 wide, buttons of 260 and boxes of 200, the
// gap is (1080 - 520 - 400 - 45) / 2 = 57.5, which centres the elixier button at 187.5 and the
// rubine button at 462.5. Both use the same picture, so a step of r + 15 leaves 15 points between
// them.
void TopPanelDisplay::placeButtons() {
    const Size bar = _topBG->getContentSize();
    const float e = _elixierItem->getContentSize().width;
    const float r = _rubineItem->getContentSize().width;
    // The game screen's time and score boxes stand to the right of the two buttons.
    const float box = Sprite::create(kBox)->getContentSize().width;
    const Vec2 origin = VisibleRect::leftTop() + Vec2((kDesignWidth - bar.width) * 0.5f, -bar.height);
    const float gap = (bar.width - e - r - 2 * box - 45) / 2;
    _elixierItem->setPosition(origin + Vec2(gap + e * 0.5f, bar.height * 0.38f + 7));
    _rubineItem->setPosition(_elixierItem->getPosition() + Vec2(r + 15, 0));
    _freeItem->setPosition(_elixierItem->getPosition());
}

// The menu's own state from initWithShop is not touched, so enabling the items does not turn on a
// menu created with the shop disabled.
void TopPanelDisplay::setPanelEnable(bool enable) {
    for (MenuItemSprite* item : {_elixierItem, _freeItem, _rubineItem}) {
        item->setEnabled(enable);
    }
}

// The shop is opened on the panel's parent, so a panel without one only plays the sound. The last
// argument is true for the rubine button and false for the elixier and free buttons.
void TopPanelDisplay::menuCallback(Ref* sender) {
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
    if (getParent() != nullptr) {
        ShopLayer::openOn(getParent(), _controller, static_cast<Node*>(sender)->getTag() == kRubineTag);
    }
}

// Only the labels of the current mode are written; showing and hiding the buttons is left to
// resetElixierNumberLabel.
void TopPanelDisplay::updateTime(float) {
    const std::string text = wallet()->getElixierTimeString();
    setText(wallet()->getIsEnableFree() ? _freeTimeLabel : _elixierTimeLabel, text);
}

void TopPanelDisplay::delayRestNumberLabel() {
    scheduleOnce([this](float dt) { resetRubineNumberLabel(dt); }, 0.01f, "resetRubineNumberLabel");
    scheduleOnce([this](float dt) { resetElixierNumberLabel(dt); }, 0.01f, "resetElixierNumberLabel");
}

// During free play the count labels keep their old text, since their button is hidden; the first
// call after it ends brings them up to date.
void TopPanelDisplay::resetElixierNumberLabel(float) {
    const bool free = wallet()->getIsEnableFree();
    _freeItem->setVisible(free);
    _elixierItem->setVisible(!free);
    if (!free) {
        setText(_elixierNumLabel, wallet()->getElixierNumString());
        // Beside the bottle, below the refill time, not on the bottle.
        placeCounts(_elixierNumLabel, kElixierCountX, kElixierCountX + 5, kElixierCountY);
    }
}

// The text is set before placing, because placeCounts measures it.
void TopPanelDisplay::resetRubineNumberLabel(float) {
    setText(_rubineNumLabel, wallet()->getRubineNumString());
    placeCounts(_rubineNumLabel, 116, 119, 80);
}

// Only the width is scaled: a bar 900 wide gets 1080 / 900 = 1.2. The buttons are not children of
// the bar, so they keep their size and place. The check avoids dividing by zero when the bar has
// no width.
void TopPanelDisplay::scaleTopBGFullScreenWidth() {
    const float width = _topBG->getContentSize().width;
    if (width > 0) {
        _topBG->setScaleX(kDesignWidth / width);
    }
}

// Does nothing in portrait. In landscape it starts from the positions the nodes have now, so it
// expects those set by initWithShop; on a second call the already moved button would be taken for
// the portrait one.
void TopPanelDisplay::resetHorizontalPosition() {
    if (!Helper::getIsHorizontallyScreen()) {
        return;
    }
    const Vec2 top = VisibleRect::top();
    _topBG->setPositionY(HorizontalScreenUtil::converToHorizontalScalePositionY(_topBG->getPosition(), top, this, 1));
    // The button keeps its portrait offset, shrunk into the column.
    const Vec2 column = HorizontalScreenUtil::getHorizontalLeftTop();
    // Both coordinates are converted from this one point, worked out before the button moves. The
    // other two buttons are then placed from its new position, with the same 15 point spacing as
    // in placeButtons.
    const Vec2 point = column + (_elixierItem->getPosition() - VisibleRect::leftTop());
    _elixierItem->setPosition(HorizontalScreenUtil::converToHorizontalScalePositionX(point, column, _menu, 1),
                              HorizontalScreenUtil::converToHorizontalScalePositionY(point, column, _menu, 1));
    _rubineItem->setPosition(_elixierItem->getPosition() + Vec2(_rubineItem->getContentSize().width + 15, 0));
    _freeItem->setPosition(_elixierItem->getPosition());
}
