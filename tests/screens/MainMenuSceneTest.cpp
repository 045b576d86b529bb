/*
 * Opens the main menu on a simulated phone, taps and presses keys, and checks what appears, what
 * is logged and which platform calls are made. RecordingHost notes each call as text, so tests
 * clear it before a step and count names after it. Settings, the wallet and the texture cache are
 * shared by the scenes of a test, so each menu starts from what the one before left there. Two
 * tests stand outside the fixture: one works the layout sums of MenuBlockFit alone, the other
 * needs a screen of another shape. Panels slide and some answers are delayed, which is why many
 * checks first advance the time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MyUtils/Common.h"
#include "MyUtils/MenuWithFixedTouch.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/Settings.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/app/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/GameCenterHelper.h"
#include "platform/Helper.h"
#include "platform/PackageSettings.h"
#include "platform/RecordingHost.h"
#include "screens/AboutPanel.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameScene.h"
#include "screens/LocalScoresPanel.h"
#include "screens/MainMenuScene.h"
#include "screens/MenuBlockFit.h"
#include "screens/NotificationShop.h"
#include "screens/PolicyPanel.h"
#include "screens/ShopLayer.h"
#include "screens/SoundMenuPanel.h"
#include "support/MenuStart.h"
#include "support/PendingLoads.h"
#include "support/SoundRecorder.h"

using engine::KeyCode;
using engine::Node;
using engine::Vec2;

namespace {

engine::Director* director() { return engine::Director::getInstance(); }
// The listeners have run when this returns; tests check the result of an event without stepping a
// frame, except where the menu itself delays its answer.
void post(const char* event) { director()->getEventDispatcher()->dispatchCustomEvent(event); }
// Builds the recorded text of the call with the unit from the package settings, so the test does
// not repeat the unit itself.
std::string bannerCall() { return "showADBanner(" + PackageSettings::get(PackageSettings::kBannerUnitMainMenu) + ")"; }
// Keeps the order of the children, so comparing the result checks the order of the buttons as well
// as which ones exist.
std::vector<int> tagsOf(engine::Menu* menu) {
    std::vector<int> tags;
    for (Node* item : menu->getChildren()) {
        tags.push_back(item->getTag());
    }
    return tags;
}
// Converts two opposite corners, so the scale of the node and of its parents is included: a button
// 240 high at scale 0.7 gives a height of 168. The result fits only nodes that are not rotated.
engine::Rect worldRect(Node* node) {
    const Vec2 bottomLeft = node->convertToWorldSpace(Vec2::ZERO);
    const Vec2 topRight = node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
    return {bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y};
}
// Needs a running scene. The screen is looked up by tag 0 and then by type, so the menu on show
// gives false.
bool isGameOnShow() { return dynamic_cast<GameScene*>(director()->getRunningScene()->getChildByTag(0)) != nullptr; }

} // namespace

// The main menu on a 1080 × 1920 phone, its services recorded; consent is given unless a test
// takes it back.
class MainMenuTest : public ::testing::Test {
protected:
    // Consent is stored before the scene is created because the menu looks at it as it comes up.
    // Each call builds a new menu; pointers into the former one should not be used after it.
    MainMenuScene* openMenu(bool agreed = true) {
        Settings::setInteger("AgreePolicy", agreed ? 1 : 0);
        harness.runScene(MainMenuScene::createScene());
        return runningMainMenu();
    }
    // Sends a real touch to the middle of the item, so a panel lying over it can take the touch.
    // Tests that want the handler alone call menuCallBack instead.
    void tap(Node* item) {
        const engine::Size size = item->getContentSize();
        harness.tap(harness.screenPointOf(item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2))));
    }
    Node* startButton(MainMenuScene* menu) { return menu->getStartMenu()->getChildren().front(); }
    Node* rowButton(MainMenuScene* menu, int tag) { return menu->getButtonRow()->getChildByTag(tag); }
    // The menu acts a tenth of a second after the release, so the time is moved on by 0.15 before
    // anything is checked.
    void pressBack() {
        harness.keyDown(KeyCode::KEY_BACK);
        harness.keyUp(KeyCode::KEY_BACK);
        harness.advance(0.15f);
    }

    engine::testing::Harness harness;
    // Answers for the platform and records what is asked of it. Tests change its fields, such as
    // signedIn or systemVersion, to play another device or player.
    RecordingHost host;
};

TEST_F(MainMenuTest, StartBeginsARoundOnlyWhenTheWalletAllowsOne) {
    const struct {
        const char* what;
        int elixier;
        bool freePlay;
        bool starts;
    } cases[] = {
        {"five elixier", 5, false, true},
        {"one elixier", 1, false, true},
        {"no elixier but an hour of unlimited play", 0, true, true},
        {"no elixier and no unlimited play", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenuScene* menu = openMenu();
        NotificationShop::getInstance()->setElixierNum(c.elixier);
        if (c.freePlay) {
            // Unlimited play is added on top of an empty wallet, so a round that starts here owes
            // it to the free time alone.
            NotificationShop::getInstance()->addFreeTime(NoElixierType::OneHour);
        }
        tap(startButton(menu));
        // Looked up before the next step, while the tip still stands at its starting place; a
        // frame later it would have begun to rise.
        auto* tip = dynamic_cast<ElixierEmptyTip*>(menu->getChildByName("ElixierTipLayer"));
        const float tipTop = tip ? worldRect(tip->getSlidePanel()).getMaxY() : -1;
        harness.step();
        EXPECT_EQ(isGameOnShow(), c.starts);
        EXPECT_EQ(runningMainMenu() == menu, !c.starts);
        // The hour is stored in the settings and would otherwise let the last case, which must not
        // start, begin a round.
        Settings::setInteger("FreeTime", 0);
        if (c.starts) {
            continue;
        }
        ASSERT_NE(tip, nullptr) << "the tip instead";
        EXPECT_EQ(tip->getLocalZOrder(), 10);
        // A top edge at 0 means that the whole panel is under the bottom of the screen.
        EXPECT_NEAR(tipTop, 0, 0.5f) << "it rises from just below the screen";
        harness.advance(0.5f);
        EXPECT_EQ(tip->getSlidePanel()->getPosition(), tip->getPanelPos());
        SCOPED_TRACE("the back key closes it");
        pressBack();
        harness.advance(0.5f);
        EXPECT_EQ(menu->getChildByName("ElixierTipLayer"), nullptr);
        // The number in the log line tells which branch of the key handling closed the panel,
        // which the missing layer alone would not show.
        EXPECT_TRUE(harness.log().contains("main key back 2"));
        EXPECT_FALSE(director()->hasEnded());
    }
}

TEST_F(MainMenuTest, TheTipsRefillLetsTheNextStartBeginARound) {
    MainMenuScene* menu = openMenu();
    NotificationShop::getInstance()->setElixierNum(0);
    // Just the price of a refill: the 100 are down to 0 afterwards and the elixier up from 0 to 5.
    NotificationShop::getInstance()->setRubineNum(100);
    tap(startButton(menu));
    harness.advance(0.5f);
    auto* tip = dynamic_cast<ElixierEmptyTip*>(menu->getChildByName("ElixierTipLayer"));
    ASSERT_NE(tip, nullptr);
    tap(tip->getRefillItem());
    harness.advance(0.5f);
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), 5);
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    EXPECT_EQ(menu->getChildByName("ElixierTipLayer"), nullptr);
    tap(startButton(menu));
    harness.step();
    EXPECT_TRUE(isGameOnShow());
}

TEST_F(MainMenuTest, TheRowHoldsLeaderboardShareAndSoundAndStaysCentredWithoutSharing) {
    const struct {
        int apiLevel;
        std::vector<int> tags;
    } cases[] = {
        {21, {MainMenuScene::kLeaderboardTag, MainMenuScene::kShareTag, MainMenuScene::kSoundTag}},
        {16, {MainMenuScene::kLeaderboardTag, MainMenuScene::kSoundTag}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apiLevel);
        // Has to be set before the next call, which works out from it whether sharing is offered.
        host.systemVersion = c.apiLevel;
        Helper::setIsFireTV(false); // works the switches out again for this level
        MainMenuScene* menu = openMenu();
        EXPECT_EQ(tagsOf(menu->getButtonRow()), c.tags);
        // The mean of the buttons' x is the middle of an evenly spread row. With two buttons the
        // sum is divided by two, so a gap left where the share button was would show up as a
        // shift.
        float sum = 0;
        for (Node* button : menu->getButtonRow()->getChildren()) {
            sum += button->convertToWorldSpaceAR(Vec2::ZERO).x;
            EXPECT_LT(worldRect(button).getMaxY(), worldRect(startButton(menu)).getMinY()) << "under the start button";
        }
        EXPECT_NEAR(sum / c.tags.size(), startButton(menu)->convertToWorldSpaceAR(Vec2::ZERO).x, 0.5f);
    }
}

TEST(MenuBlockFitTest, AShortScreenShrinksTheLogoAndTheButtonsByHowShortItIs) {
    // A start button of 240 at y 1000 over a row of 126 at y 700: 483 points needed. The
    // logo's height decides the room there is.
    auto blockWithRoom = [](float ratio, float logoScale) {
        // From the top of the start button, 1000 + 120 = 1120, down to the bottom of the row, 700
        // - 63 = 637.
        const float needed = 483;
        // Solves the room for the logo's height: 45 percent of the scaled logo and a gap of 20 are
        // added to the row's bottom and the wanted room. For ratio 1.2 and scale 1 that is 579.6 +
        // 637 + 20 + 252 = 1488.6.
        const float logoY = ratio * needed + 637 + 20 + 0.45f * 560 * logoScale;
        // Filled by position, so the order has to follow the fields of Block. The second value is
        // the low limit, 0 here, which the last case raises.
        return MenuBlockFit::Block{1920, 0, logoY, 560, logoScale, 1000, 240, 1, 700, 126, 126};
    };
    {
        SCOPED_TRACE("enough room");
        const MenuBlockFit::Block block = blockWithRoom(1.2f, 1);
        const MenuBlockFit::Result fit = MenuBlockFit::fit(block);
        EXPECT_FLOAT_EQ(fit.logoScale, 1);
        EXPECT_FLOAT_EQ(fit.startScale, 1);
        EXPECT_FLOAT_EQ(fit.rowButtonFactor, 1);
        EXPECT_FLOAT_EQ(fit.startY, 1000);
        EXPECT_FLOAT_EQ(fit.rowY, 700);
        EXPECT_FLOAT_EQ(fit.logoY, block.logoY);
    }
    {
        SCOPED_TRACE("a ratio of 0.8");
        const MenuBlockFit::Block block = blockWithRoom(0.8f, 1);
        const MenuBlockFit::Result fit = MenuBlockFit::fit(block);
        // With 0.8 of the room the start button takes the ratio itself as its scale, while the
        // logo and the row shrink only to 0.9.
        EXPECT_FLOAT_EQ(fit.logoScale, 0.9f);
        EXPECT_NEAR(fit.startScale, 0.8f, 1e-4);
        EXPECT_NEAR(fit.rowButtonFactor, 0.9f, 1e-4);
        // Half of the lost tenth of the height, 28, keeps the logo's top edge where it was; the 30
        // on top lift it further, 58 in all.
        EXPECT_NEAR(fit.logoY, block.logoY + 560 * 0.05f + 30, 1e-3) << "the smaller logo moves up";
        // The start button comes down by 14.4, to 985.6, while the row stays where it is.
        EXPECT_NEAR(fit.startY, 1000 - 240 * 0.1f * 0.6f, 1e-3);
        EXPECT_FLOAT_EQ(fit.rowY, 700);
    }
    {
        SCOPED_TRACE("a ratio of 0.5");
        const MenuBlockFit::Block block = blockWithRoom(0.5f, 0.8f);
        const MenuBlockFit::Result fit = MenuBlockFit::fit(block);
        // The logo's own scale is multiplied, not replaced: 0.8 becomes 0.72.
        EXPECT_NEAR(fit.logoScale, 0.8f * 0.9f, 1e-5);
        // At a ratio of 0.5 the button does not follow down to 0.5 but stops at 0.7, and the row
        // stops at 0.8. What room is still lacking is won by moving the parts together.
        EXPECT_FLOAT_EQ(fit.startScale, 0.7f);
        EXPECT_FLOAT_EQ(fit.rowButtonFactor, 0.8f);
        // Half the shrunken heights are 84 and 50.4, so touching edges put the row's middle 134.4
        // under that of the start button.
        const float startBottom = fit.startY - 240 * 0.7f / 2;
        const float rowTop = fit.rowY + 126 * 0.8f / 2;
        EXPECT_NEAR(rowTop, startBottom, 1e-3) << "the row sits right under the start button";
        // Takes the extra lift of 30 off again to find the logo's edge before it. The button may
        // reach above that edge by less than a fifth of the logo's height, 80.64 here.
        const float logoBottom = fit.logoY - 30 - 560 * fit.logoScale / 2;
        EXPECT_LT(fit.startY + 240 * 0.7f / 2, logoBottom + 560 * fit.logoScale * 0.2f) << "the button meets the logo";
    }
    {
        SCOPED_TRACE("a row below the low limit is raised with the start button");
        MenuBlockFit::Block block = blockWithRoom(1.5f, 1);
        // The row's bottom lies at 637, so it has to rise by 63 to reach 700. The start button
        // rises by the same 63, to 1063, and the distance between them is kept.
        block.lowLimit = 700;
        const MenuBlockFit::Result fit = MenuBlockFit::fit(block);
        EXPECT_FLOAT_EQ(fit.rowY - 126 / 2.0f, 700);
        EXPECT_FLOAT_EQ(fit.startY, 1000 + 63);
    }
}

TEST(MainMenuShortScreenTest, OnAFourByThreeScreenTheButtonsStackUnderASmallerLogo) {
    // A harness of its own, since the fixture's has the shape of a phone. With the width fixed at
    // 1080, a window of 600 by 800 shows only 1440 of the 1920 units of height.
    engine::testing::Harness harness(engine::Size(600, 800), engine::Size(1080, 1920),
                                     engine::ResolutionPolicy::FIXED_WIDTH);
    RecordingHost host;
    // Without consent the policy panel would come up over the menu.
    Settings::setInteger("AgreePolicy", 1);
    harness.runScene(MainMenuScene::createScene());
    MainMenuScene* menu = runningMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(harness.log().contains("scale main menu 1"));
    EXPECT_LT(menu->getTitleLogo()->getScale(), 1.0f);
    Node* start = menu->getStartMenu()->getChildren().front();
    EXPECT_FLOAT_EQ(start->getScale(), 0.7f);
    const engine::Rect logo = worldRect(menu->getTitleLogo());
    // The same fifth of the logo as in the layout test, measured here on the nodes as they really
    // stand.
    EXPECT_LE(worldRect(start).getMaxY(), logo.getMinY() + logo.size.height * 0.2f) << "no deeper into the logo";
    for (Node* button : menu->getButtonRow()->getChildren()) {
        EXPECT_NEAR(worldRect(button).getMaxY(), worldRect(start).getMinY(), 0.5f);
        EXPECT_GE(worldRect(button).getMinY(), 0) << "on screen";
    }
}

TEST_F(MainMenuTest, TheBackKeyClosesTheTopmostPanelItKnowsOrEndsTheGame) {
    {
        SCOPED_TRACE("house ad: removed, the banner back");
        MainMenuScene* menu = openMenu();
        menu->showOurFullAD();
        EXPECT_EQ(host.count("removeADBanner"), 1u);
        // Forgets the calls made while the ad opened, so the banner counted below is the one the
        // back key brought back.
        host.clear();
        pressBack();
        EXPECT_EQ(menu->getChildByName("ourADLayer"), nullptr);
        EXPECT_EQ(host.count("showADBanner"), 1u);
        EXPECT_FALSE(director()->hasEnded());
    }
    {
        SCOPED_TRACE("house ad over the shop: removed, the banner stays away");
        MainMenuScene* menu = openMenu();
        // The shop is opened first and the ad over it, so the first back has to take the ad and
        // leave the shop. As long as the shop covers the menu no banner may return.
        ShopLayer::openOn(menu, nullptr, true);
        menu->showOurFullAD();
        host.clear();
        pressBack();
        EXPECT_EQ(menu->getChildByName("ourADLayer"), nullptr);
        EXPECT_NE(menu->getChildByName("ShopLayer"), nullptr);
        EXPECT_EQ(host.count("showADBanner"), 0u);
        SCOPED_TRACE("then the shop: closed, the banner back");
        pressBack();
        // The shop slides out before it is removed, so its layer is gone only after this time.
        harness.advance(0.5f);
        EXPECT_EQ(menu->getChildByName("ShopLayer"), nullptr);
        EXPECT_TRUE(harness.log().contains("main key back 1"));
        EXPECT_EQ(host.count("showADBanner"), 1u);
    }
    {
        SCOPED_TRACE("sound panel still rising: it stays");
        MainMenuScene* menu = openMenu();
        tap(rowButton(menu, MainMenuScene::kSoundTag));
        // Cleared so that the two log lines checked next can come only from this key press: 6 for
        // a panel that is still moving, 5 for one that is closed.
        harness.log().clear();
        pressBack();
        EXPECT_NE(menu->getChildByName("SoundPanelLayer"), nullptr);
        EXPECT_TRUE(harness.log().contains("main key back 6"));
        EXPECT_FALSE(harness.log().contains("main key back 5"));
        SCOPED_TRACE("once up: it closes");
        // Together with the time pressBack has already used, the panel has finished rising, and
        // the same key now closes it.
        harness.advance(0.4f);
        pressBack();
        EXPECT_TRUE(harness.log().contains("main key back 5"));
        harness.advance(0.4f + 0.1f);
        EXPECT_EQ(menu->getChildByName("SoundPanelLayer"), nullptr);
        EXPECT_FALSE(director()->hasEnded());
    }
    {
        SCOPED_TRACE("credits open: the game ends, reminders set");
        MainMenuScene* menu = openMenu();
        // The credits panel does not hold the back key, so the press goes through to the end of
        // the game. This block comes last because the ones before it check that the game has not
        // ended.
        tap(menu->getCreditsMenu()->getChildren().front());
        harness.advance(0.5f);
        ASSERT_NE(menu->getChildByName("AboutPanelLayer"), nullptr);
        host.clear();
        pressBack();
        EXPECT_TRUE(harness.log().contains("main key back exit"));
        EXPECT_EQ(host.count("notifycation"), 1u);
        EXPECT_TRUE(director()->hasEnded());
    }
}

TEST_F(MainMenuTest, WithoutAControllerOnlyTheBackKeysReleaseActs) {
    openMenu();
    for (KeyCode key : {KeyCode::KEY_DPAD_CENTER, KeyCode::KEY_DPAD_LEFT, KeyCode::KEY_ENTER}) {
        harness.keyDown(key);
        harness.keyUp(key);
    }
    harness.keyDown(KeyCode::KEY_BACK);
    // Half a second is far longer than the delay after a release, so a handler that acted on the
    // press would show up here.
    harness.advance(0.5f);
    EXPECT_FALSE(director()->hasEnded()) << "other keys and a held back key do nothing";
    EXPECT_FALSE(harness.log().contains("keypad"));
    harness.keyUp(KeyCode::KEY_BACK);
    // One frame after the release the end must still be pending; the next tenth of a second
    // completes it.
    harness.step();
    EXPECT_FALSE(director()->hasEnded()) << "a tenth of a second later";
    harness.advance(0.1f);
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(MainMenuTest, TheSoundButtonShowsWhetherAnySoundIsOn) {
    MainMenuScene* menu = openMenu();
    engine::TextureCache* textures = director()->getTextureCache();
    // Captures the menu variable by reference, so the reassignment further down makes it look at
    // the new menu. Pictures are told apart by their texture in the cache, and both states of the
    // button have to match.
    auto shows = [&](const char* normal, const char* pressed) {
        auto* image = dynamic_cast<engine::Sprite*>(menu->getSoundButton()->getNormalImage());
        auto* selected = dynamic_cast<engine::Sprite*>(menu->getSoundButton()->getSelectedImage());
        return image && selected && image->getTexture() == textures->getTextureForKey(normal) &&
               selected->getTexture() == textures->getTextureForKey(pressed);
    };
    const struct {
        bool music;
        bool effects;
        bool on;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.effects));
        MySoundManager::setIsMusicOn(c.music);
        MySoundManager::setIsEffectOn(c.effects);
        post("EventUpdateSoundButton");
        // Both pairs are checked in each case, so a button showing neither picture fails too. One
        // switch is enough to count as on.
        EXPECT_EQ(shows("titleScreen/ton_button.png", "titleScreen/ton_button_pressed.png"), c.on);
        EXPECT_EQ(shows("titleScreen/ton_disable_button.png", "titleScreen/ton_disable_button_pressed.png"), !c.on);
    }
    SCOPED_TRACE("a new menu starts with the switches as they are");
    MainMenuScene* again = openMenu();
    menu = again;
    // The last case left music off and effects on, so the new menu has to show the button as on
    // without any event.
    EXPECT_TRUE(shows("titleScreen/ton_button.png", "titleScreen/ton_button_pressed.png"));
}

TEST_F(MainMenuTest, WithoutConsentAPhoneShowsThePolicyOnEveryEntryAndNoBanner) {
    // The panel is not a matter of the first entry only: the second menu opened without consent
    // has to show it again.
    for (int entry = 0; entry < 2; ++entry) {
        host.clear();
        MainMenuScene* menu = openMenu(false);
        EXPECT_NE(dynamic_cast<PolicyPanel*>(menu->getChildByName("PolicyLayer")), nullptr);
        EXPECT_EQ(menu->getChildByName("PolicyLayer")->getLocalZOrder(), 11);
        EXPECT_EQ(host.count("showADBanner"), 0u);
    }
    host.clear();
    MainMenuScene* menu = openMenu(true);
    EXPECT_EQ(menu->getChildByName("PolicyLayer"), nullptr);
    EXPECT_EQ(host.count("showADBanner"), 1u);
    // Looks for the full text of the call, so the banner has to be asked for with the main menu's
    // own unit, not merely asked for.
    EXPECT_NE(std::find(host.calls().begin(), host.calls().end(), bannerCall()), host.calls().end());
}

TEST_F(MainMenuTest, ThePolicyPanelTakesEveryTouchUntilOkButTheBackKeyStillEnds) {
    MainMenuScene* menu = openMenu(false);
    host.clear();
    // Each tap goes to the middle of a button under the panel. The missing panels and the zero
    // calls after it show that no touch came through.
    for (int tag : {MainMenuScene::kLeaderboardTag, MainMenuScene::kShareTag, MainMenuScene::kSoundTag}) {
        tap(rowButton(menu, tag));
    }
    tap(menu->getCreditsMenu()->getChildren().front());
    harness.step();
    EXPECT_EQ(menu->getChildByName("SoundPanelLayer"), nullptr);
    EXPECT_EQ(menu->getChildByName("AboutPanelLayer"), nullptr);
    EXPECT_EQ(host.count("gameServicesSignIn"), 0u);
    EXPECT_EQ(host.count("sharedTwitter"), 0u);

    // The panel's Ok lies over the start button: a touch there is the consent, not a round.
    tap(startButton(menu));
    harness.step();
    // The pointer is still that of the first menu, so the tap has neither started a round nor
    // built the menu again.
    EXPECT_EQ(runningMainMenu(), menu);
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 1);
    EXPECT_EQ(menu->getChildByName("PolicyLayer"), nullptr);
    tap(startButton(menu));
    harness.step();
    EXPECT_TRUE(isGameOnShow()) << "the first round after consent";

    SCOPED_TRACE("the back key with the panel up");
    // Takes the consent just given back, so that the panel is up again for the key press.
    openMenu(false);
    pressBack();
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(MainMenuTest, TheFirstMenuInstallsTheWalletForTheWholeRunAndLaterOnesKeepIt) {
    openMenu();
    // The address is held across two further menus and a round to show that one and the same node
    // stays installed.
    Node* wallet = NotificationShop::getInstance();
    EXPECT_EQ(director()->getNotificationNode(), wallet);
    EXPECT_EQ(host.count("cancelNotification"), 1u);
    EXPECT_EQ(host.count("dispatchScreenEvent"), 1u);
    // Opens a second menu and starts from it; the three seconds after it are longer than the
    // countdown, so the round has taken its elixier.
    tap(startButton(openMenu()));
    harness.advance(3.0f);
    ASSERT_TRUE(isGameOnShow());
    openMenu();
    EXPECT_EQ(director()->getNotificationNode(), wallet);
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), 4) << "the round took one";
}

TEST_F(MainMenuTest, TheButtonsReachTheirServicesAndPanels) {
    MainMenuScene* menu = openMenu();
    harness.advance(3.1f); // the share picture is made ahead
    host.clear();
    tap(rowButton(menu, MainMenuScene::kLeaderboardTag));
    EXPECT_EQ(host.count("gameServicesSignIn"), 1u) << "signed out: signing in";
    EXPECT_EQ(host.count("showLeaderboard"), 0u);
    // From here the recorded player counts as signed in, so the same button opens the leaderboard
    // instead of asking to sign in.
    host.signedIn = true;
    tap(rowButton(menu, MainMenuScene::kLeaderboardTag));
    EXPECT_EQ(host.count("showLeaderboard"), 1u);
    EXPECT_EQ(host.count("dispatchActionEvent"), 1u);

    host.clear();
    tap(rowButton(menu, MainMenuScene::kShareTag));
    ASSERT_EQ(host.count("sharedTwitter"), 1u);
    const std::string link = PackageSettings::get(PackageSettings::kShareLink);
    // The share call is the last but one, as one more call is recorded after it. The reference
    // points into the host's list and is used only before the next tap can add to it.
    const std::string& call = host.calls().at(host.calls().size() - 2);
    EXPECT_NE(call.find(link), std::string::npos) << call;
    // The placeholder must be gone from the text: the link has taken its place and does not stand
    // beside it.
    EXPECT_EQ(call.find("<link>"), std::string::npos) << call;
    EXPECT_NE(call.find("gameResult.png"), std::string::npos) << call;

    tap(rowButton(menu, MainMenuScene::kSoundTag));
    Node* sound = menu->getChildByName("SoundPanelLayer");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getLocalZOrder(), 11);
    harness.advance(0.5f);
    // Taken away so that it does not cover the credits button tapped next.
    menu->removeChild(sound);

    tap(menu->getCreditsMenu()->getChildren().front());
    auto* credits = dynamic_cast<AboutPanel*>(menu->getChildByName("AboutPanelLayer"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->getLocalZOrder(), 10);
    // Measured before any frame has passed, while the panel is still at the start of its way up.
    EXPECT_LE(worldRect(credits->getSlidePanel()).getMaxY(), 0.5f) << "it starts below the screen";
    harness.advance(0.5f);
    EXPECT_EQ(credits->getSlidePanel()->getPosition(), AboutPanel::getPanelPos());
    // The slide manager has to know the panel as the current one, not just have moved it into
    // place.
    EXPECT_EQ(menu->getSlideManager()->getCurrentPanel(), credits->getSlidePanel());
}

TEST_F(MainMenuTest, TheBannerLeavesWhilePanelsCoverTheMenuAndSignInLoadsTheTopScore) {
    MainMenuScene* menu = openMenu();
    EXPECT_EQ(host.count("loadLeaderboardScore"), 1u) << "the top score is not known yet";
    host.clear();
    // The shop's events act at once, in contrast to the closing of the ad below, which is answered
    // a tenth of a second later.
    post("EventOpenedShop");
    EXPECT_EQ(host.count("removeADBanner"), 1u);
    post("EventClosedShop");
    EXPECT_EQ(host.count("showADBanner"), 1u);

    host.clear();
    post("EventCloseOurAD");
    EXPECT_EQ(host.count("showADBanner"), 0u);
    harness.advance(0.15f);
    EXPECT_EQ(host.count("showADBanner"), 1u) << "a tenth of a second later";
    // The shop is opened before the event is posted again, so the delayed answer finds it open and
    // has to leave the banner away.
    ShopLayer::openOn(menu, nullptr, false);
    host.clear();
    post("EventCloseOurAD");
    harness.advance(0.15f);
    EXPECT_EQ(host.count("showADBanner"), 0u) << "not while the shop is open";

    GameCenterHelper::loginSucceed();
    // Nothing is asked for in the same frame as the sign-in; the request follows after the delay.
    EXPECT_EQ(host.count("loadLeaderboardScore"), 0u);
    harness.advance(0.15f);
    EXPECT_EQ(host.count("loadLeaderboardScore"), 1u);
}

TEST_F(MainMenuTest, LeavingTheMenuTakesItsBigPicturesOutOfTheCache) {
    openMenu();
    engine::TextureCache* textures = director()->getTextureCache();
    // Makes sure the picture was in the cache before, so that its absence at the end really comes
    // from leaving.
    ASSERT_NE(textures->getTextureForKey("titleScreen/bubble_zarvo_logo.png"), nullptr);
    // An empty scene takes the menu's place, so nothing new asks for the pictures. The change
    // takes effect while frames are stepped, hence the two steps before the check.
    director()->replaceScene(engine::Scene::create());
    harness.step();
    harness.step();
    for (const char* picture : {"titleScreen/bubble_zarvo_logo.png", "titleScreen/start_button.png",
                                "titleScreen/start_button_pressed.png"}) {
        EXPECT_EQ(textures->getTextureForKey(picture), nullptr) << picture;
    }
}

TEST_F(MainMenuTest, HomeAtTheEndOfARoundLeadsBackToANewMenu) {
    tap(startButton(openMenu()));
    harness.advance(3.0f);
    GameScene* game = GameScene::sharedGameScene();
    ASSERT_NE(game, nullptr);
    game->showGameOver();
    // Lets the result panel come up before its home button is pressed through the handler.
    harness.advance(1.0f);
    Node* home = game->getGameOverMenu()->getChildByTag(GameScene::kHomeTag);
    ASSERT_NE(home, nullptr);
    game->menuCallBack(home);
    harness.step();
    EXPECT_NE(runningMainMenu(), nullptr);
}

TEST_F(MainMenuTest, TheBackKeyClosesTheLocalScoresBeforeItQuits) {
    MainMenuScene* menu = openMenu();
    LocalScoresPanel::showOverRunningScene({120, 40});
    ASSERT_NE(menu->getChildByName(LocalScoresPanel::kName), nullptr) << "on the menu's layer";
    // The same key has two meanings in a row: with the scores up it closes only them, and the
    // second press finds nothing open and ends the game.
    pressBack();
    EXPECT_EQ(menu->getChildByName(LocalScoresPanel::kName), nullptr);
    EXPECT_FALSE(director()->hasEnded()) << "the first back closes the scores";
    pressBack();
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(MainMenuTest, EntryAsksForThePricesLoadsTheShopsPicturesAndPlaysTheLoopedTune) {
    // Pictures only the shop shows: nothing else would load them.
    const char* shopPictures[] = {"shopScreen/shopscreen_new_rubine_tab.png",
                                  "shopScreen/shopscreen_new_elixier_tab.png", "shopScreen/buy_empty.png",
                                  "shopScreen/buy_empty_pressed.png"};
    engine::TextureCache* cache = director()->getTextureCache();
    // Created before the menu, because the tune begins as the menu comes up and would otherwise be
    // missed.
    SoundRecorder sounds;
    MainMenuScene* menu = openMenu();
    harness.step();
    EXPECT_EQ(host.count("queryPrice"), 1u);
    EXPECT_EQ(sounds.music(), std::vector<std::string>{"music/Tuvike 5.mp3 (loop)"});
    // Finishes the loads that run in the background, so the cache can be checked without waiting
    // for real time to pass.
    deliverPendingLoads(harness);
    for (const char* picture : shopPictures) {
        EXPECT_NE(cache->getTextureForKey(picture), nullptr) << picture;
    }

    // Clears what was heard so far, so the one click expected next belongs to the tap.
    sounds.forget();
    tap(rowButton(menu, MainMenuScene::kLeaderboardTag));
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"});
}

TEST_F(MainMenuTest, EveryButtonClicksOnceAlsoWithoutAnAction) {
    MainMenuScene* menu = openMenu();
    harness.step();
    SoundRecorder sounds;
    // The node has no parent that would hold it, so the RefPtr keeps it alive until the presses
    // are done.
    engine::RefPtr<Node> unknown(Node::create());
    unknown->setTag(99);
    const struct {
        const char* button;
        Node* sender;
    } presses[] = {{"leaderboard", rowButton(menu, MainMenuScene::kLeaderboardTag)},
                   {"share", rowButton(menu, MainMenuScene::kShareTag)},
                   {"a tag without an action", unknown.get()}};
    for (const auto& press : presses) {
        ASSERT_NE(press.sender, nullptr) << press.button;
        sounds.forget();
        // Called directly because the node with tag 99 is not on the screen and could not be
        // tapped. The click has to come before or apart from the choice of action, as it is heard
        // without one too.
        menu->menuCallBack(press.sender);
        EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"}) << press.button;
    }
}

// A change of screen draws its first frame whole: what it shows then must have been decoded in
// the background, or the frame waits for the decoding.
TEST_F(MainMenuTest, TheMenuTheRoundAfterItAndTheMenuAgainDecodeNoPictureWhileTheyComeUp) {
    Settings::setInteger("AgreePolicy", 1);
    engine::TextureCache* textures = director()->getTextureCache();
    Common::preloadResourceAsyncMain(); // as the launch and the logo ask, while the logo and the ad show
    MainMenuScene::preloadPictures();
    deliverPendingLoads(harness);
    // The counter runs on through the whole test, so each stage takes its own starting value.
    // These are taken after the pending loads are delivered and before the change of screen.
    const std::size_t beforeMenu = textures->getPicturesWaitedFor();
    MainMenuScene* menu = openMenu();
    harness.stepFrames(2);
    EXPECT_EQ(textures->getPicturesWaitedFor(), beforeMenu) << "the menu's first frames";

    // Without this the round's pictures could still be on their way and its first frames would
    // have to wait for them.
    deliverPendingLoads(harness); // what the menu asks for the round
    const std::size_t beforeRound = textures->getPicturesWaitedFor();
    tap(startButton(menu));
    harness.stepFrames(4);
    ASSERT_TRUE(isGameOnShow());
    EXPECT_EQ(textures->getPicturesWaitedFor(), beforeRound) << "the round's first frames";

    // The menu lets go of its own pictures as it goes (this one is held here): home from the
    // pause panel finds them again.
    for (const char* picture : {"titleScreen/bubble_zarvo_logo.png", "titleScreen/start_button.png",
                                "titleScreen/start_button_pressed.png"}) {
        // Puts the cache into the state it has once the menu is gone, so the way home depends on
        // the pictures being loaded again.
        textures->removeTextureForKey(picture);
    }
    GameScene* game = GameScene::sharedGameScene();
    game->showPauseLayer();
    harness.advance(1.0f);
    // Delivers what was asked for while the pause panel was up, which has to include the three
    // pictures just removed.
    deliverPendingLoads(harness);
    const std::size_t beforeHome = textures->getPicturesWaitedFor();
    Node* home = game->getPauseMenu()->getChildByTag(GameScene::kHomeTag);
    ASSERT_NE(home, nullptr);
    game->menuCallBack(home);
    harness.stepFrames(2);
    ASSERT_NE(runningMainMenu(), nullptr);
    // An unchanged count means that the menu's first two frames found their pictures decoded.
    EXPECT_EQ(textures->getPicturesWaitedFor(), beforeHome) << "the menu again, after the round";
}
