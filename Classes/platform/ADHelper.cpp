#include "platform/ADHelper.h"

#include "platform/Helper.h"
#include "platform/Host.h"

bool ADHelper::isEnableAD() { return Helper::getEnableAD(); }

void ADHelper::showAdBanner(const char* unit) {
    if (isEnableAD()) {
        Host::current()->showADBanner(unit);
    }
}

void ADHelper::removeAdBanner() { Host::current()->removeADBanner(); }

void ADHelper::preloadADFullScreen(const char* unit) {
    if (isEnableAD()) {
        Host::current()->preloadADFullScreen(unit);
    }
}

bool ADHelper::isADFullScreenReady(const char* unit) {
    return isEnableAD() && Host::current()->isADFullScreenReady(unit);
}

bool ADHelper::showADFullScreen(const char* unit) { return isEnableAD() && Host::current()->showADFullScreen(unit); }
