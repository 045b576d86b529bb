/*
 * Shows the credits on a panel above a dimmed screen and swallows touches meant for what lies
 * beneath. The steps of initWithController run in a fixed order: button and texts are children of
 * the slide panel, and the title is sized against the button. Closing slides the panel out and
 * then removes the layer; without a slide manager the layer goes at once.
 */
#include "screens/AboutPanel.h"

#include <algorithm>

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/ScreenDimmer.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "platform/Helper.h"
#include "screens/PanelLabel.h"

using engine::Vec2;

namespace {

constexpr const char* kPanelPicture = "panels/empty_panel4.png";
// Room the top of the screen keeps above the panel.
constexpr float kTopArea = 180;
constexpr float kTitleScale = 1.5f;
// The share of the panel's width the title may take.
constexpr float kTitleWidthShare = 0.69f;
constexpr float kTitleGap = 10;
constexpr float kTextScale = 0.65f;

// Places a centred text in the panel's own coordinates, so it moves and scales with the panel.
// Callers must handle null.
engine::Label* addText(engine::Node* panel, const char* key, Vec2 position) {
    engine::Label* label =
        engine::Label::createWithBMFont(Common::getFontNameByLanguage("fonts/upper_whiteblack.fnt"),
                                        LocalizedStrings::getStringByKey(key), engine::TextHAlignment::CENTER);
    if (label == nullptr) {
        return nullptr; // the font is missing; the engine has said so
    }
    label->setPosition(position);
    panel->addChild(label);
    return label;
}

} // namespace

AboutPanel* AboutPanel::create(FireTVController* controller) {
    return engine::createAutoreleased(new AboutPanel,
                                      [&](AboutPanel* panel) { return panel->initWithController(controller); });
}

bool AboutPanel::initWithController(FireTVController* controller) {
    if (!Layer::init()) {
        return false;
    }
    addChild(ScreenDimmer::create());
    addSlidePanel();
    addCloseButton();
    initAboutContent();
    swallowTouches(kTouchPriority);
    attachController(controller, _menu);
    return true;
}

Vec2 AboutPanel::getPanelPos() { return GamePerferences::getPanelFinalPosition(); }

void AboutPanel::addSlidePanel() {
    _slidePanel = engine::Sprite::create(kPanelPicture);
    _slidePanel->setFlippedX(true);
    _slidePanel->setPosition(getPanelPos());
    addChild(_slidePanel, 1);
    // Between the top area and the rest position there may be less room than the panel needs.
    const float top = Helper::getIsHorizontallyScreen() ? Helper::getHorizontallyScale() * kTopArea : kTopArea;
    const float room =
        engine::Director::getInstance()->getWinSize().height - top - GamePerferences::getBubbleShowDiameter();
    const float height = _slidePanel->getContentSize().height;
    // Only shrinks, and leaves out a picture without height, which cannot be divided by. A window
    // 1136 high with a top area of 180 and a bubble of 100 leaves 856: a panel 1000 high is scaled
    // to 0.856, one 800 high keeps its size.
    if (height > 0 && room < height) {
        _slidePanel->setScale(room / height);
    }
}

void AboutPanel::addCloseButton() {
    auto* close = engine::MenuItemImage::create("shopScreen/closed_button.png", "shopScreen/closed_button_pressed.png",
                                                [this](engine::Ref* sender) { menuCallback(sender); });
    close->setTag(kCloseTag);
    _menu = MenuWithFixedTouch::createWithArray({close});
    // The content size is the size before scaling, and children share the panel's scale, so these
    // offsets also fit a shrunken panel.
    const engine::Size panel = _slidePanel->getContentSize();
    _menu->setPosition(panel.width - 140, panel.height - 160);
    _slidePanel->addChild(_menu);
    // The button has to be served before the layer's own kTouchPriority listener, which would
    // otherwise swallow its touches.
    _menu->resetTouchListenerWithFixedPriority(kMenuTouchPriority);
}

void AboutPanel::initAboutContent() {
    const engine::Size panel = _slidePanel->getContentSize();
    _title = addText(_slidePanel, "credits_title", Vec2(panel.width * 0.5f, panel.height * 0.85f - 50));
    // The other texts are placed from the title, so without it they are left out too; the panel
    // still opens and can be closed.
    if (_title == nullptr) {
        return;
    }
    // It stays clear of the close button at the top right.
    const float widest = std::min(panel.width * kTitleWidthShare,
                                  PanelLabel::widthLeftOf(_title, _menu->getChildren().front(), kTitleGap));
    const float width = Common::getLabelWidth(_title);
    // A title 400 wide would take 600 at full scale; if 500 is the widest allowed, it gets 500 /
    // 400 = 1.25. One 300 wide takes 450 and keeps 1.5.
    _title->setScale(kTitleScale * width > widest ? widest / width : kTitleScale);
    if (engine::Label* rights = addText(_slidePanel, "credits_copyright", _title->getPosition() - Vec2(0, 250))) {
        rights->setScale(kTextScale);
        if (engine::Label* developers = addText(_slidePanel, "credits_dev", rights->getPosition() - Vec2(0, 300))) {
            developers->setScale(kTextScale);
        }
    }
}

// Without this the cache could keep the picture after the panel has gone. The key must be the path
// the sprite was created with.
AboutPanel::~AboutPanel() { engine::Director::getInstance()->getTextureCache()->removeTextureForKey(kPanelPicture); }

void AboutPanel::menuCallback(engine::Ref* sender) {
    MySoundManager::playSoundEffect("music/ButtonOver.mp3", false);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == kCloseTag) {
        closedBtnClicked();
    }
}

void AboutPanel::closedBtnClicked() {
    if (_slideManager == nullptr) {
        closedTip();
        return;
    }
    // Held until the panel has left, even if the screen lets go of the layer meanwhile.
    engine::RefPtr<AboutPanel> self(this);
    // The copy of self inside the callback carries the hold through the slide; a bare this would
    // lose it as soon as this method returns.
    _slideManager->slideOut(_slidePanel, engine::CallFunc::create([self] { self->closedTip(); }));
}

// The parent's reference ends here, so a caller that goes on using the layer must hold its own, as
// the slide callback does.
void AboutPanel::closedTip() { removeFromParent(); }
