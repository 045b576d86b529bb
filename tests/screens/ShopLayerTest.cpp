/*
 * Drives the shop through finger taps, direct callbacks and remote keys, and reads the outcome
 * from the wallet, the host's recorded calls and the shop's own items. Offers paid in rubine
 * change the wallet at once, while packs only send a purchase to the host and wait for IAPHelper
 * to bring the answer. Prices also arrive through IAPHelper, and reach the labels only as a
 * complete set. The wallet is a shared instance, so tests that depend on a balance set it before
 * they use an offer.
 */
#include <string>

#include "MyUtils/FireTVController.h"
#include "MyUtils/FireTVMenuController.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/IAPHelper.h"
#include "screens/NotificationShop.h"
#include "screens/ShopLayer.h"
#include "screens/TopPanelDisplay.h"
#include "support/SoundRecorder.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/EventCounter.h"
#include "tests/support/PanelScreenTest.h"

using engine::MenuItem;
using engine::Vec2;

// A screen with a wallet panel, as the game screen and the main menu have.
class ShopLayerTest : public PanelScreenTest {
protected:
    // The base set-up has to run first, as the screen that receives the panel comes from it. The
    // closing zero-length frame lets the panel settle without moving time on.
    void SetUp() override {
        PanelScreenTest::SetUp();
        // The price tests lean on this: with advertisements on, the shop also waits for the price
        // of product 7, the advertisement removal.
        ASSERT_TRUE(Helper::getEnableAD()); // a new player sees advertisements
        panel = TopPanelDisplay::create(true, nullptr);
        screen->addChild(panel, 9);
        harness.step(0);
    }

    static NotificationShop* wallet() { return NotificationShop::getInstance(); }
    // Looks the shop up by name, so it gives null once the shop has left the screen; the tests use
    // that as the sign of a finished close.
    ShopLayer* shopOnScreen() const { return dynamic_cast<ShopLayer*>(screen->getChildByName("ShopLayer")); }
    // Opens the shop without a TV controller, on the rubine tab for true and the elixier tab for
    // false, and runs one frame before handing it back.
    ShopLayer* openShop(bool rubinePage) {
        ShopLayer* shop = ShopLayer::openOn(screen, nullptr, rubinePage);
        harness.step(0);
        return shop;
    }
    // Sets both balances outright instead of adding to them, so a case doesn't depend on what the
    // one before it left in the wallet.
    static void setWallet(int rubine, int elixier) {
        wallet()->setElixierNum(elixier);
        wallet()->setRubineNum(rubine);
    }
    // Returns the one text that all of a product's price labels must share. A pack has two labels,
    // one on its normal and one on its selected face; product 7 has three. The checks are EXPECTs
    // because gtest's ASSERT can't be used in a function that returns a value, so an empty list
    // has to be handled before front() is read.
    static std::string shownPrice(ShopLayer* shop, const std::string& product) {
        const auto& labels = shop->getPriceLabels(product);
        EXPECT_EQ(labels.size(), product == "7" ? 3u : 2u) << product;
        for (engine::Label* label : labels) {
            EXPECT_EQ(label->getString(), labels.front()->getString()) << product;
        }
        return labels.empty() ? "" : labels.front()->getString();
    }

    TopPanelDisplay* panel = nullptr;
};

TEST_F(ShopLayerTest, ThePanelsButtonsOpenTheShopOnTheirTabAndANewShopShowsTheElixierTab) {
    EventCounter opened("EventOpenedShop");
    tapCentreOf(panel->getRubineItem());
    ShopLayer* shop = shopOnScreen();
    ASSERT_NE(shop, nullptr);
    // 50 puts the shop above the wallet panel, which was added at 9.
    EXPECT_EQ(shop->getLocalZOrder(), 50);
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(shop->getRubineLayer()->isVisible());
    EXPECT_FALSE(shop->getElixierLayer()->isVisible());
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(shop->getElixierHeader()->getScale(), 0.85f);
    EXPECT_EQ(host.count("queryPrice"), 1u);

    // The first shop gets a frame to leave, so that the lookup by name below can only find the one
    // opened by the second tap.
    shop->closedBtnClicked();
    harness.step(0);
    tapCentreOf(panel->getElixierItem());
    shop = shopOnScreen();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->getRubineLayer()->isVisible());
    EXPECT_TRUE(shop->getElixierLayer()->isVisible());

    // Created with no page named and never put on the screen: the elixier tab is the default.
    ShopLayer* unchosen = ShopLayer::create(nullptr);
    EXPECT_TRUE(unchosen->getElixierLayer()->isVisible());
    EXPECT_FALSE(unchosen->getRubineLayer()->isVisible());
}

TEST_F(ShopLayerTest, TheOffersAreEnabledByWhatTheWalletCanPayFor) {
    // The rows sit on either side of the prices: 199 is one short of the hour and 200 pays for it,
    // 1199 and 1200 do the same for the day, and 2200 is enough for the week. The refill needs
    // more than rubine: 199 with no elixier allows it, but 199 with one elixier doesn't, nor does
    // running free play.
    const struct {
        int rubine;
        int elixier;
        bool freePlay;
        bool week, day, hour, refill;
    } cases[] = {
        {199, 0, false, false, false, false, true}, {199, 1, false, false, false, false, false},
        {99, 0, false, false, false, false, false}, {200, 0, false, false, false, true, true},
        {200, 0, true, false, false, true, false},  {1199, 3, false, false, false, true, false},
        {1200, 3, false, false, true, true, false}, {2200, 5, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        setWallet(c.rubine, c.elixier);
        // Nothing here takes the free time away again, so it may still run in the later rows. They
        // hold 3 or 5 elixier, which rules out the refill anyway, so their expected values don't
        // depend on it.
        if (c.freePlay) {
            wallet()->addFreeTime(NoElixierType::OneHour);
        }
        // Made after the wallet is filled, so the new items take their state from this row's
        // balance.
        ShopLayer* shop = ShopLayer::create(nullptr);
        EXPECT_EQ(shop->getItem(ShopLayer::kOneWeekTag)->isEnabled(), c.week) << c.rubine;
        EXPECT_EQ(shop->getItem(ShopLayer::kOneDayTag)->isEnabled(), c.day) << c.rubine;
        EXPECT_EQ(shop->getItem(ShopLayer::kOneHourTag)->isEnabled(), c.hour) << c.rubine;
        EXPECT_EQ(shop->getItem(ShopLayer::kRefillTag)->isEnabled(), c.refill) << c.rubine << " " << c.elixier;
    }
}

TEST_F(ShopLayerTest, TheDayOfferFrom1500LeavesThreeHundredFullElixierAndADayAddedToARunningPeriod) {
    setWallet(1500, 2);
    ShopLayer* shop = openShop(false);
    tapCentreOf(shop->getItem(ShopLayer::kOneDayTag));
    // The day costs 1200: 1500 - 1200 = 300. Elixier goes from 2 to the full 5 along with the free
    // period.
    EXPECT_EQ(wallet()->getRubineNum(), 300);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    EXPECT_TRUE(wallet()->getIsEnableFree());
    EXPECT_EQ(wallet()->getSavedFreeSecondsRest(), 24 * 3600);
    // The wallet's change re-ran the rules: 300 pays only for the hour.
    EXPECT_FALSE(shop->getItem(ShopLayer::kOneDayTag)->isEnabled());
    EXPECT_TRUE(shop->getItem(ShopLayer::kOneHourTag)->isEnabled());

    // An hour of the first day is used up, leaving 82800 s. The second day adds 86400 s to that
    // rest instead of replacing it, which makes 169200 s. The 1200 rubine added here bring 300
    // back to 1500, so the day's item can be pressed again.
    advanceClock(3600);
    wallet()->addRubineNum(1200);
    harness.step(0);
    tapCentreOf(shop->getItem(ShopLayer::kOneDayTag));
    EXPECT_EQ(wallet()->getRubineNum(), 300);
    EXPECT_EQ(wallet()->getSavedFreeSecondsRest(), 2 * 24 * 3600 - 3600);
}

TEST_F(ShopLayerTest, TheRefillChecksTheWalletItself) {
    setWallet(150, 5);
    ShopLayer* shop = openShop(false);
    // Calling the callback directly goes past the item's disabled state, which would stop a tap.
    // With elixier already at 5 the handler itself must refuse, and charge nothing.
    shop->menuCallback(shop->getItem(ShopLayer::kRefillTag));
    EXPECT_EQ(wallet()->getRubineNum(), 150);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    shop->closedBtnClicked();

    wallet()->setElixierNum(0);
    shop = openShop(false);
    MenuItem* refill = shop->getItem(ShopLayer::kRefillTag);
    ASSERT_TRUE(refill->isEnabled());
    // The refill costs 100, so 150 becomes 50. Its item then goes dark by itself, since elixier is
    // full and 50 wouldn't pay for another.
    tapCentreOf(refill);
    EXPECT_EQ(wallet()->getElixierNum(), 5);
    EXPECT_EQ(wallet()->getRubineNum(), 50);
    EXPECT_FALSE(refill->isEnabled());

    // Paying for it takes the balance each time it is asked, never below the price.
    setWallet(99, 0);
    shop->menuCallback(refill);
    EXPECT_EQ(wallet()->getRubineNum(), 99);
    EXPECT_EQ(wallet()->getElixierNum(), 0);
    // Neither does unlimited play cost more than is held.
    setWallet(199, 0);
    shop->menuCallback(shop->getItem(ShopLayer::kOneHourTag));
    EXPECT_EQ(wallet()->getRubineNum(), 199);
    EXPECT_FALSE(wallet()->getIsEnableFree());
}

TEST_F(ShopLayerTest, PacksShowTheirFallbackPricesUntilTheStoreHasPricedEveryProduct) {
    ShopLayer* shop = openShop(true);
    const char* fallbacks[] = {"$0.99", "$1.99", "$3.99", "$7.99", "$14.99", "$29.99", "$2.99"};
    const char* products[] = {"1", "2", "3", "4", "5", "6", "7"};
    // Prices six of the seven products, from \"1,49 €\" to \"6,49 €\", and holds back product 7.
    for (int i = 0; i < 6; ++i) {
        IAPHelper::setPrice(products[i], std::to_string(i + 1) + ",49 €");
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shownPrice(shop, products[i]), fallbacks[i]) << "a partial answer was shown";
    }
    // A shop opened now still waits for the last price.
    ShopLayer* second = openShop(true);
    EXPECT_EQ(shownPrice(second, "1"), "$0.99");

    // The last missing price releases the whole set. No frame runs before the checks, so both open
    // shops have to change their labels within this call.
    IAPHelper::setPrice("7", "2,99 €");
    for (ShopLayer* open : {shop, second}) {
        EXPECT_EQ(shownPrice(open, "1"), "1,49 €");
        EXPECT_EQ(shownPrice(open, "6"), "6,49 €");
        EXPECT_EQ(shownPrice(open, "7"), "2,99 €");
    }
}

TEST_F(ShopLayerTest, WithoutAdvertisementsThePacksPricesAreEnough) {
    // Must come before the shop is opened: with advertisements off, product 7 no longer holds the
    // others back. It has no price here and keeps its fallback.
    Helper::setEnableAD(false);
    for (const char* product : {"1", "2", "3", "4", "5", "6"}) {
        IAPHelper::setPrice(product, "0,50 €");
    }
    ShopLayer* shop = openShop(true);
    EXPECT_EQ(shownPrice(shop, "4"), "0,50 €");
    EXPECT_EQ(shownPrice(shop, "7"), "$2.99");
}

TEST_F(ShopLayerTest, PacksGoToTheStoreAndBoughtAdRemovalDisablesItsItem) {
    ShopLayer* shop = openShop(true);
    tapCentreOf(shop->getItem(ShopLayer::kFirstPackTag + 2));
    tapCentreOf(shop->getItem(ShopLayer::kRemoveADTag));
    EXPECT_EQ(host.count("purchase"), 2u);
    EXPECT_EQ(host.calls().back(), "purchase(7)");
    EXPECT_EQ(wallet()->getRubineNum(), 0) << "nothing changes before the store answers";

    // Plays the store's successful answer for product 7. The shop that is already open must
    // disable the item straight away, and the one opened next must start with it disabled.
    IAPHelper::consumeEnd(true, "7");
    EXPECT_FALSE(shop->getItem(ShopLayer::kRemoveADTag)->isEnabled());
    shop->closedBtnClicked();
    ShopLayer* next = openShop(true);
    MenuItem* removeAD = next->getItem(ShopLayer::kRemoveADTag);
    EXPECT_FALSE(removeAD->isEnabled());
    EXPECT_TRUE(static_cast<engine::MenuItemSprite*>(removeAD)->getDisabledImage()->isVisible());
    // A tap on the disabled item must not reach the store, so the count stays at the two purchases
    // made above.
    tapCentreOf(removeAD);
    EXPECT_EQ(host.count("purchase"), 2u);
    EXPECT_FALSE(next->getItem(ShopLayer::kRestoreTag)->isVisible());
}

TEST_F(ShopLayerTest, TouchesOutsideTheMenusAreSwallowedAndTheTabHeadersSwitchTabs) {
    ShopLayer* shop = openShop(false);
    tapAt(Vec2(540, 60));
    tapCentreOf(panel->getRubineItem()); // the panel under the shop
    EXPECT_EQ(touchesBelow, 0);
    // The two children are the wallet panel and the shop; a third would mean that the tap got
    // through to the panel's button.
    EXPECT_EQ(screen->getChildrenCount(), 2u) << "a second shop opened under the first";

    const Vec2 rubineTab(shop->getRubineRect().getMidX(), shop->getRubineRect().getMidY());
    // Follows one finger on the hidden tab's header: pressed it shrinks from 0.85 to 0.7, dragged
    // away it returns to 0.85 with no change of tab, and only a release back on it switches.
    harness.touchBegin(harness.screenPointOf(rubineTab));
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 0.7f);
    harness.touchMove(harness.screenPointOf(Vec2(540, 900)));
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(shop->getElixierHeader()->getScale(), 1.0f);
    harness.touchMove(harness.screenPointOf(rubineTab));
    harness.touchEnd(harness.screenPointOf(rubineTab));
    EXPECT_TRUE(shop->getRubineLayer()->isVisible());
    EXPECT_FALSE(shop->getElixierLayer()->isVisible());
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(shop->getElixierHeader()->getScale(), 0.85f);

    EventCounter closed("EventClosedShop");
    tapCentreOf(shop->getItem(ShopLayer::kCloseTag));
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(shopOnScreen(), nullptr);
    // The same point as in the first tap, which the shop swallowed; with the shop gone it reaches
    // the screen below.
    tapAt(Vec2(540, 60));
    EXPECT_EQ(touchesBelow, 1) << "the closed shop still takes touches";
}

TEST_F(ShopLayerTest, OnATvTheCursorPressesTheHiddenTabsHeaderWithTheCentreKey) {
    auto* hub = FireTVController::create();
    hub->setPosition(Vec2(540, 960));
    screen->addChild(hub, 100);
    harness.step(0);
    // Given a controller, the shop registers itself as the delegate that receives the remote's
    // keys, and gives that place up when it closes.
    ShopLayer* shop = ShopLayer::openOn(screen, hub, false);
    harness.step(0);
    EXPECT_EQ(hub->getCurrentFireTVControllerDelegate(), shop);
    FireTVMenuController* cursor = hub->getMenuController();
    const Vec2 rubineTab(shop->getRubineRect().getMidX(), shop->getRubineRect().getMidY());
    // The cursor's position is relative to the hub, which isn't at the origin, so world points
    // have to be converted first.
    cursor->setPosition(hub->convertToNodeSpace(rubineTab));
    EXPECT_TRUE(shop->checkIsCursorOnMenu());

    // Key events are queued and take effect in the next frame, so press and release each need a
    // step of their own. The header's scales differ from those for touch: 0.8 pressed and 0.9 for
    // the hidden tab.
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_PRESS);
    harness.step(0);
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 0.8f);
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_RELEASE);
    harness.step(0);
    EXPECT_TRUE(shop->getRubineLayer()->isVisible());
    EXPECT_FLOAT_EQ(shop->getRubineHeader()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(shop->getElixierHeader()->getScale(), 0.9f);
    EXPECT_FALSE(shop->checkIsCursorOnMenu()) << "the shown tab is no target";

    // The cursor's centre key presses the packs like a finger.
    engine::MenuItem* pack = shop->getItem(ShopLayer::kFirstPackTag);
    const engine::Rect box = pack->getWorldRect();
    cursor->setPosition(hub->convertToNodeSpace(Vec2(box.getMidX(), box.getMidY())));
    harness.step(0);
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_PRESS);
    harness.step(0);
    hub->addMyGameControllerKeyEvent(GKEY_DPAD_CENTER_RELEASE);
    harness.step(0);
    harness.step(0);
    EXPECT_EQ(host.count("purchase"), 1u);

    shop->closedBtnClicked();
    harness.step(0);
    EXPECT_NE(hub->getCurrentFireTVControllerDelegate(), shop);
}

TEST_F(ShopLayerTest, EachPackShowsItsAmountAndBuysItsOwnProduct) {
    // A pack's tag is one more than its product number: tag 4 is product 3, shows \"400\" and
    // \"$3.99\", and must call purchase(3).
    const struct {
        int tag;
        const char* product;
        const char* amount;
    } packs[] = {{2, "1", "50"}, {3, "2", "150"}, {4, "3", "400"}, {5, "4", "900"}, {6, "5", "2000"}, {7, "6", "5000"}};
    ShopLayer* shop = openShop(true);
    // Starts after the shop has opened, so only sounds made by the taps are recorded.
    SoundRecorder sounds;
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.tag);
        auto* item = dynamic_cast<engine::MenuItemSprite*>(shop->getItem(pack.tag));
        ASSERT_NE(item, nullptr);
        // Both faces are checked, since the selected one replaces the normal one under the finger.
        // Children that aren't labels are skipped; the labels must be exactly the amount and then
        // the price.
        for (engine::Node* face : {item->getNormalImage(), item->getSelectedImage()}) {
            std::vector<std::string> texts;
            for (engine::Node* child : face->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    texts.push_back(label->getString());
                }
            }
            EXPECT_EQ(texts, (std::vector<std::string>{pack.amount, shownPrice(shop, pack.product)}));
        }
        tapCentreOf(item);
        EXPECT_EQ(host.calls().back(), std::string("purchase(") + pack.product + ")");
    }
    EXPECT_EQ(sounds.effects(), std::vector<std::string>{}) << "the shop makes no click";
}
