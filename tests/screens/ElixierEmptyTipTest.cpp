#include <string>

#include <memory>

#include "MyUtils/Common.h"
#include "MyUtils/SlideInOutManager.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "field/FieldFixture.h"
#include "platform/Helper.h"
#include "platform/TwitterHelper.h"
#include "screens/AppDelegate.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"
#include "screens/ShopLayer.h"
#include "support/SoundRecorder.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/EventCounter.h"
#include "tests/support/MenuStart.h"
#include "tests/support/PanelScreenTest.h"

using engine::Vec2;

// A screen that shows the tip when a game cannot start, with its slide manager.
class ElixierEmptyTipTest : public PanelScreenTest {
protected:
    // The base class goes first because the slide manager is added to its screen. The wallet is
    // emptied last, since the tip offers a refill only while the stock is not full.
    void SetUp() override {
        PanelScreenTest::SetUp();
        slides = SlideInOutManager::create();
        screen->addChild(slides);
        harness.step(0);
        wallet()->setElixierNum(0);
    }

    static NotificationShop* wallet() { return NotificationShop::getInstance(); }
    // The creator's sequence: the panel waits below the screen and slides in.
    ElixierEmptyTip* openTip() {
        ElixierEmptyTip* tip = ElixierEmptyTip::create(nullptr);
        screen->addChild(tip, 10, ElixierEmptyTip::kName);
        tip->getSlidePanel()->setPosition(Vec2(540, -700));
        slides->slideIn(tip->getSlidePanel(), tip->getPanelPos());
        tip->setSlideManager(slides);
        // Half a second lets the panel arrive, so that taps on its buttons hit them at rest.
        harness.advance(0.5f);
        return tip;
    }
    // Null both when no child has the name and when the child is of another type.
    ElixierEmptyTip* tipOnScreen() const {
        return dynamic_cast<ElixierEmptyTip*>(screen->getChildByName(ElixierEmptyTip::kName));
    }
    SlideInOutManager* slides = nullptr;
};

// The price is 100: with 100 rubine 0 remain and elixier becomes 5, with 250 there remain 150.
// With 99 nothing is spent or credited and the shop opens instead.
TEST_F(ElixierEmptyTipTest, ARefillCostsAHundredRubineAndFewerOpenTheShopsRubinePage) {
    const struct {
        int rubine;
        int rubineAfter;
        int elixierAfter;
        bool shop;
    } cases[] = {{100, 0, 5, false}, {99, 99, 0, true}, {250, 150, 5, false}};
    for (const auto& c : cases) {
        // Reset for each row, because the wallet keeps what the previous row left in it.
        wallet()->setElixierNum(0);
        wallet()->setRubineNum(c.rubine);
        ElixierEmptyTip* tip = openTip();
        EXPECT_TRUE(tip->getRefillItem()->isEnabled());
        EventCounter closed("EventCloseElixierTip");
        tapCentreOf(tip->getRefillItem());
        // The tip announces its closing in both outcomes, whether it sold a refill or opened the
        // shop.
        EXPECT_EQ(closed.count, 1) << c.rubine;
        EXPECT_EQ(wallet()->getRubineNum(), c.rubineAfter) << c.rubine;
        EXPECT_EQ(wallet()->getElixierNum(), c.elixierAfter) << c.rubine;
        auto* shop = dynamic_cast<ShopLayer*>(screen->getChildByName("ShopLayer"));
        ASSERT_EQ(shop != nullptr, c.shop) << c.rubine;
        if (shop != nullptr) {
            EXPECT_EQ(shop->getLocalZOrder(), 50);
            EXPECT_TRUE(shop->getRubineLayer()->isVisible());
            // Closes the shop so that the next row's lookup by name does not find this one.
            shop->closedBtnClicked();
        }
        harness.advance(0.5f); // the panel slides out, then the tip leaves
        EXPECT_EQ(tipOnScreen(), nullptr) << c.rubine;
    }
}

TEST_F(ElixierEmptyTipTest, SharingGivesOneElixierADayAndDisablesItsButtonAtOnce) {
    ElixierEmptyTip* tip = openTip();
    ASSERT_NE(tip->getShareItem(), nullptr);
    EXPECT_TRUE(tip->getShareItem()->isEnabled());
    tapCentreOf(tip->getShareItem());
    EXPECT_EQ(wallet()->getElixierNum(), 1);
    EXPECT_FALSE(tip->getShareItem()->isEnabled()) << "still sliding out, already disabled";
    ASSERT_EQ(host.count("sharedTwitter"), 1u);
    // The counter above shows only that one share was made; the recorded call text shows what was
    // sent.
    for (const std::string& call : host.calls()) {
        if (call.rfind("sharedTwitter(", 0) == 0) {
            EXPECT_NE(call.find(TwitterHelper::getShareLink()), std::string::npos) << call;
            EXPECT_EQ(call.find("<link>"), std::string::npos) << "the link placeholder was left in";
            EXPECT_NE(call.find("gameResult.png"), std::string::npos) << call;
        }
    }
    harness.advance(0.5f);

    // Later the same day: taken already.
    advanceClock(60);
    tip = openTip();
    EXPECT_FALSE(tip->getShareItem()->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the daily limit does not
    // rest on the button alone.
    tip->menuCallback(tip->getShareItem()); // a share started anyway credits nothing
    EXPECT_EQ(wallet()->getElixierNum(), 1);
    harness.advance(0.5f);

    // The next calendar day it is offered again.
    advanceClock(24 * 3600);
    tip = openTip();
    EXPECT_TRUE(tip->getShareItem()->isEnabled());
}

TEST_F(ElixierEmptyTipTest, WithSharingOffOnlyTheRefillIsOffered) {
    Helper::getEnableTwitter(); // the switches are worked out once, then changed
    Helper::setEnableTwitter(false);
    ElixierEmptyTip* tip = openTip();
    EXPECT_EQ(tip->getShareItem(), nullptr);
    // The share button is not merely hidden: the menu holds the refill item and nothing else.
    EXPECT_EQ(tip->getRefillItem()->getParent()->getChildrenCount(), 1u);
    EventCounter shared("EventSharedTwitter");
    wallet()->addRubineNum(0); // nothing listens for shares, nothing breaks
    // Sent by hand because there is no share button to send it. The counter proves that the event
    // went out although the tip takes no part in it.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EventSharedTwitter");
    EXPECT_EQ(shared.count, 1);
}

TEST_F(ElixierEmptyTipTest, ElixierRefilledWhileOpenDisablesTheRefillAtFive) {
    ElixierEmptyTip* tip = openTip();
    // The stock goes from 0 to 4, one short of full, so the refill stays on offer until the next
    // elixier makes it 5.
    wallet()->addElixierNum(4);
    EXPECT_TRUE(tip->getRefillItem()->isEnabled());
    wallet()->addElixierNum(1); // the refill timer
    EXPECT_FALSE(tip->getRefillItem()->isEnabled());
    harness.advance(0.5f);

    wallet()->setElixierNum(0);
    tip = openTip();
    wallet()->addFreeTime(NoElixierType::OneHour);
    wallet()->setElixierNum(5); // the shop's unlimited play
    EXPECT_FALSE(tip->getRefillItem()->isEnabled());
    // A tip opened during free play or with a full stock offers no refill.
    EXPECT_FALSE(ElixierEmptyTip::create(nullptr)->getRefillItem()->isEnabled());
}

TEST_F(ElixierEmptyTipTest, TouchesBesideThePanelAreSwallowedAndTheCloseButtonSlidesItOut) {
    ElixierEmptyTip* tip = openTip();
    harness.tap(harness.screenPointOf(Vec2(40, 40)));
    EXPECT_EQ(touchesBelow, 0);
    EventCounter closed("EventCloseElixierTip");
    // Finds the close button by position: the panel's last child is its menu and the button is
    // that menu's first child. Adding a child to the panel after that menu would break this
    // lookup.
    tapCentreOf(static_cast<engine::MenuItem*>(tip->getSlidePanel()->getChildren().back()->getChildren().at(0)));
    EXPECT_EQ(closed.count, 1);
    // Closing again during the slide must not announce the closing a second time.
    tip->closedBtnClicked(); // the back key while it slides out
    EXPECT_EQ(closed.count, 1);
    EXPECT_NE(tipOnScreen(), nullptr);
    harness.advance(0.5f);
    EXPECT_EQ(tipOnScreen(), nullptr);
    harness.tap(harness.screenPointOf(Vec2(40, 40)));
    // The same spot that was swallowed before now reaches the screen below, so the tip's touch
    // barrier went with it.
    EXPECT_EQ(touchesBelow, 1);
}

// The back key on the game screen: the shop before the tip, the tip before the pause panel.
TEST_F(FieldFixture, TheBackKeyClosesTheShopThenTheTipThenPauses) {
    RecordingHost host;
    // With no elixier the replay button brings up the tip instead of a game, and 20 rubine are too
    // few for the refill that costs 100.
    NotificationShop::getInstance()->setElixierNum(0);
    NotificationShop::getInstance()->setRubineNum(20);
    game()->showGameOver();
    harness.advance(0.5f);
    game()->menuCallBack(game()->getReplayMenu()->getChildren().at(0));
    harness.advance(0.5f);
    auto* tip = dynamic_cast<ElixierEmptyTip*>(game()->getChildByName("ElixierTipLayer"));
    ASSERT_NE(tip, nullptr);
    tip->menuCallback(tip->getRefillItem()); // too few rubine: the shop opens, the tip goes
    harness.advance(0.5f);
    auto* shop = dynamic_cast<ShopLayer*>(game()->getChildByName("ShopLayer"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getRubineLayer()->isVisible());
    EXPECT_EQ(game()->getChildByName("ElixierTipLayer"), nullptr);
    shop->closedBtnClicked();

    game()->menuCallBack(game()->getReplayMenu()->getChildren().at(0));
    // Opened directly while the tip is still up, so that both are on the screen and the back key
    // has to choose between them.
    ShopLayer::openOn(game(), nullptr, true);
    harness.advance(0.5f);
    // Each press is followed by half a second, so the closed panel has slid out and left the
    // screen before the next check or press.
    const auto back = [&] {
        harness.pressKey(engine::KeyCode::KEY_BACK);
        harness.advance(0.5f);
    };
    back();
    EXPECT_EQ(game()->getChildByName("ShopLayer"), nullptr);
    EXPECT_NE(game()->getChildByName("ElixierTipLayer"), nullptr);
    back();
    EXPECT_EQ(game()->getChildByName("ElixierTipLayer"), nullptr);
    EXPECT_TRUE(game()->getGameOver()) << "the result stays until the back key leaves it";
}

// The replay button of the result or pause panel opens the tip while that panel still slides
// away, and the back key may come at any moment of the two slides.
struct TipBackKeyCase {
    bool tv;
    bool paused; // replay pressed on the pause panel, else on the result panel
};

class TipBackKeyTest : public ::testing::TestWithParam<TipBackKeyCase> {
protected:
    void SetUp() override {
        Common::setRandomSeed(7);
        // The harness first: the TV switch reads the settings, which must come from the
        // harness's own folder and never from the player's.
        harness = GetParam().tv
                      ? std::make_unique<engine::testing::Harness>(engine::Size(1920, 1080), engine::Size(1920, 1080),
                                                                   engine::ResolutionPolicy::NO_BORDER)
                      : std::make_unique<engine::testing::Harness>();
        Helper::setIsFireTV(GetParam().tv);
        if (GetParam().tv) {
            ASSERT_TRUE(app.launch());
            startRoundFromMainMenu([this] { harness->step(); });
        } else {
            harness->runScene(GameScene::createScene());
        }
        harness->advance(2.5f); // the countdown
        ASSERT_TRUE(game()->getGameStart());
    }
    void TearDown() override { Helper::setIsFireTV(false); }

    static GameScene* game() { return GameScene::sharedGameScene(); }
    static bool tipShown() { return game()->getChildByName(ElixierEmptyTip::kName) != nullptr; }
    // The panel comes in (the first time), and its replay button is pressed without elixier.
    void pressReplayWithoutElixier() {
        NotificationShop::getInstance()->setElixierNum(0);
        if (GetParam().paused && !game()->getIsPause()) {
            game()->showPauseLayer();
        } else if (!GetParam().paused && !game()->getGameOver()) {
            game()->showGameOver();
        }
        harness->advance(0.5f);
        engine::Menu* menu = GetParam().paused ? game()->getPauseMenu() : game()->getReplayMenu();
        ASSERT_NE(menu, nullptr);
        engine::Node* replay = menu->getChildByTag(GameScene::kReplayTag);
        ASSERT_NE(replay, nullptr);
        game()->menuCallBack(replay);
        ASSERT_TRUE(tipShown());
    }

    std::unique_ptr<engine::testing::Harness> harness;
    AppDelegate app;
};

TEST_P(TipBackKeyTest, TheTipClosesWhateverMomentOfTheSlidesTheBackKeyComesAt) {
    // The panel leaves in 0.3 s, the tip comes in in the next 0.3 s; the back key acts 0.1 s
    // after it is pressed.
    const float delays[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.45f, 0.6f, 0.9f};
    for (float delay : delays) {
        SCOPED_TRACE("back key " + std::to_string(delay) + " s after replay");
        pressReplayWithoutElixier();
        harness->advance(delay);
        harness->pressKey(engine::KeyCode::KEY_BACK);
        harness->advance(1.0f);
        if (tipShown()) {
            // Pressed before the tip was on screen: that press changed nothing, this one closes it.
            harness->pressKey(engine::KeyCode::KEY_BACK);
            harness->advance(1.0f);
        }
        ASSERT_FALSE(tipShown());
        ASSERT_TRUE(GetParam().paused ? game()->getIsPause() : game()->getGameOver())
            << "the panel under the tip stays";
    }
}

INSTANTIATE_TEST_SUITE_P(ResultAndPausePanels, TipBackKeyTest,
                         ::testing::Values(TipBackKeyCase{false, false}, TipBackKeyCase{false, true},
                                           TipBackKeyCase{true, false}, TipBackKeyCase{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.tv ? "Tv" : "Portrait") +
                                    (info.param.paused ? "Pause" : "Result");
                         });
TEST_F(ElixierEmptyTipTest, ItsCloseButtonClicksOnce) {
    ElixierEmptyTip* tip = openTip();
    SoundRecorder sounds;
    tapCentreOf(static_cast<engine::MenuItem*>(tip->getSlidePanel()->getChildren().back()->getChildren().at(0)));
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"});
}
