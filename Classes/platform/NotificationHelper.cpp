/*
 * Both entry points make their own host call first and then pass four localized texts and four
 * delays through the shared helper. On Fire TV they return before the host is reached.
 */
#include "platform/NotificationHelper.h"

#include "MyUtils/LocalizedStrings.h"
#include "engine/base/Log.h"
#include "platform/Helper.h"
#include "platform/Host.h"

namespace {
constexpr std::int64_t kDay = 86400;
} // namespace

void NotificationHelper::notification() {
    engine::log("config notification");
    if (Helper::getIsFireTV()) {
        return;
    }
    Host::current()->notifycation();
    static const char* const keys[4] = {"Inactive1Days", "Inactive3Days", "Inactive7Days", "Inactive14Days"};
    setMessagesAndTimes(keys);
}

void NotificationHelper::cancelNotification() {
    if (Helper::getIsFireTV()) {
        return;
    }
    Host::current()->cancelNotification();
    static const char* const keys[4] = {"Inactive1Days", "Inactive2Days", "Inactive3Days", "Inactive4Days"};
    setMessagesAndTimes(keys);
}

// Taking the array by reference fixes its size at four, so a shorter key list does not compile.
void NotificationHelper::setMessagesAndTimes(const char* const (&messageKeys)[4]) {
    Host* host = Host::current();
    host->setNotifyMessages(
        LocalizedStrings::getStringByKey(messageKeys[0]), LocalizedStrings::getStringByKey(messageKeys[1]),
        LocalizedStrings::getStringByKey(messageKeys[2]), LocalizedStrings::getStringByKey(messageKeys[3]));
    // In seconds: 86400, 259200, 604800 and 1209600. The position links a delay to the message
    // with the same index.
    host->setNotifyTime(kDay, 3 * kDay, 7 * kDay, 14 * kDay);
}
