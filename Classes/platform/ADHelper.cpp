/*
 * Puts the advertisement switch in front of the host's calls, asking Helper anew each time so that
 * a change there counts from the next request.
 */
#include "platform/ADHelper.h"

#include "platform/Helper.h"
#include "platform/Host.h"
#include "screens/OurADScene.h"

bool ADHelper::isEnableAD() { return Helper::getEnableAD(); }

void ADHelper::showAdBanner(const char* unit) {
    // The house ad covers the whole screen; a banner would sit on top of it.
    if (isEnableAD() && !OurADScene::isShowing()) {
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
    // With advertisements off the host is not asked at all, and the answer is false.
    return isEnableAD() && Host::current()->isADFullScreenReady(unit);
}

bool ADHelper::showADFullScreen(const char* unit) { return isEnableAD() && Host::current()->showADFullScreen(unit); }
