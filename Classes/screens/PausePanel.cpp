/*
 * Assembles the pause panel as a picture with a title and two menus, places it off screen and
 * hands it back without a parent. The panel is scaled as a whole, so its children are placed in
 * the picture's own units and shrink with it. All the buttons share one callback, which has to
 * tell them apart by tag. The returned object holds plain pointers and keeps none of the nodes
 * alive itself.
 */
#include "screens/PausePanel.h"

#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/VisibleRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/PanelLayout.h"

using namespace engine;

PausePanel PausePanel::build(Node* space, const MenuItem::Callback& onButton) {
    PausePanel result;
    result.panel = Sprite::create("panels/empty_panel3.png");
    Sprite* panel = result.panel;
    const Size size = panel->getContentSize();
    panel->setScale(PanelLayout::fitScale(size.height));
    // For a picture 1000 high the position lies 600 below the visible bottom in portrait. The
    // height is taken unscaled, so a panel shrunk to fit waits with a wider gap.
    panel->setPosition(PanelLayout::waitingPosition(VisibleRect::bottom() - Vec2(0, size.height * 0.6f), space));

    Label* title = Label::createWithBMFont(Common::getFontNameByLanguage("fonts/panel_pink.fnt"),
                                           LocalizedStrings::getStringByKey("Pause"));
    // Without a readable font the panel is still built, only with no title.
    if (title != nullptr) {
        title->setPosition(size.width * 0.5f, size.height * 0.79f);
        title->setScale(1.8f);
        panel->addChild(title);
    }
    result.addButtons(onButton);
    return result;
}

void PausePanel::addButtons(const MenuItem::Callback& onButton) {
    const Size size = panel->getContentSize();
    continueMenu = Menu::create({PanelLayout::createButton(
        "countDown/continue_button.png", "countDown/continue_button_pressed.png", kContinueTag, 1.2f, onButton)});
    continueMenu->setPosition(size.width * 0.5f, 650);
    panel->addChild(continueMenu);

    Vector<MenuItem*> items;
    items.pushBack(PanelLayout::createButton("countDown/home_button.png", "countDown/home_button_pressed.png", kHomeTag,
                                             0.82f, onButton));
    items.pushBack(PanelLayout::createButton("end/replay_button.png", "end/replay_button_pressed.png", kReplayTag,
                                             0.68f, onButton));
    if (Helper::getEnableTwitter()) {
        items.pushBack(PanelLayout::createButton("titleScreen/twitter_button.png",
                                                 "titleScreen/twitter_button_pressed.png", kShareTag, 0.82f, onButton));
    }
    soundItem = PanelLayout::createButton(PanelLayout::soundPicture(), PanelLayout::soundPressedPicture(), kSoundTag,
                                          0.82f, onButton);
    items.pushBack(soundItem);
    pauseMenu = Menu::createWithArray(items);
    // Alignment comes after the last item is added, so the row closes up when the share button is
    // left out.
    pauseMenu->alignItemsHorizontallyWithPadding(0);
    // Measured from the continue menu, which must be placed first: 650 - 300 puts this row at 350.
    pauseMenu->setPosition(continueMenu->getPosition() + Vec2(0, -300));
    panel->addChild(pauseMenu);
}
