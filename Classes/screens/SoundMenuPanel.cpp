/*
 * Builds a small layer in which a strip with two switches slides up from behind a sound icon, and
 * slides down again before the layer removes itself. initWithButton() lays the parts out in a
 * fixed order, because the strip container must exist before the switches go into it and the
 * icon's height decides where they stand. The flags _isOpening and _isClosing guard both slides:
 * touches and the remote may close the panel only when neither is set. A switch writes its state
 * to MySoundManager first, and the icon is then rebuilt from that state.
 */
#include "screens/SoundMenuPanel.h"

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/ScreenDimmer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"

using engine::Vec2;

namespace {

constexpr const char* kStripPicture = "titleScreen/background_line_for_buttons.png";
constexpr const char* kSoundOnIcon = "titleScreen/ton_button.png";
constexpr const char* kSoundOffIcon = "titleScreen/ton_disable_button.png";
constexpr float kToggleGap = 10;

// A switch whose index 0 shows the sound on and index 1 shows it off.
engine::MenuItemToggle* createSwitch(const char* name, bool on, float scale, int tag,
                                     const engine::MenuItem::Callback& callback) {
    // The name picks four pictures: "music" gives titleScreen/music_on_button.png, its _pressed
    // twin and the two _off ones.
    const std::string base = std::string("titleScreen/") + name;
    auto* toggle = engine::MenuItemToggle::create(
        {engine::MenuItemImage::create(base + "_on_button.png", base + "_on_button_pressed.png", nullptr),
         engine::MenuItemImage::create(base + "_off_button.png", base + "_off_button_pressed.png", nullptr)},
        callback);
    toggle->setSelectedIndex(on ? 0 : 1);
    toggle->setScale(scale);
    toggle->setTag(tag);
    return toggle;
}

// getContentSize() ignores the node's scale, so it is multiplied in here; scales of parent nodes
// are not counted.
float shownHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

} // namespace

SoundMenuPanel* SoundMenuPanel::create(Vec2 position, float scale, FireTVController* controller, bool) {
    return engine::createAutoreleased(
        new SoundMenuPanel, [&](SoundMenuPanel* panel) { return panel->initWithButton(position, scale, controller); });
}

bool SoundMenuPanel::initWithButton(Vec2 position, float scale, FireTVController* controller) {
    if (!Layer::init()) {
        return false;
    }
    // Must be set before addStrip() and addToggles(), which size their sprites by it.
    _scale = scale;
    addChild(ScreenDimmer::create());
    // Covers the sound button at its own place and scale. At z 2 it stays above the dimmer and the
    // strip, which therefore seems to come out from behind it.
    _soundIcon = engine::Sprite::create(soundIconPicture());
    _soundIcon->setPosition(position);
    _soundIcon->setScale(scale);
    addChild(_soundIcon, 2);
    addStrip(position);
    addToggles();
    addTouchListener();
    attachController(controller, _menu);

    // The switches stay dead while they move; moveInEnd() turns them on.
    _menu->setEnabled(false);
    _isOpening = true;
    // The container starts at -_stencilHeight, so moving up by the same amount brings it to rest
    // at y 0, the button's centre.
    _stripContainer->runAction(engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, Vec2(0, _stencilHeight)),
                                                         engine::CallFunc::create([this] { moveInEnd(); })}));
    return true;
}

void SoundMenuPanel::addStrip(Vec2 position) {
    auto* stencil = engine::Sprite::create(kStripPicture);
    // With its anchor at the bottom middle, the stencil's lower edge lies on the button's centre,
    // and whatever hangs below that is clipped away.
    stencil->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    _stencilHeight = stencil->getContentSize().height;
    auto* clipper = engine::ClippingNode::create(stencil);
    clipper->setPosition(position);
    addChild(clipper);

    // Waits one stencil height down, out of sight, until it rises.
    _stripContainer = engine::Node::create();
    _stripContainer->setPosition(0, -_stencilHeight);
    clipper->addChild(_stripContainer);
    _strip = engine::Sprite::create(kStripPicture);
    _strip->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    _strip->setScale(_scale * 0.9f, _scale * 0.85f);
    _stripContainer->addChild(_strip);
}

void SoundMenuPanel::addToggles() {
    auto callback = [this](engine::Ref* sender) { menuCallback(sender); };
    _musicToggle = createSwitch("music", MySoundManager::getIsMusicOn(), _scale * 0.8f, kMusicTag, callback);
    _effectsToggle = createSwitch("effects", MySoundManager::getIsEffectOn(), _scale * 0.8f, kEffectsTag, callback);
    // Positions are centres, measured from the icon's centre, with kToggleGap between edges. With
    // an icon shown 100 high and switches shown 80 high, music stands at 50 + 40 + 10 = 100 and
    // effects at 100 + 40 + 40 + 10 = 190.
    const float musicY = shownHeight(_soundIcon) / 2 + shownHeight(_musicToggle) / 2 + kToggleGap;
    _musicToggle->setPosition(0, musicY);
    _effectsToggle->setPosition(0,
                                musicY + shownHeight(_musicToggle) / 2 + shownHeight(_effectsToggle) / 2 + kToggleGap);
    _menu = MenuWithFixedTouch::createWithArray({_musicToggle, _effectsToggle});
    _menu->setPosition(Vec2::ZERO);
    _stripContainer->addChild(_menu, 1);
    // At -1005 the menu comes ahead of the panel's own listener at -1004, which swallows touches
    // and would otherwise keep them from the switches.
    _menu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
}

void SoundMenuPanel::addTouchListener() {
    engine::EventListenerTouchOneByOne* listener = swallowTouches(kTouchPriority);
    // Returning true claims the touch, which is needed for onTouchEnded to be called for it.
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        engine::log("touch x %f y %f", static_cast<double>(touch->getLocation().x),
                    static_cast<double>(touch->getLocation().y));
        return true;
    };
    // The place where the finger lifts decides, not where it went down.
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (getIsEnabledRemove() && isOutsideStrip(touch->getLocation())) {
            closedPanel();
        }
    };
}

SoundMenuPanel::~SoundMenuPanel() {
    // Drops the strip's picture from the cache, so a later panel has to load it again.
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    textures->removeTextureForKey("titleScreen/pauseSounds/background_line_for_buttons.png");
    textures->removeTextureForKey(kStripPicture);
}

void SoundMenuPanel::moveInEnd() {
    _menu->setEnabled(true);
    _isOpening = false;
}

// Does not check getIsEnabledRemove() itself; callers do that. Repeated calls are harmless, since
// the first one sets _isClosing.
void SoundMenuPanel::closedPanel() {
    if (_isClosing) {
        return;
    }
    _isClosing = true;
    _menu->setEnabled(false);
    // If the strip is still rising, this also cancels the pending moveInEnd(), which would enable
    // the menu again during the fall.
    _stripContainer->stopAllActions();
    // Falls by the strip's shown height, not the stencil's. At scale 1 a picture 400 high is shown
    // 340 high, so from rest a drop of 340 puts its top edge on the clipping line.
    _stripContainer->runAction(
        engine::Sequence::create({engine::MoveBy::create(kSlideSeconds, Vec2(0, -shownHeight(_strip))),
                                  engine::CallFunc::create([this] { moveOutEnd(); })}));
}

// Losing its parent may destroy the panel, so nothing may use it after this call.
void SoundMenuPanel::moveOutEnd() { removeFromParent(); }

void SoundMenuPanel::menuCallback(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (toggle == nullptr) {
        return;
    }
    // Index 0 is the "on" image, as set up in createSwitch().
    const bool on = toggle->getSelectedIndex() == 0;
    if (toggle->getTag() == kMusicTag) {
        MySoundManager::setIsMusicOn(on);
    } else if (toggle->getTag() == kEffectsTag) {
        MySoundManager::setIsEffectOn(on);
    } else {
        return;
    }
    // Sent after the setters, so that listeners asking MySoundManager find the new state.
    getEventDispatcher()->dispatchCustomEvent("EventUpdateSoundButton");
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
    showSoundIcon();
}

const char* SoundMenuPanel::soundIconPicture() {
    // The "or" binds tighter than the "?:", so one switch being on is enough for the on icon.
    return MySoundManager::getIsMusicOn() || MySoundManager::getIsEffectOn() ? kSoundOnIcon : kSoundOffIcon;
}

void SoundMenuPanel::showSoundIcon() {
    auto* icon = engine::Sprite::create(soundIconPicture());
    // Position and scale are copied before the old icon is removed, as removal may destroy it.
    icon->setPosition(_soundIcon->getPosition());
    icon->setScale(_soundIcon->getScale());
    removeChild(_soundIcon, true);
    _soundIcon = icon;
    addChild(_soundIcon, 2);
}

void SoundMenuPanel::executeKeyPadEvent(MyGameControllerKeyEvent event) {
    if (event != GKEY_DPAD_CENTER_RELEASE || !getIsEnabledRemove() || getController() == nullptr) {
        return;
    }
    // The remote has no touch point, so the cursor's world position stands in for one.
    if (isOutsideStrip(getController()->getMenuController()->getCursorWorldPosition())) {
        closedPanel();
    }
}

bool SoundMenuPanel::isOutsideStrip(Vec2 world) const {
    // A bounding box is given in the parent's space, so the point is converted to the container's
    // space and not to the strip's own. The result thus follows the slide and includes the strip's
    // scale.
    return !_strip->getBoundingBox().containsPoint(_stripContainer->convertToNodeSpace(world));
}
