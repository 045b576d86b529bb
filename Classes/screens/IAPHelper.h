#pragma once

#include <map>
#include <string>

#include "engine/app/EngineContext.h"

/// Store purchases through the host: prices as the store reports them, and the credit of a
/// finished purchase (rubine packs "1" to "6", advertisement removal "7"). Main thread only.
class IAPHelper {
public:
    static void requestPrices();
    static void requestPrice(const char* product);
    /// Starts the purchase; the host reports its end through consumeEnd.
    static void buyProductWith(const char* product);
    static void restore() {}

    /// The host's price report; the first report of a product stays. Announces
    /// "EventUpdateShopPrice" once every required price is known.
    static void setPrice(const std::string& product, const std::string& price);
    /// The stored price, or "".
    static std::string getPrice(const std::string& product);
    /// True when "1" to "6" have prices, and "7" too while advertisements are on.
    static bool isGetAllPrice();

    /// The host's report that a purchase finished, from a host that reports each purchase
    /// once (it consumed it first).
    static void consumeEnd(bool success, const std::string& product);
    /// The report of a finished purchase from a host that keeps reporting it, at every start,
    /// until told it is kept: `purchaseId` names the purchase for good (letters, digits, '-',
    /// '_' and '.', at most 64). Credits it once, the id kept with the credit in one change,
    /// however often and at whatever moment it comes. True when the wallet holds the
    /// purchase's effect, now or from before; false when it could not keep it.
    static bool deliverPurchase(const std::string& purchaseId, const std::string& product);
    static void buyProductSuccess(const std::string& product);
    static void buyProductFailed(const std::string&) {}
    /// Credits the product; false when the wallet could not keep it.
    static bool checkSuccessProductID(const std::string& product);

private:
    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        std::map<std::string, std::string> _priceMap;
    };
    static RunState& run();
};
