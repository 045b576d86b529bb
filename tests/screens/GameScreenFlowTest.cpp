/*
 * Takes the game screen through pause, shop, house ad, game over, replay and the back key, and
 * checks what is in charge, whether the field stands still and when a countdown leads back into
 * play. Changes are triggered by tapping menu items, calling the scene or posting custom events;
 * the outcome is read from named children, the host's recorded calls, the sounds and the log.
 * Waits are chosen to end just before or after known moments, such as the 1.9 s of a countdown or
 * the 0.1 s delay of the back key. Tests that replace the scene must ask for the current one again
 * afterwards.
 */
#include <functional>

#include "GamePerferences.h"
#include "MyUtils/MySoundManager.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "field/FieldFixture.h"
#include "platform/Helper.h"
#include "platform/PackageSettings.h"
#include "platform/RecordingHost.h"
#include "screens/ClosablePanel.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/OurADScene.h"
#include "screens/PanelLayout.h"
#include "screens/ScoreDisplay.h"
#include "screens/ShopLayer.h"
#include "screens/SoundMenuPanel.h"
#include "support/SoundRecorder.h"

using engine::Vec2;

namespace {

// An elixier-empty tip as the back key sees it: a named child it can close.
class PanelStandIn : public engine::Layer, public ClosablePanel {
public:
    // The counter belongs to the caller and must outlive the panel, which writes through the
    // pointer when it is closed.
    static PanelStandIn* create(int* closes) {
        return engine::createAutoreleased(new PanelStandIn(closes), [](PanelStandIn* p) { return p->init(); });
    }
    // Only counts, and leaves the panel in the scene, so a test can tell that the key reached it
    // and how often.
    void closedBtnClicked() override { ++*_closes; }

private:
    explicit PanelStandIn(int* closes) : _closes(closes) {}
    int* _closes;
};

// Sends the event without data. Tests look at the outcome right after this call, so they rely on
// the listeners having run before it returns.
void post(const char* event) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

} // namespace

// The game screen past its countdown, with the services recorded and no interstitial ready.
class GameScreenFlowTest : public FieldFixture {
protected:
    // Fixture constructors run before SetUp, so the flag is already in place for a scene built
    // there.
    GameScreenFlowTest() { host.adFullScreenReady = false; }

    // Works out the point at the moment of the call, so a panel has to finish sliding before its
    // items are looked up. The index is the item's place among the menu's children.
    Vec2 screenPointOfItem(engine::Menu* menu, int index) {
        return harness.screenPointOf(menu->getChildren().at(index)->convertToWorldSpaceAR(Vec2::ZERO));
    }
    void tapItem(engine::Menu* menu, int index) { harness.tap(screenPointOfItem(menu, index)); }
    // A countdown is recognised by its digit, a child under exactly this name. It says whether
    // there is one, not how many.
    bool countingDown() const { return game()->getChildByName("coundDown") != nullptr; }
    // The flight of a shot straight up, which runs only while the field is not frozen.
    Bubble* fireStraightUp() {
        // The target has the launcher's own x and lies 800 higher, so the shot meets no side wall.
        // The result is null if nothing was fired.
        field()->fireTo(field()->getArrow()->convertToWorldSpaceAR(Vec2::ZERO) + Vec2(0, 800));
        harness.step();
        return field()->getRunningBubble();
    }
    // Steps frames until play is on again, past a closing panel and a countdown, at most
    // `seconds` long.
    void playUntilStarted(float seconds) {
        // Counts 60 frames to the second, so 4 s allows at most 240. The pause is asked for
        // separately because the game can count as started while it is paused. Running out of
        // frames is no failure here; the caller has to check that play is on.
        for (int frame = 0; frame < seconds * 60 && (!game()->getGameStart() || game()->getIsPause() || countingDown());
             ++frame) {
            harness.step();
        }
    }

    RecordingHost host;
    SoundRecorder sounds;
};

TEST_F(GameScreenFlowTest, PauseFreezesAShotAndContinueRunsAFreshCountdownBeforeItMovesOn) {
    Bubble* flying = fireStraightUp();
    ASSERT_NE(flying, nullptr);
    tapItem(game()->getBottomMenu(), 0);
    ASSERT_TRUE(game()->getIsPause());
    harness.advance(0.5f); // the panel slides in
    EXPECT_EQ(game()->getSlideManager()->getCurrentPanel(), game()->getPausePanel());
    EXPECT_FALSE(game()->getBottomMenu()->isEnabled());
    // Taken after the slide, then compared exactly: a frozen shot may not creep at all.
    const Vec2 frozenAt = flying->getPosition();
    harness.advance(1.0f);
    EXPECT_EQ(flying->getPosition(), frozenAt);

    tapItem(game()->getContinueMenu(), 0);
    harness.advance(0.4f); // the panel slides out; the countdown starts
    EXPECT_FALSE(game()->getIsPause());
    EXPECT_EQ(game()->getChildByName("PauseLayer"), nullptr);
    EXPECT_TRUE(game()->getBottomMenu()->isEnabled());
    EXPECT_TRUE(countingDown());
    EXPECT_FALSE(game()->getGameStart());
    // The countdown began somewhere within the last 0.4 s, so after this second it has run at most
    // 1.4 s of its 1.9 s. The 1.2 s that follow bring it to at least 2.2 s, when play must be on.
    harness.advance(1.0f);
    EXPECT_EQ(flying->getPosition(), frozenAt) << "the field moved during the countdown";
    harness.advance(1.2f);
    EXPECT_TRUE(game()->getGameStart());
    EXPECT_NE(flying->getPosition(), frozenAt);
    // The game screen when built, the pause screen, the game screen again.
    EXPECT_EQ(host.count("dispatchScreenEvent"), 3u);
}

TEST_F(GameScreenFlowTest, PausingDuringTheCountdownRemovesTheDigitAndCancelsIt) {
    // Puts the running round back into its countdown, so the pause comes in the middle of one.
    game()->setGameStart(false);
    game()->initCountDown();
    ASSERT_TRUE(countingDown());
    game()->showPauseLayer();
    EXPECT_FALSE(countingDown());
    // Longer than a whole countdown, so one that was merely hidden would have started play by now.
    harness.advance(3.0f);
    EXPECT_FALSE(game()->getGameStart()) << "the cancelled countdown started play";

    game()->slideOutPauseLayer();
    harness.advance(0.4f);
    EXPECT_TRUE(countingDown()) << "a fresh 3-2-1 after continue";
    harness.advance(2.2f);
    EXPECT_TRUE(game()->getGameStart());
}

TEST_F(GameScreenFlowTest, PauseDoesNothingWhilePausedOrOver) {
    game()->showPauseLayer();
    engine::Node* pauseLayer = game()->getChildByName("PauseLayer");
    // The name lookup could find the first layer even if a second had been added; the number of
    // children shows that nothing was.
    const std::size_t children = game()->getChildrenCount();
    game()->showPauseLayer();
    EXPECT_EQ(game()->getChildByName("PauseLayer"), pauseLayer);
    EXPECT_EQ(game()->getChildrenCount(), children);

    // A new round, so that game over is reached without a pause before it.
    engine::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.advance(2.5f);
    game()->showGameOver();
    const std::size_t afterGameOver = game()->getChildrenCount();
    game()->showPauseLayer();
    EXPECT_FALSE(game()->getIsPause());
    EXPECT_EQ(game()->getChildrenCount(), afterGameOver);
}

// The cases go from the topmost layer down to plain play. The numbered log lines tell which branch
// took the key, and the checks on the layers show that one press closes one thing.
TEST_F(GameScreenFlowTest, TheBackKeyClosesTheTopmostThingFirst) {
    int tipCloses = 0;
    auto openShop = [&] { ShopLayer::openOn(game(), nullptr, false); };
    // Uses the name and z-order of the real tip, since the back key finds it by name.
    auto addTip = [&] { game()->addChild(PanelStandIn::create(&tipCloses), 20, "ElixierTipLayer"); };
    // The half second lets the result panel arrive before its sound item is pressed. How long the
    // sound panel then has to rise is left to the case's settle time.
    auto openSoundPanel = [&] {
        game()->showGameOver();
        harness.advance(0.5f);
        game()->menuCallBack(game()->getSoundItem());
    };
    auto shopOpen = [&] { return game()->getChildByName("ShopLayer") != nullptr; };
    const struct {
        const char* what;
        std::function<void()> arrange;
        float settle; // seconds between arranging and the key
        std::function<void(engine::Scene* before)> check;
    } cases[] = {
        {"house ad over the shop",
         [&] {
             openShop();
             game()->showOurFullAD();
         },
         0.5f,
         [&](engine::Scene*) {
             // The ad lies over the shop, so the key takes away the ad and leaves the shop open.
             EXPECT_EQ(game()->getChildByName("ourADLayer"), nullptr);
             EXPECT_TRUE(shopOpen());
             EXPECT_TRUE(harness.log().contains("Game Scene remove our full ad 111"));
         }},
        {"shop over the tip",
         [&] {
             addTip();
             openShop();
         },
         0.5f,
         [&](engine::Scene*) {
             // The shop needs time to leave the scene. The tip beneath it must not have been
             // closed by the same press.
             harness.advance(1.0f);
             EXPECT_FALSE(shopOpen());
             EXPECT_EQ(tipCloses, 0);
             EXPECT_TRUE(harness.log().contains("game key back 1"));
         }},
        {"tip", [&] { addTip(); }, 0.5f,
         [&](engine::Scene*) {
             EXPECT_EQ(tipCloses, 1);
             EXPECT_TRUE(harness.log().contains("game key back 2"));
         }},
        {"sound panel still rising, at game over", openSoundPanel, 0.0f,
         [&](engine::Scene* before) {
             // With no settling time the panel is still moving, and the key is swallowed: branch 6
             // is reached, but neither the closing in 5 nor the leaving in 3.
             EXPECT_TRUE(harness.log().contains("game key back 6"));
             EXPECT_FALSE(harness.log().contains("game key back 5"));
             EXPECT_FALSE(harness.log().contains("game key back 3"));
             harness.advance(1.0f);
             EXPECT_NE(game()->getChildByName("SoundPanelLayer"), nullptr);
             EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
         }},
        {"sound panel up, at game over", openSoundPanel, 0.6f,
         [&](engine::Scene* before) {
             // After 0.6 s the panel is up, so the same key closes it. The scene must stay,
             // because game over would otherwise take the press and leave.
             EXPECT_TRUE(harness.log().contains("game key back 5"));
             EXPECT_TRUE(harness.log().contains("game key back 6"));
             harness.advance(1.0f);
             EXPECT_EQ(game()->getChildByName("SoundPanelLayer"), nullptr);
             EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
         }},
        {"game over", [&] { game()->showGameOver(); }, 0.5f,
         [&](engine::Scene* before) {
             // With nothing on top, the key at game over leaves for another scene.
             EXPECT_TRUE(harness.log().contains("game key back 3"));
             EXPECT_NE(engine::Director::getInstance()->getRunningScene(), before);
         }},
        {"paused", [&] { game()->showPauseLayer(); }, 0.5f,
         [&](engine::Scene*) {
             EXPECT_TRUE(harness.log().contains("game key back 4"));
             harness.advance(0.4f);
             EXPECT_FALSE(game()->getIsPause());
         }},
        {"playing", [] {}, 0.5f,
         [&](engine::Scene*) {
             EXPECT_TRUE(game()->getIsPause());
             EXPECT_NE(game()->getChildByName("PauseLayer"), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tipCloses = 0;
        // A new scene for each case, past its countdown, so no layer or state carries over.
        engine::Director::getInstance()->replaceScene(GameScene::createScene());
        harness.advance(2.5f);
        c.arrange();
        harness.advance(c.settle);
        // Cleared after arranging, so the log holds only what the key causes.
        harness.log().clear();
        // Kept for comparing addresses only; the scene may be gone by the time of the check.
        engine::Scene* before = engine::Director::getInstance()->getRunningScene();
        game()->delayKeyBackClicked();
        // One frame is about 0.017 s, too early for the key's delay of 0.1 s. The further 0.1 s
        // below brings the total to about 0.117 s, just past it.
        harness.step();
        EXPECT_EQ(harness.log().count("game key back"), 0u) << "acted before 0.1 s";
        harness.advance(0.1f);
        c.check(before);
    }
}

TEST_F(GameScreenFlowTest, TheSoundButtonOpensTheSoundPanelAtIt) {
    game()->showPauseLayer();
    harness.advance(0.5f);
    tapItem(game()->getPauseMenu(), 3);
    auto* panel = dynamic_cast<SoundMenuPanel*>(game()->getChildByName("SoundPanelLayer"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 11);
    const Vec2 button = game()->getSoundItem()->convertToWorldSpaceAR(Vec2::ZERO);
    const Vec2 icon = panel->getSoundIcon()->convertToWorldSpaceAR(Vec2::ZERO);
    // The panel opens with its icon over the button that was pressed, to within one unit.
    EXPECT_NEAR(icon.x, button.x, 1);
    EXPECT_NEAR(icon.y, button.y, 1);
    EXPECT_EQ(host.count("dispatchActionEvent"), 1u); // the sound click
}

TEST_F(GameScreenFlowTest, ShopWhilePausedLeavesThePausePanelInChargeAndRestartsNoCountdown) {
    game()->showPauseLayer();
    harness.advance(0.5f);
    post("EventOpenedShop");
    EXPECT_FALSE(game()->getGameStart());
    post("EventClosedShop");
    harness.step();
    EXPECT_TRUE(game()->getIsPause());
    // Closing the shop marks the game as started again without a countdown, yet the pause still
    // holds. Both flags are therefore true here, and neither alone says that play is on.
    EXPECT_TRUE(game()->getGameStart());
    EXPECT_FALSE(countingDown());
    EXPECT_EQ(game()->getSlideManager()->getCurrentPanel(), game()->getPausePanel());
}

TEST_F(GameScreenFlowTest, ShopDuringPlayStopsItAndItsCloseCountsDownAgain) {
    Bubble* flying = fireStraightUp();
    post("EventOpenedShop");
    EXPECT_FALSE(game()->getGameStart());
    EXPECT_EQ(host.count("removeADBanner"), 1u);
    const Vec2 frozenAt = flying->getPosition();
    harness.advance(1.0f);
    EXPECT_EQ(flying->getPosition(), frozenAt);
    post("EventClosedShop");
    // The digit must be there as soon as the event has been handled, without a frame in between.
    EXPECT_TRUE(countingDown());
    harness.advance(2.2f);
    EXPECT_TRUE(game()->getGameStart());
}

TEST_F(GameScreenFlowTest, AHouseAdThatClosesWhileTheShopIsOpenRestartsNoCountdown) {
    game()->showOurFullAD();
    EXPECT_FALSE(game()->getGameStart());
    post("EventOpenedShop");
    // The event alone adds no layer, so an empty one under the shop's name makes the screen find
    // the shop open when the ad closes.
    game()->addChild(engine::Layer::create(), 50, "ShopLayer");
    post("EventClosedShop"); // the shop's own close is ignored while the ad is up
    EXPECT_FALSE(countingDown());
    OurADScene::getInstance()->closeOurFullAD(); // "no"
    harness.advance(0.2f);
    EXPECT_FALSE(countingDown());
    EXPECT_FALSE(game()->getGameStart());

    // Without the shop, the closing ad hands over to a countdown.
    game()->removeChildByName("ShopLayer");
    game()->showOurFullAD();
    OurADScene::getInstance()->closeOurFullAD(); // "no"
    harness.advance(0.2f);
    EXPECT_TRUE(countingDown());
}

TEST_F(GameScreenFlowTest, ReplayWithElixierStartsANewRoundThatCostsOne) {
    game()->showGameOver();
    harness.advance(0.5f);
    // Kept to tell the new round from the old one; after the scene change it is only compared, not
    // used.
    GameScene* over = game();
    const int elixier = NotificationShop::getInstance()->getElixierNum();
    tapItem(over->getReplayMenu(), 0);
    // The new scene must be in place by the second frame after the tap.
    harness.step();
    harness.step();
    EXPECT_NE(game(), over);
    EXPECT_FALSE(game()->getGameOver());
    EXPECT_EQ(NotificationShop::getInstance()->getElixierNum(), elixier - 1);
    EXPECT_EQ(host.count("dispatchActionEvent"), 1u); // the replay click
}

TEST_F(GameScreenFlowTest, ReplayWithoutElixierStaysAndOpensTheEmptyTip) {
    NotificationShop::getInstance()->setElixierNum(0);
    game()->showGameOver();
    harness.advance(0.5f);
    // Unlike a paid replay, this one must keep the very same scene running.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    tapItem(game()->getReplayMenu(), 0);
    harness.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    auto* tip = dynamic_cast<ElixierEmptyTip*>(game()->getChildByName("ElixierTipLayer"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 20);
    EXPECT_FALSE(tip->getChildByName("whiteBG")->isVisible());
    harness.advance(1.0f); // the result panel slid out, the tip's in
    EXPECT_EQ(tip->getSlidePanel()->getPosition(), PanelLayout::restPosition(tip));
}

TEST_F(GameScreenFlowTest, TheOpenPanelsSoundButtonFollowsTheSwitches) {
    game()->showPauseLayer();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // Compares with the cached texture of that picture, so it tells which picture is shown and not
    // merely that one is. A normal image that is no sprite counts as not shown.
    auto shows = [&](const char* picture) {
        auto* image = dynamic_cast<engine::Sprite*>(game()->getSoundItem()->getNormalImage());
        return image != nullptr && image->getTexture() == textures->getTextureForKey(picture);
    };
    EXPECT_TRUE(shows("titleScreen/ton_button.png"));
    MySoundManager::setIsMusicOn(false);
    MySoundManager::setIsEffectOn(false);
    post("EventUpdateSoundButton");
    EXPECT_TRUE(shows("titleScreen/ton_disable_button.png"));
    // The disabled picture needs both switches off; with effects back on and music still off, the
    // button looks enabled again.
    MySoundManager::setIsEffectOn(true);
    post("EventUpdateSoundButton");
    EXPECT_TRUE(shows("titleScreen/ton_button.png"));

    game()->slideOutPauseLayer();
    harness.advance(0.4f);
    // The sound item belongs to the open panel, so it must be null once the panel has gone.
    EXPECT_EQ(game()->getSoundItem(), nullptr);
    post("EventUpdateSoundButton"); // no panel: nothing to update
}

TEST_F(GameScreenFlowTest, EntryShowsTheBannerAndPreloadsTheInterstitialFiveSecondsLater) {
    // Drops the calls of the fixture's own scene, so the counts belong to the new entry alone.
    host.clear();
    engine::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.step();
    harness.step();
    EXPECT_EQ(host.count("showADBanner"), 1u);
    // Two frames and 4.8 s make about 4.83 s, just short of the five; another 0.3 s makes about
    // 5.13 s.
    harness.advance(4.8f);
    EXPECT_EQ(host.count("preloadADFullScreen"), 0u);
    harness.advance(0.3f);
    EXPECT_EQ(host.count("preloadADFullScreen"), 1u);
}

TEST_F(GameScreenFlowTest, TheBackKeysReleasePausesATenthOfASecondLater) {
    harness.keyDown(engine::KeyCode::KEY_BACK);
    // Three times the key's delay, so a reaction to the press would already show.
    harness.advance(0.3f);
    EXPECT_FALSE(game()->getIsPause()) << "acted on the press";
    harness.keyUp(engine::KeyCode::KEY_BACK);
    harness.step();
    EXPECT_FALSE(game()->getIsPause());
    harness.advance(0.1f);
    EXPECT_TRUE(game()->getIsPause());
}

TEST_F(GameScreenFlowTest, ContinueAndTheBackKeyTogetherStartOneCountdown) {
    game()->showPauseLayer();
    harness.advance(0.5f);
    tapItem(game()->getContinueMenu(), 0);
    // This key takes effect 0.1 s later, when the tap has already begun to close the panel. It
    // must not continue the game a second time.
    game()->delayKeyBackClicked();
    harness.advance(0.5f);
    int digits = 0;
    for (engine::Node* child : game()->getChildren()) {
        // Each match adds one. countingDown() would not do here, as it cannot tell one digit from
        // two.
        digits += child->getName() == "coundDown";
    }
    EXPECT_EQ(digits, 1);
    EXPECT_FALSE(game()->getIsPause());
    EXPECT_EQ(game()->getChildByName("PauseLayer"), nullptr);
}

TEST_F(GameScreenFlowTest, EveryButtonPressClicksOnce) {
    // Switched on before the pause panel is opened, whose share item is pressed below.
    Helper::setEnableTwitter(true);
    const std::vector<std::string> click{"music/ButtonOver.mp3"};
    sounds.forget();
    tapItem(game()->getBottomMenu(), 0);
    EXPECT_EQ(sounds.effects(), click) << "pause";
    harness.advance(0.5f);

    // Share comes before continue because continue closes the panel that holds them both.
    const struct {
        const char* button;
        std::function<engine::Menu*()> menu;
        int index;
    } presses[] = {{"share", [this] { return game()->getPauseMenu(); }, 2},
                   {"continue", [this] { return game()->getContinueMenu(); }, 0}};
    for (const auto& press : presses) {
        // Forgets the earlier clicks, so the exact comparison also catches a button that clicks
        // twice.
        sounds.forget();
        tapItem(press.menu(), press.index);
        EXPECT_EQ(sounds.effects(), click) << press.button;
    }
}

TEST_F(GameScreenFlowTest, TheShareTextCarriesTheScoreAndTheLink) {
    Helper::setEnableTwitter(true);
    // The round has scored nothing yet, so the text must say exactly 1234.
    game()->addScore(1234);
    game()->showPauseLayer();
    harness.advance(0.5f);
    host.clear();
    tapItem(game()->getPauseMenu(), 2);
    const std::string link = PackageSettings::get(PackageSettings::kShareLink);
    // An empty link would also match a share text that lacks it, so the comparison below would
    // prove less.
    ASSERT_FALSE(link.empty());
    const std::string text = "I scored 1234 points in Tuvik Bubble! Can you beat me? " + link;
    const std::string picture = Common::getShareImagePath();
    EXPECT_EQ(host.count("sharedTwitter"), 1u);
    // The host records a call as its name with the arguments joined by commas, so this checks
    // text, picture and link in their order.
    EXPECT_NE(std::find(host.calls().begin(), host.calls().end(),
                        "sharedTwitter(" + text + ", " + picture + ", " + link + ")"),
              host.calls().end());
}

TEST_F(GameScreenFlowTest, ScorePopUpsStandWhereTheBurstWasAndStopWhileThePlayIsInterrupted) {
    const struct {
        const char* what;
        std::function<void()> interrupt;
        std::function<void()> goOn;
    } interruptions[] = {
        {"pause", [this] { game()->showPauseLayer(); }, [this] { game()->slideOutPauseLayer(); }},
        {"shop", [] { post("EventOpenedShop"); }, [] { post("EventClosedShop"); }},
    };
    for (const auto& interruption : interruptions) {
        SCOPED_TRACE(interruption.what);
        game()->showScoreGet(40, Vec2(310, 720), false);
        // The newest child of the score layer is the pop-up just shown.
        auto* popup = dynamic_cast<ScoreDisplay*>(game()->getScoreLayer()->getChildren().back());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPosition(), Vec2(310, 720));
        // Keeps the pop-up alive after it leaves its layer, so that its missing parent can be
        // checked. The release at the end of the pass balances this.
        popup->retain();
        engine::Node* text = popup->getChildren().at(0);
        harness.advance(0.5f);
        const float scale = text->getScale();

        interruption.interrupt();
        // Twice the pop-up's life of 5 s, so a clock that kept running would have removed it.
        harness.advance(10.0f);
        EXPECT_EQ(popup->getParent(), game()->getScoreLayer()) << "a pop-up lives 5 s of play";
        EXPECT_FLOAT_EQ(text->getScale(), scale);

        interruption.goOn();
        // Stops at the first frame of play, since the pop-up's clock stands still until then and
        // the margin below is only a tenth of a second.
        playUntilStarted(4.0f);
        ASSERT_TRUE(game()->getGameStart());
        // With the 0.5 s before the interruption this makes 4.9 s of play, so the pop-up must
        // still be there. The next 0.2 s take it to 5.1 s, past its end.
        harness.advance(4.4f);
        EXPECT_EQ(popup->getParent(), game()->getScoreLayer());
        harness.advance(0.2f);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

TEST_F(GameScreenFlowTest, TheShopOpenedDuringTheCountdownStopsItAndItsCloseCountsFromThree) {
    game()->setGameStart(false);
    game()->initCountDown();
    harness.advance(1.0f); // the 2 is on show
    post("EventOpenedShop");
    EXPECT_FALSE(countingDown());
    harness.advance(3.0f);
    EXPECT_FALSE(game()->getGameStart()) << "the countdown went on under the shop";

    post("EventClosedShop");
    EXPECT_TRUE(countingDown());
    // A countdown resumed at the 2 would be over by now. A full one ends at 1.9 s, between this
    // wait and the 1.95 s reached below.
    harness.advance(1.8f);
    EXPECT_FALSE(game()->getGameStart()) << "a whole countdown takes 1.9 s";
    harness.advance(0.15f);
    EXPECT_TRUE(game()->getGameStart());
}

TEST_F(GameScreenFlowTest, ClosingTheShopBringsTheGameScreensBannerBack) {
    const std::string banner = "showADBanner(" + PackageSettings::get(PackageSettings::kBannerUnitGameScreen) + ")";
    // The states are entered one after another on the same scene, with the shop opened and closed
    // in each.
    const struct {
        const char* when;
        std::function<void()> setUp;
    } cases[] = {
        {"playing", [] {}},
        {"paused", [this] { game()->showPauseLayer(); }},
        {"over", [this] { game()->showGameOver(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        c.setUp();
        harness.advance(0.5f);
        // Cleared once the state is reached, so banner calls made on the way there do not count.
        host.clear();
        post("EventOpenedShop");
        EXPECT_EQ(host.calls(), std::vector<std::string>{"removeADBanner()"});
        post("EventClosedShop");
        EXPECT_EQ(host.count("showADBanner"), 1u);
        // The banner must come last, or a later call could have removed it again.
        EXPECT_EQ(host.calls().back(), banner);
    }
}

// A 4:3 phone: the window is 1440 high, too short for a 1320 high panel between the top bar
// and the launcher's deck (180 together) and a row of bubbles.
TEST(GameScreenShortTest, ThePauseAndResultPanelsShrinkToTheRoomBetweenTheBars) {
    // The width fits exactly, so the scale is 1 and the visible height is 1440 instead of the
    // design's 1920. The fixture is not used because this test needs a window of its own.
    engine::testing::Harness harness(engine::Size(1080, 1440), engine::Size(1080, 1920),
                                     engine::ResolutionPolicy::FIXED_WIDTH);
    RecordingHost host;
    host.adFullScreenReady = false;
    harness.runScene(GameScene::createScene());
    harness.advance(2.5f);
    GameScene* game = GameScene::sharedGameScene();
    // 1440 less 180 leaves 1260, and a bubble's diameter comes off that too. The 1320 high panel
    // is larger than this, so its scale must be below 1.
    const float room = 1440 - 180 - GamePerferences::getBubbleShowDiameter();

    game->showPauseLayer();
    harness.advance(0.5f);
    engine::Sprite* pause = game->getPausePanel();
    // The content size stays at full height because only the scale shrinks the panel; the division
    // below depends on it.
    ASSERT_EQ(pause->getContentSize().height, 1320);
    EXPECT_FLOAT_EQ(pause->getScale(), room / 1320);
    EXPECT_LE(pause->getBoundingBox().getMaxY(), engine::Director::getInstance()->getVisibleSize().height);

    game->slideOutPauseLayer();
    // Enough for the panel to slide out and the countdown to finish before the game is ended.
    harness.advance(3.0f);
    game->showGameOver();
    harness.advance(0.5f);
    // The result panel is reached as the parent of its replay menu.
    auto* result = dynamic_cast<engine::Sprite*>(game->getReplayMenu()->getParent());
    ASSERT_NE(result, nullptr);
    EXPECT_FLOAT_EQ(result->getScale(), room / 1320);
}
