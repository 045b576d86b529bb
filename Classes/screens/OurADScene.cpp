/*
 * Shows a full-screen house ad with a popup and three buttons, either as a layer over another
 * screen or as a scene of its own. Content is built at once when its pictures are already in the
 * texture cache, otherwise after a short delay while they decode. Building the content stores the
 * ad type in the settings, and the next type is worked out from that value, so the two kinds
 * alternate. Closing depends on the form: a layer sends an event and removes itself, a scene hands
 * over to the screen that follows the logo.
 */
#include "screens/OurADScene.h"

#include <algorithm>

#include "MyUtils/Common.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/ScreenInputListeners.h"
#include "MyUtils/Settings.h"
#include "MyUtils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "platform/Helper.h"
#include "platform/PackageSettings.h"
#include "screens/LogoScene.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenScene.h"

using namespace engine;

namespace {

constexpr int kDorvikType = 2;
constexpr int kQmvType = 3;
// Seconds the game must have been away before a return brings an ad.
constexpr std::int64_t kMinBackgroundSeconds = 59;

// "a/b.png" becomes "a/b_pressed.png".
std::string pressedName(const std::string& picture) {
    // The name must end in ".png": its last four characters are cut off without looking at them,
    // so "x/play.png" gives "x/play_pressed.png".
    const std::string extension = ".png";
    return picture.substr(0, picture.size() - extension.size()) + "_pressed" + extension;
}

// Languages other than DE and CN get the English button.
std::string dorvikPlayButton(const std::string& language) {
    if (language == "DE") {
        return "fullAD/de/button_dorviken_de.png";
    }
    if (language == "CN") {
        return "fullAD/cn/button_dorviken_chn.png";
    }
    return "fullAD/en/button_dorviken_en.png";
}

MenuItemSprite* button(const std::string& normal, const std::string& pressed, int tag, float scale,
                       MenuItem::Callback callback) {
    auto* item = MenuItemSprite::create(Sprite::create(normal), Sprite::create(pressed), std::move(callback));
    item->setTag(tag);
    item->setScale(scale);
    return item;
}

} // namespace

OurADScene::RunState& OurADScene::run() { return engine::EngineContext::current().state<RunState>(); }

OurADScene* OurADScene::create() {
    return createAutoreleased(new OurADScene, [](OurADScene* layer) { return layer->init(); });
}

Scene* OurADScene::sceneCreate() {
    OurADScene* houseAd = OurADScene::create();
    // A screen of its own hears the back key, which does what "no" does, a tenth of a second
    // after its release as everywhere.
    ScreenInputListeners::addTo(houseAd, nullptr, [houseAd] {
        houseAd->scheduleOnce([houseAd](float) { houseAd->closeOurFullAD(); }, kDelay, "keyBackClicked");
    });
    return ScreenScene::create(houseAd);
}

bool OurADScene::canShowOurAD() {
    // All conditions must hold together. The time comparison is strict, so an absence of exactly
    // 59 seconds brings no ad and 60 does.
    return LogoScene::getIsLogoShowed() && Helper::getEnableAD() && !Helper::getIgnoreShowOurAD() &&
           Common::getNowTimeTotal() - Helper::getEnterBackgroundTime() > kMinBackgroundSeconds &&
           Settings::getInteger("gameStartTimes") > 0;
}

OurADScene::Pictures OurADScene::picturesFor(int adType, const std::string& language) {
    if (adType == kQmvType) {
        return {"fullAD/QMV/graphic.png",
                "fullAD/QMV/button_no.png",
                "fullAD/QMV/button_no_pressed.png",
                "fullAD/QMV/button_yes.png",
                "fullAD/QMV/button_yes_pressed.png",
                "fullAD/QMV/button_play_now.png",
                "fullAD/QMV/button_play_pressed.png"};
    }
    // Popup and play button choose their language separately: CN pairs the English popup with its
    // own play button, while DE has both of its own.
    const std::string play = dorvikPlayButton(language);
    return {language == "DE" ? "fullAD/de/Dorvik_popup_background_de.png" : "fullAD/en/Dorvik_popup_background_en.png",
            "fullAD/button_no.png",
            "fullAD/button_no_pressed.png",
            "fullAD/button_yes.png",
            "fullAD/button_yes_pressed.png",
            play,
            pressedName(play)};
}

bool OurADScene::init() {
    if (!Layer::init()) {
        return false;
    }
    swallowTouches(kTouchPriority);
    run()._isShowing = true;
    // The newest ad takes over the run's pointer, which the destructor compares with itself before
    // clearing.
    run()._ourADLayer = this;
    if (picturesDecoded(picturesFor(nextAdType(), Helper::getCurLanguageString()))) {
        buildContent(0); // no frame shows the ad without its content
        return true;
    }
    // The popup alone takes longer to decode than a frame lasts: the pictures decode in the
    // background meanwhile, and the content takes them from there.
    scheduleOnce([this](float dt) { buildContent(dt); }, kDelay, "buildContent");
    preloadPictures();
    return true;
}

void OurADScene::preloadPictures() {
    const Pictures pictures = picturesFor(nextAdType(), Helper::getCurLanguageString());
    Common::preloadAsync({pictures.popup, pictures.no, pictures.noPressed, pictures.yes, pictures.yesPressed,
                          pictures.play, pictures.playPressed});
}

// One missing picture is enough for false, since building would then have to decode it in the
// middle of a frame.
bool OurADScene::picturesDecoded(const Pictures& pictures) {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const std::string* picture : {&pictures.popup, &pictures.no, &pictures.noPressed, &pictures.yes,
                                       &pictures.yesPressed, &pictures.play, &pictures.playPressed}) {
        if (textures->getTextureForKey(*picture) == nullptr) {
            return false;
        }
    }
    return true;
}

// Reads the stored type without changing it, so preloading, the check in init() and buildContent()
// agree on the ad until buildContent() stores it. A stored 2 gives 3; a stored 3, or nothing
// stored, gives 2.
int OurADScene::nextAdType() {
    // Shown in turn, across starts: the first ad ever is type 2.
    return Settings::getInteger("ourADShowType") == kDorvikType ? kQmvType : kDorvikType;
}

OurADScene::~OurADScene() {
    // If another ad has registered since, the shared state belongs to that one and stays
    // untouched.
    if (run()._ourADLayer == this) {
        run()._isShowing = false;
        run()._ourADLayer = nullptr;
    }
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // Goes through both types and all three languages instead of asking nextAdType(), which names
    // the other ad once this one has stored its type. Other languages use the EN pictures, so they
    // are covered too.
    for (int adType : {kDorvikType, kQmvType}) {
        for (const char* language : {"EN", "DE", "CN"}) {
            const Pictures pictures = picturesFor(adType, language);
            for (const std::string* picture : {&pictures.popup, &pictures.no, &pictures.noPressed, &pictures.yes,
                                               &pictures.yesPressed, &pictures.play, &pictures.playPressed}) {
                textures->removeTextureForKey(*picture);
            }
        }
    }
}

void OurADScene::buildContent(float) {
    // The type is read before it is stored; asking again afterwards would give the other ad.
    // openStorePage() relies on the member to pick the link that matches the pictures.
    _adType = nextAdType();
    Settings::setInteger("ourADShowType", _adType);
    const Pictures pictures = picturesFor(_adType, Helper::getCurLanguageString());
    addBackdrop();
    addPopup(pictures);
    addButtons(pictures);
}

void OurADScene::addBackdrop() {
    Sprite* backdrop = Sprite::create("titleScreen/blackBG.png");
    backdrop->setPosition(VisibleRect::center());
    const Size visible = VisibleRect::getVisibleRect().size;
    const Size picture = backdrop->getContentSize();
    // An empty picture would make the scale a division by zero. Width and height are scaled
    // separately, so the backdrop fills the visible area even if it is distorted.
    if (picture.width > 0 && picture.height > 0) {
        backdrop->setScaleX(visible.width / picture.width);
        backdrop->setScaleY(visible.height / picture.height);
    }
    addChild(backdrop);
}

void OurADScene::addPopup(const Pictures& pictures) {
    _popup = Sprite::create(pictures.popup);
    _popup->setPosition(VisibleRect::center());
    const Size visible = VisibleRect::getVisibleRect().size;
    const Size picture = _popup->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // One factor for both directions keeps the popup's proportions. The width stays 50 below
        // the visible width, but the height may exceed the visible height by 50. With 1000 x 600
        // visible and a 500 x 500 picture, the ratios are 1.9 and 1.3; 1.3 is taken and the popup
        // is 650 high.
        _popup->setScale(std::min((visible.width - 50) / picture.width, (visible.height + 50) / picture.height));
    }
    addChild(_popup);
}

void OurADScene::addButtons(const Pictures& pictures) {
    // Needs addPopup() to have run: the buttons take the popup's scale and their offsets are
    // fractions of its displayed size. For a popup displayed 800 wide and 600 high, "no" sits at
    // -352, -248.
    const float scale = _popup->getScale();
    const float width = _popup->getContentSize().width * scale;
    const float height = _popup->getContentSize().height * scale;
    auto callback = [this](Ref* sender) { menuCallback(sender); };
    MenuItemSprite* no = button(pictures.no, pictures.noPressed, kNoTag, scale, callback);
    no->setPosition(-0.44f * width, -0.43f * height + 10);
    MenuItemSprite* yes = button(pictures.yes, pictures.yesPressed, kYesTag, scale, callback);
    yes->setPosition(0.44f * width, -0.43f * height + 10);
    MenuItemSprite* play = button(pictures.play, pictures.playPressed, kPlayTag, scale, callback);
    play->setPosition(0, -0.35f * height);
    _menu = MenuWithFixedTouch::createWithArray({no, yes, play});
    // The button offsets count from the popup's position, so the menu has to be placed there.
    _menu->setPosition(_popup->getPosition());
    addChild(_menu);
    _menu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
}

void OurADScene::menuCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (item == nullptr) {
        return;
    }
    switch (item->getTag()) {
    case kYesTag:
    case kPlayTag:
        openStorePage();
        break;
    case kNoTag:
        closeOurFullAD();
        break;
    default:
        break;
    }
}

void OurADScene::openStorePage() {
    const std::string page = PackageSettings::get(_adType == kQmvType ? PackageSettings::kHouseAdStoreLinkQMV
                                                                      : PackageSettings::kHouseAdStoreLinkDorvik);
    if (!page.empty()) {
        Helper::openURL(page.c_str());
    }
    // The ad stays; the return from the store page closes it.
    setEnterBackgroundByOurAD(true);
}

void OurADScene::closeOurFullAD() {
    // The screen form is its scene's own layer, whether or not that scene runs yet.
    if (dynamic_cast<Scene*>(getParent()) == nullptr) {
        // The event goes out while the layer is still attached. Removal comes last because it may
        // release this object, so no member may be used after it.
        getEventDispatcher()->dispatchCustomEvent("EventCloseOurAD");
        removeFromParent();
        return;
    }
    // A second press or back key during the delay would otherwise schedule the scene change again.
    if (isScheduled("delayLoadMainScene")) {
        return; // closing already
    }
    // It stays on show, still, until the menu's first frame replaces it: no black frame between.
    if (_menu != nullptr) {
        // The menu is null while the content is still waiting to be built, which the back key can
        // precede.
        _menu->setEnabled(false);
    }
    // Without this, an ad closed early could still build its content and store its type as shown.
    // Cancelled, it keeps its turn for the next time.
    unschedule("buildContent");
    scheduleOnce([this](float dt) { delayLoadMainScene(dt); }, kDelay, "delayLoadMainScene");
}

void OurADScene::delayLoadMainScene(float) {
    Director::getInstance()->replaceScene(ScreenFlow::createSceneAfterLogo());
}
