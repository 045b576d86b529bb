/*
 * Sends usage events to the host. The click methods supply fixed texts to userAction, which adds
 * the category and calls dispatchActionEvent; that and dispatchScreenEvent check
 * getEnableAnalytics before reaching the host.
 */
#include "platform/GoogleAnalyticsHelper.h"

#include "MyUtils/Settings.h"
#include "platform/Host.h"

bool GoogleAnalyticsHelper::getAnalyticsOptOut() { return Settings::getInteger("allowTracking") != 0; }

// The host takes std::string, so none of the four texts may be null.
void GoogleAnalyticsHelper::dispatchActionEvent(const char* first, const char* category, const char* action,
                                                const char* label) {
    if (getEnableAnalytics()) {
        Host::current()->dispatchActionEvent(first, category, action, label);
    }
}

void GoogleAnalyticsHelper::dispatchActionEvent(const char* first, const char* category, const char* action,
                                                const char* label, int value) {
    if (getEnableAnalytics()) {
        Host::current()->dispatchActionEvent(first, category, action, label, value);
    }
}

void GoogleAnalyticsHelper::dispatchScreenEvent(const char* screenName) {
    if (getEnableAnalytics()) {
        Host::current()->dispatchScreenEvent(screenName);
    }
}

void GoogleAnalyticsHelper::userAction(const char* action, const char* label) {
    // clickSoundEvent, for example, reaches the host as "", "UX", "DBclickSound", "sound button".
    dispatchActionEvent("", "UX", action, label);
}

void GoogleAnalyticsHelper::clickRubineEvent() { userAction("DBclickRubine", "rubine button"); }
void GoogleAnalyticsHelper::clickElixierEvent() { userAction("DBclickElixier", "elixier button"); }
void GoogleAnalyticsHelper::clickReplayEventGameOver() { userAction("DBclickReplayGameOver", "replay button"); }
void GoogleAnalyticsHelper::clickTwitterEvent() { userAction("DBclickTwitter", "twitter button"); }
void GoogleAnalyticsHelper::clickTwitterMenuEvent() { userAction("DBuserTwitter", "twitter button in menu"); }
void GoogleAnalyticsHelper::clickGameCenterEvent() { userAction("DBclickGameCenter", "game center button"); }
void GoogleAnalyticsHelper::clickSoundEvent() { userAction("DBclickSound", "sound button"); }

void GoogleAnalyticsHelper::shotNumberAverage(int n) {
    // The fifth argument selects the overload with a value, so n travels as a number beside the
    // label instead of inside it.
    dispatchActionEvent("", "shot", "DBShotNumberAverage", "the average number of shooting balls", n);
}
