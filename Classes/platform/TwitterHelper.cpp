#include "platform/TwitterHelper.h"

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "platform/Host.h"
#include "platform/PackageSettings.h"
#include "screens/NotificationShop.h"

void TwitterHelper::shared(const char* text, const char* picturePath, const char* link) {
    Host::current()->sharedTwitter(text, picturePath, link);
}

std::string TwitterHelper::getShareLink() { return PackageSettings::get(PackageSettings::kShareLink); }

void TwitterHelper::saveImageToSDCard(const char* path) { Host::current()->saveImageToSDCard(path); }

// Compares raw tm fields, where years count from 1900 and months from 0, so the stored numbers
// must use the same form: 5 March 2024 is 124, 2, 5. One differing field is enough to allow a
// reward.
bool TwitterHelper::isEnableGetElixierBySharedTwitter() {
    std::tm today = Common::getNowTime();
    bool rewardedToday = Settings::getInteger("TwitterElixierYears") == today.tm_year &&
                         Settings::getInteger("TwitterElixierMonths") == today.tm_mon &&
                         Settings::getInteger("TwitterElixierDays") == today.tm_mday;
    return !rewardedToday;
}

void TwitterHelper::sharedSuccess() {
    if (!isEnableGetElixierBySharedTwitter()) {
        return;
    }
    // The reward and its day are kept together: one without the other would give an elixier
    // that can be had again today, or count a reward the player never got.
    NotificationShop* wallet = NotificationShop::getInstance();
    if (!wallet->keepWhole(
            [wallet] { return wallet->addElixierNum(1) && Common::saveGetElixierBySharedTwitterTime(); })) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EventSharedTwitter");
}
