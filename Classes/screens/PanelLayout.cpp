/*
 * Works out where a panel waits, where it rests and how far it must shrink, and makes the buttons
 * and dimmed background that go with it. It keeps no state: orientation, window size and sound
 * switches are read on each call, so a result holds only until one of them changes. Both positions
 * go through one helper and differ in the screen edge they are measured from.
 */
#include "screens/PanelLayout.h"

#include "GamePerferences.h"
#include "MyUtils/HorizontalScreenUtil.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/SpriteColorUtils.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"

using namespace engine;

namespace {
// The top bar above a panel and the launcher's deck below it.
constexpr float kBarsHeight = 180;

// `point` in `space`; in landscape its distance from `anchor` shrinks with the column.
Vec2 inColumn(Vec2 point, Vec2 anchor, Node* space) {
    // In portrait the point comes back as it is; `space` and `anchor` matter only in landscape,
    // where y alone is converted.
    if (!Helper::getIsHorizontallyScreen()) {
        return point;
    }
    return {point.x, HorizontalScreenUtil::converToHorizontalScalePositionY(point, anchor, space, 1)};
}
} // namespace

Layer* PanelLayout::createDimmedLayer() {
    Layer* layer = Layer::create();
    Sprite* dim = Sprite::create("titleScreen/blackBG.png");
    const Size picture = dim->getContentSize();
    const Size visible = VisibleRect::getVisibleRect().size;
    // The two axes are scaled separately so that the picture fills the screen whatever its
    // proportions; a picture without a size would cause a division by zero.
    if (picture.width > 0 && picture.height > 0) {
        dim->setScale(visible.width / picture.width, visible.height / picture.height);
    }
    dim->setPosition(VisibleRect::center());
    layer->addChild(dim);
    return layer;
}

float PanelLayout::fitScale(float panelHeight) {
    const float bars = Helper::getIsHorizontallyScreen() ? kBarsHeight * Helper::getHorizontallyScale() : kBarsHeight;
    const float room = Director::getInstance()->getWinSize().height - bars - GamePerferences::getBubbleShowDiameter();
    // With 900 units of room, a panel 1200 high gets 0.75 and one 800 high keeps 1. A height of 0
    // also gives 1.
    return room < panelHeight && panelHeight > 0 ? room / panelHeight : 1;
}

Vec2 PanelLayout::waitingPosition(Vec2 waiting, Node* space) { return inColumn(waiting, VisibleRect::bottom(), space); }

Vec2 PanelLayout::restPosition(Node* space) {
    return inColumn(GamePerferences::getPanelFinalPosition(), VisibleRect::top(), space);
}

MenuItemSprite* PanelLayout::createButton(const std::string& normal, const std::string& pressed, int tag, float scale,
                                          MenuItem::Callback callback) {
    MenuItemSprite* item = MenuItemImage::create(normal, pressed, std::move(callback));
    item->setTag(tag);
    item->setScale(scale);
    return item;
}

MenuItemSprite* PanelLayout::createButtonWithDisabledLook(const std::string& normal, const std::string& pressed,
                                                          int tag, float scale, MenuItem::Callback callback) {
    MenuItemSprite* item = MenuItemSprite::create(Sprite::create(normal), Sprite::create(pressed),
                                                  SpriteColorUtils::createWhiteSprite(normal), std::move(callback));
    item->setTag(tag);
    item->setScale(scale);
    return item;
}

std::string PanelLayout::soundPicture() {
    // One switch is enough for the "on" look: with music off and effects on, the button still
    // shows as on.
    const bool on = MySoundManager::getIsEffectOn() || MySoundManager::getIsMusicOn();
    return on ? "titleScreen/ton_button.png" : "titleScreen/ton_disable_button.png";
}

std::string PanelLayout::soundPressedPicture() {
    const bool on = MySoundManager::getIsEffectOn() || MySoundManager::getIsMusicOn();
    return on ? "titleScreen/ton_button_pressed.png" : "titleScreen/ton_disable_button_pressed.png";
}

void PanelLayout::showSoundSwitches(MenuItemSprite* item) {
    item->setNormalImage(Sprite::create(soundPicture()));
    item->setSelectedImage(Sprite::create(soundPressedPicture()));
}
