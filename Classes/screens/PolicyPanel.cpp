/*
 * Builds a modal notice whose text is drawn twice, once per font, so that the link letters get a
 * colour of their own. init makes the panel picture before the text, the button and the separator,
 * because they are measured from its size and become its children. The button's callback stores
 * the consent and removes the notice, while the link's callback only opens a page.
 */
#include "screens/PolicyPanel.h"

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/LabelTouchable.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/ScreenDimmer.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "platform/Helper.h"
#include "platform/PackageSettings.h"

using engine::Vec2;

namespace {

constexpr float kPanelScale = 0.8f;
constexpr float kTextScale = 0.8f;
// The button's pictures span the panel's width and this height.
constexpr float kButtonHeight = 360;
constexpr float kButtonY = 270;
constexpr float kSeparatorY = 360;
constexpr float kTextTopShare = 0.87f;
constexpr float kTextToSeparator = 20;
constexpr const char* kPanelPicture = "panels/empty_panel4.png";
constexpr const char* kButtonFont = "fonts/upper_black.fnt";
constexpr const char* kTextFont = "fonts/pl/panel_pink.fnt";
constexpr const char* kLinkFont = "fonts/pl/panel_blue.fnt";

// An empty picture the size of the button carrying the word "Ok" at `scale`.
engine::Sprite* buttonPicture(float width, float scale) {
    auto* picture = engine::Sprite::create();
    picture->setContentSize(engine::Size(width, kButtonHeight));
    // The word is optional: if its font cannot be read, the picture stays blank but keeps its
    // size, so the button can still be pressed.
    if (engine::Label* text = engine::Label::createWithBMFont(Common::getFontNameByLanguage(kButtonFont),
                                                              LocalizedStrings::getStringByKey("Ok"))) {
        text->setPosition(width / 2, kButtonHeight / 2);
        text->setScale(scale);
        picture->addChild(text);
    }
    return picture;
}

} // namespace

void PolicyPanel::preloadPictures() {
    Common::preloadAsync({kPanelPicture, Common::getFontPictureByLanguage(kButtonFont),
                          Common::getFontPictureByLanguage(kTextFont), Common::getFontPictureByLanguage(kLinkFont)});
}

PolicyPanel* PolicyPanel::create() {
    return engine::createAutoreleased(new PolicyPanel, [](PolicyPanel* panel) { return panel->init(); });
}

bool PolicyPanel::init() {
    if (!Layer::init()) {
        return false;
    }
    addChild(ScreenDimmer::create());
    _panel = engine::Sprite::create(kPanelPicture);
    _panel->setPosition(getPanelPos());
    _panel->setScale(kPanelScale);
    addChild(_panel);
    addPolicyText();
    addOkButton();
    addSeparator();
    swallowTouches(kTouchPriority);
    return true;
}

Vec2 PolicyPanel::getPanelPos() { return GamePerferences::getPanelFinalPosition(); }

void PolicyPanel::addPolicyText() {
    // The link's colour comes from the second font: each layer shows only its own letters.
    addTextLayer(kTextFont, false);
    _linkText = addTextLayer(kLinkFont, true);
    if (_linkText) {
        _linkText->drawTouchLine(0);
    }
}

LabelTouchable* PolicyPanel::addTextLayer(const char* font, bool touchable) {
    LabelTouchable::Callback callback;
    if (touchable) {
        callback = [this](engine::Ref* sender) { urlTouchCallback(sender); };
    }
    LabelTouchable* text =
        LabelTouchable::createWithBMFont(Common::getFontNameByLanguage(font),
                                         LocalizedStrings::getStringByKey("AndroidPolicyString"), touchable, callback);
    if (text == nullptr) {
        return nullptr; // the font is missing; the engine has said so
    }
    const engine::Size panel = _panel->getContentSize();
    // The limit is in the label's own points, before scaling: on a panel 1000 wide, lines wrap at
    // 700 and show 560 wide at the usual 0.8.
    text->setMaxLineWidth(panel.width * 0.7f);
    text->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // A long text (French) shrinks to end above the separator, clear of the OK button.
    const float top = panel.height * kTextTopShare;
    // On a panel 1200 high the top is 1044 and the room 1044 - 360 - 20 = 664. A text 800 high
    // takes 640 at 0.8 and keeps that scale; one 1000 high would take 800, so it gets 0.664.
    const float room = top - kSeparatorY - kTextToSeparator;
    // Read after the wrap width is set, because wrapping decides the number of lines.
    const float height = text->getContentSize().height;
    const float scale = height * kTextScale > room ? room / height : kTextScale;
    text->setScale(scale);
    // The label is placed by its centre, so going down half the shown height keeps its first line
    // at the top whatever the scale.
    text->setPosition(panel.width * 0.5f, top - height / 2 * scale);
    _panel->addChild(text);
    return text;
}

void PolicyPanel::addOkButton() {
    const float width = _panel->getContentSize().width;
    // The pressed picture differs only in a smaller word, 1.4 against 1.7; both have the same
    // size, so the touch area does not change.
    auto* ok = engine::MenuItemSprite::create(buttonPicture(width, 1.7f), buttonPicture(width, 1.4f),
                                              [this](engine::Ref* sender) { menuCallback(sender); });
    ok->setTag(kOkTag);
    _menu = MenuWithFixedTouch::createWithArray({ok});
    _menu->setPosition(width * 0.5f, kButtonY);
    _panel->addChild(_menu);
    // Lower numbers are served first, so at -1005 the button gets its touch before the modal layer
    // at -1000 swallows it.
    _menu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
}

void PolicyPanel::addSeparator() {
    auto* line = engine::DrawNode::create();
    line->drawLine(Vec2(60, kSeparatorY), Vec2(_panel->getContentSize().width - 62, kSeparatorY),
                   engine::Color4F(0, 0, 0, 1));
    _panel->addChild(line);
}

PolicyPanel::~PolicyPanel() {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    textures->removeTextureForKey("fonts/to_white_64.png");
    textures->removeTextureForKey("fonts/specialFonts/to_white_64.png");
}

void PolicyPanel::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item == nullptr || item->getTag() != kOkTag) {
        return;
    }
    // Stored before the removal, which may destroy this panel.
    Settings::setInteger("AgreePolicy", 1);
    removeFromParent();
}

void PolicyPanel::urlTouchCallback(engine::Ref*) {
    const std::string page = PackageSettings::get(PackageSettings::kPrivacyPolicyUrl);
    // Without a configured page, a tap on the link does nothing.
    if (!page.empty()) {
        Helper::openURL(page.c_str());
    }
}
