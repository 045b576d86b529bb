/*
 * Turns the host's price and purchase reports into stored prices, wallet credit and events for the
 * screens. Prices gather in a map that belongs to the engine context, and each usable report tests
 * again whether the set is complete. A finished purchase takes one of two paths: consumeEnd
 * credits on every success it is told of, while deliverPurchase first looks the purchase id up in
 * the settings and so can be called again for the same purchase. Both go through storeCredit and
 * turnAdsOffIfBought.
 */
#include "screens/IAPHelper.h"

#include <algorithm>
#include <cctype>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/Host.h"
#include "screens/NotificationShop.h"

IAPHelper::RunState& IAPHelper::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {
// Product id to rubines credited: "3" gives 400. isGetAllPrice walks the same table, so a pack
// added here also becomes a price that EventUpdateShopPrice waits for.
const std::map<std::string, int> kRubinePacks = {
    {"1", 50}, {"2", 150}, {"3", 400}, {"4", 900}, {"5", 2000}, {"6", 5000},
};
constexpr const char* kRemoveAds = "7";

void post(const char* event) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

// The id becomes part of a settings key, hence the narrow set of characters and the length limit.
// The lambda takes unsigned char because std::isalnum is undefined for negative values.
bool isPurchaseId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

// What a purchase changes in the store. The rubine's announcement waits for the wallet's
// change around it; the advertisements' turn-off follows in turnAdsOffIfBought.
bool storeCredit(const std::string& product) {
    auto pack = kRubinePacks.find(product);
    if (pack != kRubinePacks.end()) {
        return NotificationShop::getInstance()->addRubineNum(pack->second);
    }
    return product != kRemoveAds || Settings::setInteger("NoADByStore", 1);
}

void turnAdsOffIfBought(const std::string& product) {
    if (product == kRemoveAds) {
        Helper::setEnableAD(false);
        post("EventBuyADSuccess");
    }
}

// The settings key that remembers a delivered purchase.
std::string deliveredKey(const std::string& purchaseId) { return "StorePurchase." + purchaseId; }
} // namespace

void IAPHelper::requestPrices() { Host::current()->queryPrice(); }

void IAPHelper::requestPrice(const char*) { requestPrices(); }

void IAPHelper::buyProductWith(const char* product) { Host::current()->purchase(product); }

void IAPHelper::setPrice(const std::string& product, const std::string& price) {
    // The first price reported wins, but an empty answer is no price: a later one may come.
    if (price.empty()) {
        return;
    }
    run()._priceMap.emplace(product, price);
    engine::log("IAPHelper setPrice key : %s, price : %s", product.c_str(), price.c_str());
    // Once the set is complete, each further non-empty report posts the event again, even one
    // whose price was not taken.
    if (isGetAllPrice()) {
        post("EventUpdateShopPrice");
    }
}

std::string IAPHelper::getPrice(const std::string& product) {
    auto entry = run()._priceMap.find(product);
    return entry != run()._priceMap.end() ? entry->second : "";
}

bool IAPHelper::isGetAllPrice() {
    for (const auto& [product, rubine] : kRubinePacks) {
        if (getPrice(product).empty()) {
            return false;
        }
    }
    return !Helper::getEnableAD() || !getPrice(kRemoveAds).empty();
}

void IAPHelper::consumeEnd(bool success, const std::string& product) {
    if (success) {
        buyProductSuccess(product);
    } else {
        buyProductFailed(product);
    }
}

bool IAPHelper::deliverPurchase(const std::string& purchaseId, const std::string& product) {
    if (!isPurchaseId(purchaseId)) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game,
                           "a purchase of product %s came without a usable id; nothing is credited", product.c_str());
        return false;
    }
    const std::string key = deliveredKey(purchaseId);
    // The value kept under the key is the product id; any non-empty text marks the purchase as
    // delivered.
    if (!Settings::getString(key.c_str()).empty()) {
        engine::log("purchase %s of product %s was credited before", purchaseId.c_str(), product.c_str());
        return true;
    }
    engine::log("debug %s success", product.c_str());
    NotificationShop* wallet = NotificationShop::getInstance();
    // The && writes the delivered mark only after the credit succeeded. On false, advertisements
    // and statistics stay untouched, and no mark stops the host's next report from trying again.
    if (!wallet->keepWhole([&] { return storeCredit(product) && Settings::setString(key.c_str(), product); })) {
        return false;
    }
    // Runs only once the flag is kept, unlike in checkSuccessProductID.
    turnAdsOffIfBought(product);
    GoogleAnalyticsHelper::clickRubineEvent();
    return true;
}

void IAPHelper::buyProductSuccess(const std::string& product) {
    engine::log("debug %s success", product.c_str());
    checkSuccessProductID(product);
    GoogleAnalyticsHelper::clickRubineEvent();
}

bool IAPHelper::checkSuccessProductID(const std::string& product) {
    const bool kept = storeCredit(product);
    // Paid for: off for this run even when the flag could not be kept.
    turnAdsOffIfBought(product);
    return kept;
}
