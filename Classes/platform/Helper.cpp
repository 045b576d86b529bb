/*
 * Holds the device facts and service switches as static state and answers small questions through
 * the host and the settings. The getters for advertisements, leaderboard, sharing and layout go
 * through lazyInit, which runs configEnableVars once; setIsFireTV runs it again, replacing switch
 * values set by hand.
 */
#include "platform/Helper.h"

#include <utility>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "platform/ADHelper.h"
#include "platform/Host.h"
#include "platform/ServiceSettings.h"

bool Helper::_lazyInit = false;
bool Helper::_isFireTV = false;
bool Helper::_isHorizontallyScreen = false;
float Helper::_horizontallyScale = 1.0f;
bool Helper::_enableAD = false;
bool Helper::_enableGameCenter = false;
bool Helper::_enableTwitter = false;
bool Helper::_ignoreShowOurAD = false;
std::int64_t Helper::_enterBackgroundTime = 0;

namespace {
// Sharing needs a newer system than API level 16.
constexpr int kLastVersionWithoutSharing = 16;

// The codes are the game's own and do not always repeat the prefix: "pt" gives "PR", "es" gives
// "SP".
const std::pair<const char*, const char*> kLanguageCodes[] = {
    {"en", "EN"}, {"de", "DE"}, {"fr", "FR"}, {"in", "IN"}, {"it", "IT"}, {"pl", "PL"},
    {"pt", "PR"}, {"ru", "RU"}, {"es", "SP"}, {"tr", "TR"}, {"zh", "CN"},
};
} // namespace

bool Helper::getEnableAD() {
    lazyInit();
    return _enableAD;
}

void Helper::setEnableAD(bool enable) {
    _enableAD = enable;
    if (!enable) {
        ADHelper::removeAdBanner();
    }
}

bool Helper::getEnableGameCenter() {
    lazyInit();
    return _enableGameCenter;
}

bool Helper::getEnableTwitter() {
    lazyInit();
    return _enableTwitter;
}

void Helper::setIsFireTV(bool isFireTV) {
    _isFireTV = isFireTV;
    configEnableVars();
}

bool Helper::getIsHorizontallyScreen() {
    lazyInit();
    return _isHorizontallyScreen;
}

void Helper::lazyInit() {
    if (_lazyInit) {
        return;
    }
    // Set before the work, so a getter reached from within configEnableVars returns instead of
    // starting it over.
    _lazyInit = true;
    configEnableVars();
}

void Helper::configEnableVars() {
    // Level 16 gives false and 17 true; an unknown version, reported as 0, leaves sharing off.
    _enableTwitter = getSystemVersionAndroid() > kLastVersionWithoutSharing;
    _enableGameCenter = true;
    if (_isFireTV) {
        _isHorizontallyScreen = true;
        _enableAD = false; // no banner was ever shown on a TV, so none to remove
        return;
    }
    // Only a stored 1 turns advertisements off.
    setEnableAD(Settings::getInteger("NoADByStore") != 1);
}

std::string Helper::getCurLanguageString() {
    // "pt-BR" is cut to "pt"; an empty or unlisted language falls through to "EN".
    std::string language = Host::current()->getCurrentLanguage().substr(0, 2);
    for (const auto& [prefix, code] : kLanguageCodes) {
        if (language == prefix) {
            return code;
        }
    }
    return "EN";
}

int Helper::getSystemVersionAndroid() { return Host::current()->getSystemVersion(); }

// Building a std::string from null is undefined, so null becomes an empty address.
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
