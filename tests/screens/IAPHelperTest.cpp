/*
 * Drives the static IAPHelper through price reports, store requests and finished purchases, and
 * reads the results where they land: Settings, the NotificationShop wallet, dispatched events and
 * the calls RecordingHost notes. The price tests count EventUpdateShopPrice, which is held back
 * until enough products have a price; how many that takes depends on whether ads are on. The
 * purchase tests call consumeEnd as the store's final answer and then look at the wallet and the
 * ad switches.
 */
#include "screens/IAPHelper.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "platform/Helper.h"
#include "screens/NotificationShop.h"
#include "tests/platform/RecordingHost.h"
#include "tests/support/GameTest.h"

class IAPHelperTest : public GameTest {
protected:
    // Returns an index for events(), not a count. Each counter is its own heap allocation, so the
    // pointer held by the listener stays good when the vector grows and moves its elements.
    // Register before the action under test, since earlier events are not counted.
    int countEvents(const char* event) {
        auto* counter = new int(0);
        _counters.emplace_back(counter);
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            event, [counter](engine::EventCustom*) { ++*counter; });
        return static_cast<int>(_counters.size() - 1);
    }
    int events(int counter) const { return *_counters[counter]; }
    // Prices the six rubine packs and leaves out product 7, the ad removal, so a test can show
    // whether that last price matters.
    static void reportPacks(const char* price) {
        for (const char* product : {"1", "2", "3", "4", "5", "6"}) {
            IAPHelper::setPrice(product, price);
        }
    }

    RecordingHost host;

private:
    std::vector<std::unique_ptr<int>> _counters;
};

TEST_F(IAPHelperTest, TheFirstPriceReportWins) {
    IAPHelper::setPrice("1", "0,99 €");
    IAPHelper::setPrice("1", "1,09 €");
    EXPECT_EQ(IAPHelper::getPrice("1"), "0,99 €");
    EXPECT_EQ(IAPHelper::getPrice("2"), "");
    // An empty answer is no report: the store's later price still counts.
    IAPHelper::setPrice("2", "");
    IAPHelper::setPrice("2", "1,99 €");
    EXPECT_EQ(IAPHelper::getPrice("2"), "1,99 €");
}

TEST_F(IAPHelperTest, WithAdsOnThePricesWaitForTheAdRemoval) {
    ASSERT_TRUE(Helper::getEnableAD());
    int prices = countEvents("EventUpdateShopPrice");
    reportPacks("$1");
    EXPECT_FALSE(IAPHelper::isGetAllPrice());
    EXPECT_EQ(events(prices), 0);
    IAPHelper::setPrice("7", "$2");
    EXPECT_EQ(events(prices), 1);
    IAPHelper::setPrice("1", "$3"); // every later report announces again
    EXPECT_EQ(events(prices), 2);
}

TEST_F(IAPHelperTest, WithAdsRemovedThePacksAreEnough) {
    // Set before the reports: with the removal already bought, product 7 needs no price and the
    // sixth pack completes the set.
    Settings::setInteger("NoADByStore", 1);
    int prices = countEvents("EventUpdateShopPrice");
    reportPacks("$1");
    EXPECT_TRUE(IAPHelper::isGetAllPrice());
    EXPECT_EQ(events(prices), 1);
}

TEST_F(IAPHelperTest, RequestsReachTheStore) {
    IAPHelper::requestPrices();
    IAPHelper::requestPrice("3");
    IAPHelper::buyProductWith("3");
    // A request for one product reaches the host as the same queryPrice() call as a request for
    // all, without the product.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"queryPrice()", "queryPrice()", "purchase(3)"}));
}

TEST_F(IAPHelperTest, PacksCreditTheirRubine) {
    const std::pair<const char*, int> packs[] = {{"1", 50},  {"2", 150},  {"3", 400},
                                                 {"4", 900}, {"5", 2000}, {"6", 5000}};
    for (const auto& [product, rubine] : packs) {
        int before = NotificationShop::getInstance()->getRubineNum();
        IAPHelper::consumeEnd(true, product);
        EXPECT_EQ(NotificationShop::getInstance()->getRubineNum() - before, rubine) << product;
    }
    // 50 + 150 + 400 + 900 + 2000 + 5000 = 8500, so the saved number agrees with the single
    // credits.
    EXPECT_EQ(Settings::getInteger("RubineNumber"), 8500);
    EXPECT_EQ(host.count("dispatchActionEvent"), 6u);
}

TEST_F(IAPHelperTest, BuyingTheAdRemovalTurnsAdsOffForGood) {
    ASSERT_TRUE(Helper::getEnableAD());
    int bought = countEvents("EventBuyADSuccess");
    IAPHelper::consumeEnd(true, "7");
    EXPECT_EQ(Settings::getInteger("NoADByStore"), 1);
    EXPECT_FALSE(Helper::getEnableAD());
    EXPECT_EQ(host.count("removeADBanner"), 1u);
    EXPECT_EQ(events(bought), 1);
    Helper::setIsFireTV(false); // as on the next start, the switches are worked out again
    EXPECT_FALSE(Helper::getEnableAD());
}

TEST_F(IAPHelperTest, AFailedPurchaseChangesNothing) {
    int rubine = countEvents("EventUpdateRubineNumber");
    IAPHelper::consumeEnd(false, "3");
    IAPHelper::consumeEnd(false, "7");
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    EXPECT_EQ(Settings::getString("NoADByStore"), "");
    EXPECT_EQ(events(rubine), 0);
    EXPECT_EQ(host.count("dispatchActionEvent"), 0u);
}

TEST_F(IAPHelperTest, AnUnknownProductCreditsNothingButIsCounted) {
    IAPHelper::consumeEnd(true, "8");
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    // The whole list is compared, so a banner removal or another extra host call would fail here
    // too.
    EXPECT_EQ(host.calls(), std::vector<std::string>{"dispatchActionEvent(, UX, DBclickRubine, rubine button)"});
}
