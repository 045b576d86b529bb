#include <string>

#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/testing/Harness.h"
#include "screens/NotificationShop.h"
#include "screens/TopPanelDisplay.h"
#include "support/SoundRecorder.h"
#include "tests/support/GameTest.h"

using engine::MenuItemSprite;

// A panel on a running screen, with the wallet's refill timer running every frame as the
// main menu installs it.
class TopPanelDisplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        screen = engine::Scene::create();
        harness.runScene(screen);
        engine::Director::getInstance()->setNotificationNode(wallet());
    }

    TopPanelDisplay* addPanel(bool enableShop) {
        TopPanelDisplay* panel = TopPanelDisplay::create(enableShop, nullptr);
        screen->addChild(panel);
        harness.step(0);
        return panel;
    }
    static NotificationShop* wallet() { return NotificationShop::getInstance(); }
    // One second passes on the wall clock and in one frame.
    void secondPasses() {
        advanceClock(1);
        harness.step(1.0f);
    }
    static std::string shown(const TopPanelDisplay::Labels& labels) {
        for (engine::Label* label : labels) {
            EXPECT_EQ(label->getString(), labels[0]->getString()) << "the three images disagree";
        }
        return labels[0]->getString();
    }
    // The panel redraws its counts 0.01 s after a wallet event.
    void countsRedrawn() { harness.step(0.01f); }
    // The pictures and labels on a button's normal image.
    static std::size_t partsOf(MenuItemSprite* item) { return item->getNormalImage()->getChildrenCount(); }

    engine::testing::Harness harness;
    engine::Scene* screen = nullptr;
};

TEST_F(TopPanelDisplayTest, TheBarShowsTheWalletAndOnlyTheShopsPanelLacksThePlusSigns) {
    wallet()->setRubineNum(345);
    TopPanelDisplay* onScreen = addPanel(true);
    TopPanelDisplay* inShop = addPanel(false);
    for (TopPanelDisplay* panel : {onScreen, inShop}) {
        EXPECT_EQ(shown(panel->getElixierNumLabels()), "5");
        EXPECT_EQ(shown(panel->getRubineNumLabels()), "345");
        EXPECT_EQ(shown(panel->getElixierTimeLabels()), "");
        EXPECT_TRUE(panel->getElixierItem()->isVisible());
        EXPECT_FALSE(panel->getFreeItem()->isVisible());
    }
    // icon, count and timer; the plus sign on top only where the buttons open the shop
    EXPECT_EQ(partsOf(onScreen->getElixierItem()), 4u);
    EXPECT_EQ(partsOf(inShop->getElixierItem()), 3u);
    EXPECT_EQ(partsOf(onScreen->getRubineItem()), 3u);
    EXPECT_EQ(partsOf(inShop->getRubineItem()), 2u);
    EXPECT_TRUE(onScreen->getMenu()->isEnabled());
    EXPECT_FALSE(inShop->getMenu()->isEnabled());
    // The bar reaches 7 points above the visible top; the buttons sit on it.
    const auto bar = onScreen->getTopBG()->getBoundingBox();
    EXPECT_FLOAT_EQ(bar.getMaxY(), 1920 + 7);
    EXPECT_TRUE(bar.containsPoint(onScreen->getElixierItem()->getPosition()));
    EXPECT_TRUE(bar.containsPoint(onScreen->getRubineItem()->getPosition()));
    EXPECT_LT(onScreen->getElixierItem()->getPositionX(), onScreen->getRubineItem()->getPositionX());
}

TEST_F(TopPanelDisplayTest, TheRefillTimerTextRunsEverySecond) {
    TopPanelDisplay* panel = addPanel(true);
    wallet()->addElixierNum(-1);
    countsRedrawn();
    EXPECT_EQ(shown(panel->getElixierNumLabels()), "4");
    // 0.01 s of the first refill period went by in the redraw.
    for (const char* expected : {"19:58", "19:57", "19:56"}) {
        secondPasses();
        EXPECT_EQ(shown(panel->getElixierTimeLabels()), expected);
    }
}

TEST_F(TopPanelDisplayTest, FreePlaySwapsTheButtonsAtTheNextCountRedrawAndItsTimerRuns) {
    wallet()->setRubineNum(10);
    TopPanelDisplay* panel = addPanel(true);
    wallet()->addFreeTime(NoElixierType::OneHour);
    secondPasses();
    // The wallet posts nothing for free play, so the elixier button stays until a count changes.
    EXPECT_TRUE(panel->getElixierItem()->isVisible());
    EXPECT_FALSE(panel->getFreeItem()->isVisible());
    EXPECT_EQ(shown(panel->getFreeTimeLabels()), "59 M"); // the timer runs in either state

    wallet()->addRubineNum(1);
    countsRedrawn();
    EXPECT_FALSE(panel->getElixierItem()->isVisible());
    EXPECT_TRUE(panel->getFreeItem()->isVisible());
    EXPECT_EQ(shown(panel->getRubineNumLabels()), "11");

    advanceClock(3600 - 2 - 30);
    secondPasses();
    EXPECT_EQ(shown(panel->getFreeTimeLabels()), "30 S");
    // The period ends: the next count redraw brings the elixier button back, its timer running.
    advanceClock(30);
    wallet()->addElixierNum(-1);
    countsRedrawn();
    EXPECT_TRUE(panel->getElixierItem()->isVisible());
    EXPECT_FALSE(panel->getFreeItem()->isVisible());
    EXPECT_EQ(shown(panel->getElixierNumLabels()), "4");
    secondPasses();
    EXPECT_EQ(shown(panel->getElixierTimeLabels()), "19:58");
}

TEST_F(TopPanelDisplayTest, DisabledButtonsShowTheirDisabledImagesWithTheSameTimerText) {
    TopPanelDisplay* panel = addPanel(true);
    wallet()->addElixierNum(-1);
    panel->setPanelEnable(false);
    secondPasses();
    secondPasses();
    for (MenuItemSprite* item : {panel->getElixierItem(), panel->getFreeItem(), panel->getRubineItem()}) {
        EXPECT_FALSE(item->isEnabled());
        EXPECT_TRUE(item->getDisabledImage()->isVisible());
        EXPECT_FALSE(item->getNormalImage()->isVisible());
    }
    EXPECT_EQ(shown(panel->getElixierTimeLabels()), "19:58");

    panel->setPanelEnable(true);
    EXPECT_TRUE(panel->getRubineItem()->isEnabled());
    EXPECT_TRUE(panel->getRubineItem()->getNormalImage()->isVisible());
}

TEST_F(TopPanelDisplayTest, TheElixierCountStandsBesideTheBottleAndClearOfTheRefillTime) {
    wallet()->setElixierNum(4); // the refill time shows
    TopPanelDisplay* panel = addPanel(true);
    secondPasses();
    countsRedrawn();
    engine::Node* image = panel->getElixierItem()->getNormalImage();
    engine::Label* count = panel->getElixierNumLabels()[0];
    engine::Label* time = panel->getElixierTimeLabels()[0];
    ASSERT_FALSE(time->getString().empty());
    const engine::Node* bottle = image->getChildren().front(); // the first part of the button
    ASSERT_EQ(bottle->getContentSize(), engine::Size(64, 84)) << "the bottle picture";
    const engine::Rect countBox = count->getBoundingBox();
    EXPECT_GE(countBox.getMinX(), bottle->getBoundingBox().getMaxX()) << "not on the bottle";
    EXPECT_FALSE(countBox.intersectsRect(time->getBoundingBox())) << "not on the refill time";
    EXPECT_LE(countBox.getMaxX(), image->getContentSize().width);
}

TEST_F(TopPanelDisplayTest, EachShopButtonClicksOnce) {
    TopPanelDisplay* panel = addPanel(true);
    SoundRecorder sounds;
    for (int tag : {TopPanelDisplay::kRubineTag, TopPanelDisplay::kElixierTag}) {
        SCOPED_TRACE(tag);
        sounds.forget();
        panel->menuCallback(panel->getMenu()->getChildByTag(tag));
        EXPECT_EQ(sounds.effects(), std::vector<std::string>{"music/ButtonOver.mp3"});
        screen->removeChildByName("ShopLayer");
    }
}
