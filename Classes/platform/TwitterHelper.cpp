/*
 * Passes shares and pictures on to the host and guards the daily reward. The day of the last
 * reward lives in three stored integers; sharedSuccess() checks them, credits the wallet, saves
 * the new date and then sends the event, in that order.
 */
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
    // A reward that could not be kept is not counted as today's either.
    if (!NotificationShop::getInstance()->addElixierNum(1)) {
        return;
    }
    Common::saveGetElixierBySharedTwitterTime();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EventSharedTwitter");
}
