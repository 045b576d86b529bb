/*
 * Keeps the device flags and feature switches in the current engine context's state, and fetches
 * language, system version and service keys anew on each call. The first switch getter runs
 * configEnableVars through lazyInit, and every TV report runs it again. Advertisement, leaderboard
 * and sharing switches set by hand therefore last only until its next run.
 */
#include "platform/Helper.h"

#include <utility>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "platform/ADHelper.h"
#include "platform/Host.h"
#include "platform/ServiceSettings.h"

Helper::RunState& Helper::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {
// Sharing needs a newer system than API level 16.
constexpr int kLastVersionWithoutSharing = 16;

// Some codes are not the upper-cased prefix (pt gives PR, es gives SP, zh gives CN), hence a
// table.
const std::pair<const char*, const char*> kLanguageCodes[] = {
    {"en", "EN"}, {"de", "DE"}, {"fr", "FR"}, {"in", "IN"}, {"it", "IT"}, {"pl", "PL"},
    {"pt", "PR"}, {"ru", "RU"}, {"es", "SP"}, {"tr", "TR"}, {"zh", "CN"},
};
} // namespace

bool Helper::getEnableAD() {
    lazyInit();
    return run()._enableAD;
}

void Helper::setEnableAD(bool enable) {
    run()._enableAD = enable;
    if (!enable) {
        ADHelper::removeAdBanner();
    }
}

bool Helper::getEnableGameCenter() {
    lazyInit();
    return run()._enableGameCenter;
}

bool Helper::getEnableTwitter() {
    lazyInit();
    return run()._enableTwitter;
}

void Helper::setIsFireTV(bool isFireTV) {
    run()._isFireTV = isFireTV;
    configEnableVars();
}

bool Helper::getIsHorizontallyScreen() {
    lazyInit();
    return run()._isHorizontallyScreen;
}

void Helper::lazyInit() {
    if (run()._lazyInit) {
        return;
    }
    // Raised before the work, so a getter reached from within configEnableVars cannot start it
    // again.
    run()._lazyInit = true;
    configEnableVars();
}

void Helper::configEnableVars() {
    // Level 17 is the first with sharing; an unknown version, reported as 0, switches it off.
    run()._enableTwitter = getSystemVersionAndroid() > kLastVersionWithoutSharing;
    run()._enableGameCenter = true;
    if (run()._isFireTV) {
        // The landscape flag is only raised here; a later report of "not a TV" leaves it as it is.
        run()._isHorizontallyScreen = true;
        run()._enableAD = false; // no banner was ever shown on a TV, so none to remove
        return;
    }
    // Only a stored 1 turns advertisements off.
    setEnableAD(Settings::getInteger("NoADByStore") != 1);
}

std::string Helper::getCurLanguageString() {
    // Two characters decide, so "pt_BR" is looked up as "pt" and gives "PR". An empty text or a
    // language outside the table ends at "EN".
    std::string language = Host::current()->getCurrentLanguage().substr(0, 2);
    for (const auto& [prefix, code] : kLanguageCodes) {
        if (language == prefix) {
            return code;
        }
    }
    return "EN";
}

int Helper::getSystemVersionAndroid() { return Host::current()->getSystemVersion(); }

// Null becomes "" because building a std::string from a null pointer is undefined.
void Helper::openURL(const char* url) { Host::current()->openUrl(url != nullptr ? url : ""); }

void Helper::policyDialogClick(int answer) {
    if (answer == 1) {
        Settings::setInteger("AgreePolicy", 1);
    } else if (answer == 2) {
        engine::Director::getInstance()->end();
    }
}

std::string Helper::getTestDeviceIDs() { return ServiceSettings::get(ServiceSettings::kAdTestDevices); }

std::string Helper::getTwitterConsumerKey() { return ServiceSettings::get(ServiceSettings::kTwitterConsumerKey); }

std::string Helper::getTwitterConsumerSecret() { return ServiceSettings::get(ServiceSettings::kTwitterConsumerSecret); }
