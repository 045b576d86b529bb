#include "screens/IAPHelper.h"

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
const std::map<std::string, int> kRubinePacks = {
    {"1", 50}, {"2", 150}, {"3", 400}, {"4", 900}, {"5", 2000}, {"6", 5000},
};
constexpr const char* kRemoveAds = "7";

void post(const char* event) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }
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

void IAPHelper::buyProductSuccess(const std::string& product) {
    engine::log("debug %s success", product.c_str());
    checkSuccessProductID(product);
    GoogleAnalyticsHelper::clickRubineEvent();
}

void IAPHelper::checkSuccessProductID(const std::string& product) {
    auto pack = kRubinePacks.find(product);
    if (pack != kRubinePacks.end()) {
        NotificationShop::getInstance()->addRubineNum(pack->second);
    } else if (product == kRemoveAds) {
        Settings::setInteger("NoADByStore", 1);
        Helper::setEnableAD(false);
        post("EventBuyADSuccess");
    }
}
