/*
 * Assembles the picture, labels and buttons shown when a round ends and starts the matching music.
 * build picks the picture and the music by whether the score is a record, places the panel out of
 * sight, then lets the score helpers and addButtons hang their nodes on it. Positions are in the
 * panel's own points, so its scale carries everything along. The returned object holds plain
 * pointers that do not keep the nodes alive, so the caller has to add the panel to a parent.
 */
#include "screens/ResultPanel.h"

#include "MyUtils/Common.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "screens/GameScene.h"
#include "screens/PanelLayout.h"

using namespace engine;

namespace {

constexpr const char* kScoreFont = "fonts/highscore_red.fnt";
constexpr const char* kNewHighPanel = "panels/empty_panel.png";
constexpr int kMenuZ = 4;
constexpr float kLightTurnSeconds = 8;

// A label whose font cannot be read is left out, and the panel is built without it.
Label* addLabel(Node* panel, const std::string& font, const std::string& text, Vec2 at, float scale, int z) {
    Label* label = Label::createWithBMFont(font, text);
    if (label != nullptr) {
        label->setPosition(at);
        label->setScale(scale);
        panel->addChild(label, z);
    }
    return label;
}

std::string pinkFont() { return Common::getFontNameByLanguage("fonts/panel_pink.fnt"); }

// A light turning for ever behind the score, shown only inside the panel. Both lights fade
// out before the panel's rim (the larger 458 of the panel's points from the score, its rim
// 468), so the panel's rectangle clips them as its shape would: a scissor, where a clip by
// the shape's pixels takes a stencil and a copy of the frame every frame.
void addTurningLight(Node* panel, const char* picture, float scale, Vec2 at, int z) {
    // The stencil is the panel's own picture, anchored at the lower left corner where the panel's
    // coordinates start, so the clip covers exactly the panel.
    Sprite* stencil = Sprite::create(kNewHighPanel);
    stencil->setAnchorPoint(Vec2::ZERO);
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setAlphaThreshold(1.0f);
    Sprite* light = Sprite::create(picture);
    light->setScale(scale);
    light->setPosition(at);
    // 360 degrees in 8 seconds is 45 degrees a second; being a whole turn, it repeats without a
    // jump.
    light->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
    clipper->addChild(light);
    panel->addChild(clipper, z);
}

} // namespace

void ResultPanel::preloadPictures() {
    Common::preloadAsync({kNewHighPanel, "panels/empty_panel4.png", "panels/empty_panel_flower.png",
                          "end/newscorelight.png", "end/newhighscore.png", Common::getBMFontPNGName(kScoreFont),
                          Common::getBMFontPNGName(pinkFont()), "countDown/continue_button.png",
                          "countDown/continue_button_pressed.png"});
}

ResultPanel ResultPanel::build(int score, int best, bool newHighScore, Node* space,
                               const MenuItem::Callback& onButton) {
    ResultPanel result;
    result.panel = Sprite::create(newHighScore ? kNewHighPanel : "panels/empty_panel4.png");
    Sprite* panel = result.panel;
    const Size size = panel->getContentSize();
    panel->setScale(PanelLayout::fitScale(size.height));
    // The distance from the anchor up to the top edge as shown: 1000 high at scale 0.9 with the
    // anchor in the middle gives 450. In portrait, standing that far under the visible bottom, the
    // panel's top edge just touches it.
    const float below = size.height * panel->getScale() * (1 - panel->getAnchorPoint().y);
    panel->setPosition(PanelLayout::waitingPosition(VisibleRect::bottom() - Vec2(0, below), space));
    if (newHighScore) {
        MySoundManager::playSoundBackGround("music/game_over_highScore.mp3", false);
        result.addNewHighScore(score);
    } else {
        MySoundManager::playSoundBackGround("music/game_over_91312.mp3", false);
        result.addScores(score, best);
    }
    result.addButtons(onButton);
    return result;
}

// Each text stands a fixed step below the one before. On a panel 1000 high they are at 840, 720,
// 565 and 475.
void ResultPanel::addScores(int score, int best) {
    const Size size = panel->getContentSize();
    Vec2 at(size.width * 0.5f, size.height * 0.84f);
    addLabel(panel, pinkFont(), LocalizedStrings::getStringByKey("GetSocre"), at, 1.3f, 0);
    at += Vec2(0, -120);
    addLabel(panel, kScoreFont, Common::getNumberSplitedString(score, nullptr), at, 1.3f, 1);
    at += Vec2(0, -155);
    addLabel(panel, pinkFont(), LocalizedStrings::getStringByKey("BestScore"), at, 1.2f, 1);
    at += Vec2(0, -90);
    addLabel(panel, kScoreFont, Common::getNumberSplitedString(best, nullptr), at, 0.8f, 1);
}

void ResultPanel::addNewHighScore(int score) {
    const Size size = panel->getContentSize();
    const Vec2 title(size.width * 0.5f, size.height * 0.76f);
    addLabel(panel, pinkFont(), LocalizedStrings::getStringByKey("NewHighScoreString"), title, 1.3f, 1);
    // On a panel 1000 high the title is at 760 and the score, with the centres of both lights, at
    // 575.
    const Vec2 scoreAt = title + Vec2(0, -185);
    // The lights go first: the score shares the second one's z-order and stays on top of it.
    addTurningLight(panel, "end/newscorelight.png", 2.3f, scoreAt, 0);
    addTurningLight(panel, "end/newhighscore.png", 1.0f, scoreAt, 2);
    addLabel(panel, kScoreFont, Common::getNumberSplitedString(score, nullptr), scoreAt, 1.5f, 2);
    Sprite* flowers = Sprite::create("panels/empty_panel_flower.png");
    flowers->setAnchorPoint(Vec2::ZERO);
    // Above the menus' z-order 4, so the flowers are drawn over the buttons; a plain sprite takes
    // no touches from them.
    panel->addChild(flowers, 10);
}

void ResultPanel::addButtons(const MenuItem::Callback& onButton) {
    const Size size = panel->getContentSize();
    MenuItemSprite* replay = PanelLayout::createButtonWithDisabledLook("countDown/continue_button.png",
                                                                       "countDown/continue_button_pressed.png",
                                                                       GameScene::kReplayTag, 1.1f, onButton);
    replayMenu = Menu::create({replay});
    replayMenu->setPosition(size.width * 0.5f, 620);
    panel->addChild(replayMenu, kMenuZ);

    Vector<MenuItem*> items;
    items.pushBack(PanelLayout::createButtonWithDisabledLook(
        "countDown/home_button.png", "countDown/home_button_pressed.png", GameScene::kHomeTag, 0.9f, onButton));
    if (Helper::getEnableTwitter()) {
        items.pushBack(PanelLayout::createButtonWithDisabledLook("titleScreen/twitter_button.png",
                                                                 "titleScreen/twitter_button_pressed.png",
                                                                 GameScene::kShareTag, 0.9f, onButton));
    }
    // Kept apart from the row because its pictures must change when a sound switch does.
    soundItem = PanelLayout::createButtonWithDisabledLook(
        PanelLayout::soundPicture(), PanelLayout::soundPressedPicture(), GameScene::kSoundTag, 0.9f, onButton);
    items.pushBack(soundItem);
    gameOverMenu = Menu::createWithArray(items);
    // Aligning centres the row on the menu's origin, so it stays in the middle with two items or,
    // with sharing on, three.
    gameOverMenu->alignItemsHorizontallyWithPadding(5);
    // The row is placed from the replay button, 620 - 310 = 310 points above the panel's lower
    // edge.
    gameOverMenu->setPosition(replayMenu->getPosition() + Vec2(0, -310));
    panel->addChild(gameOverMenu, kMenuZ);
}
