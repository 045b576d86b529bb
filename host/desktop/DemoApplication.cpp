/*
 * Builds the demo scene and hands it to the director: a background, a pulsing logo, a label with a
 * menu that changes it, and a framed bar that keeps filling. Launching first makes sure there is a
 * view, then sets the design resolution, and only then reads the visible area from which the
 * positions are worked out. The background, logo and label are each left out when they cannot be
 * created.
 */
#include "host/desktop/DemoApplication.h"

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace desktop {

using namespace engine;

namespace {

constexpr const char* kBarPicture = "countDown/changtiao_red.png";

// The time bar of the game screen: a bar under an inverted stencil of itself that slides
// right, so the bar fills from the left, over and over.
Node* createFillingBar() {
    Sprite* stencil = Sprite::create(kBarPicture);
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setAlphaThreshold(1.0f);
    clipper->setInverted(true);
    clipper->setScale(2.0f);
    Sprite* bar = Sprite::create(kBarPicture);
    clipper->addChild(bar);
    if (bar) {
        float width = bar->getContentSize().width;
        // The second move takes no time and puts the stencil back at zero. Without it the next
        // round would move from width to width and the bar would stand still. A bar 300 wide fills
        // at 100 units a second.
        stencil->runAction(RepeatForever::create(
            Sequence::create({MoveTo::create(3.0f, Vec2(width, 0)), MoveTo::create(0.0f, Vec2::ZERO)})));
    }
    return clipper;
}

// A menu whose button turns the label's text over.
Menu* createMenu(Label* label) {
    // The callback holds the plain label pointer, so the label must live as long as the button;
    // here both hang on the same layer. The count is static and would carry on in a second menu.
    auto* start =
        MenuItemImage::create("titleScreen/start_button.png", "titleScreen/start_button_pressed.png", [label](Ref*) {
            static int taps = 0;
            label->setString("Tapped " + std::to_string(++taps) + " times");
        });
    auto* sound = MenuItemToggle::create(
        {MenuItemImage::create("titleScreen/music_on_button.png", "titleScreen/music_on_button_pressed.png", nullptr),
         MenuItemImage::create("titleScreen/music_off_button.png", "titleScreen/music_off_button_pressed.png",
                               nullptr)},
        nullptr);
    Menu* menu = Menu::create({start, sound});
    menu->alignItemsVerticallyWithPadding(40);
    return menu;
}

} // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view that is already set is kept, so a host can install its own before launching.
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(GLView::create("My Game"));
    }
    director->getOpenGLView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60);
    Size visible = director->getVisibleSize();
    Vec2 centre = director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer, 0, 0);
    if (Sprite* background = Sprite::create("titleScreen/background.png")) {
        background->setPosition(centre);
        // One factor for both axes, taken from the width: a picture 540 wide on a visible width of
        // 1080 is doubled, and its height follows.
        background->setScale(visible.width / background->getContentSize().width);
        layer->addChild(background, -1);
    }
    if (Sprite* logo = Sprite::create("titleScreen/bubble_zarvo_logo.png")) {
        logo->setPosition(centre + Vec2(0, visible.height * 0.3f));
        logo->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f)})));
        layer->addChild(logo);
    }
    Label* label = Label::createWithBMFont("fonts/pl/button_white.fnt", "Zażółć gęślą jaźń", TextHAlignment::CENTER,
                                           visible.width * 0.8f);
    // The menu depends on the label, because its button writes to it; without the font both are
    // left out.
    if (label) {
        label->setPosition(centre + Vec2(0, visible.height * 0.12f));
        layer->addChild(label);
        Menu* menu = createMenu(label);
        menu->setPosition(centre - Vec2(0, visible.height * 0.08f));
        layer->addChild(menu);
    }
    Node* bar = createFillingBar();
    bar->setPosition(centre - Vec2(0, visible.height * 0.3f));
    layer->addChild(bar);
    DrawNode* frame = DrawNode::create();
    frame->drawRect(Vec2(-240, -60), Vec2(240, 60), Color4F::WHITE);
    // The frame is a sibling of the bar, not its child, so neither the clipping nor the scale of 2
    // touches it and its 480 x 120 outline is drawn at its own size.
    frame->setPosition(bar->getPosition());
    layer->addChild(frame);
    director->runWithScene(scene);
    return true;
}

} // namespace desktop
