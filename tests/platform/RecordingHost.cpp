/*
 * Turns each call on the host into one line of text and answers from the fields the test has set.
 * The overrides hand their name and arguments to record, which appends the line to the list; those
 * with a result then return a field, whatever arguments they were given. Tests read the list back
 * whole, filtered or counted by name.
 */
#include "tests/platform/RecordingHost.h"

using std::to_string;

// The opening bracket is part of the comparison, so a name that only begins another one doesn't
// match: "showAD" does not count "showADBanner(unit)". Overloads share a name and are counted
// together.
std::size_t RecordingHost::count(const std::string& method) const {
    std::size_t n = 0;
    for (const std::string& call : _calls) {
        n += call.compare(0, method.size() + 1, method + "(") == 0 ? 1 : 0;
    }
    return n;
}

std::vector<std::string> RecordingHost::serviceCalls() const {
    std::vector<std::string> services;
    for (const std::string& call : _calls) {
        // Whole lines are compared, which works because these two methods take no arguments and so
        // are written with empty brackets.
        if (call != "getCurrentLanguage()" && call != "getSystemVersion()") {
            services.push_back(call);
        }
    }
    return services;
}

// Arguments are joined as they are, without quotes or escapes. An empty first argument gives
// "name(, UX)", and a comma inside a text looks just like a separator. No arguments give "name()".
void RecordingHost::record(const std::string& method, const std::vector<std::string>& arguments) {
    std::string call = method + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        call += (i > 0 ? ", " : "") + arguments[i];
    }
    _calls.push_back(call + ")");
}

int RecordingHost::getSystemVersion() {
    // The name is typed by hand here and in the other overrides. It must match what the tests
    // expect, because nothing ties it to the method.
    record("getSystemVersion");
    return systemVersion;
}
void RecordingHost::openUrl(const std::string& url) { record("openUrl", {url}); }
std::string RecordingHost::getCurrentLanguage() {
    record("getCurrentLanguage");
    return language;
}

void RecordingHost::showADBanner(const std::string& unit) { record("showADBanner", {unit}); }
void RecordingHost::removeADBanner() { record("removeADBanner"); }
void RecordingHost::preloadADFullScreen(const std::string& unit) { record("preloadADFullScreen", {unit}); }
bool RecordingHost::isADFullScreenReady(const std::string& unit) {
    // The unit is only written down; the answer is the same for each unit.
    record("isADFullScreenReady", {unit});
    return adFullScreenReady;
}
bool RecordingHost::showADFullScreen(const std::string& unit) {
    record("showADFullScreen", {unit});
    return adFullScreenShown;
}

void RecordingHost::showLeaderboard(const std::string& leaderboardId) { record("showLeaderboard", {leaderboardId}); }
void RecordingHost::submitScore(const std::string& leaderboardId, std::int64_t score) {
    // The score is written in plain decimal digits, so 2'000'000'000 appears as 2000000000.
    record("submitScore", {leaderboardId, to_string(score)});
}
bool RecordingHost::isSignedIn() {
    record("isSignedIn");
    return signedIn;
}
void RecordingHost::gameServicesSignIn() { record("gameServicesSignIn"); }
void RecordingHost::loadLeaderboardScore(const std::string& leaderboardId) {
    record("loadLeaderboardScore", {leaderboardId});
}
std::int64_t RecordingHost::getLeaderboardScore(const std::string& leaderboardId) {
    record("getLeaderboardScore", {leaderboardId});
    return leaderboardScore;
}

void RecordingHost::dispatchActionEvent(const std::string& first, const std::string& category,
                                        const std::string& action, const std::string& label) {
    record("dispatchActionEvent", {first, category, action, label});
}
// Recorded under the same name as the overload above; only the fifth argument tells the two apart
// in the list.
void RecordingHost::dispatchActionEvent(const std::string& first, const std::string& category,
                                        const std::string& action, const std::string& label, std::int64_t value) {
    record("dispatchActionEvent", {first, category, action, label, to_string(value)});
}
void RecordingHost::dispatchScreenEvent(const std::string& screenName) { record("dispatchScreenEvent", {screenName}); }

void RecordingHost::purchase(const std::string& productId) { record("purchase", {productId}); }
void RecordingHost::queryPrice() { record("queryPrice"); }

// The odd spelling is also the recorded text, so expected lists in the tests have to use it.
void RecordingHost::notifycation() { record("notifycation"); }
void RecordingHost::cancelNotification() { record("cancelNotification"); }
void RecordingHost::setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                                      const std::string& fourth) {
    record("setNotifyMessages", {first, second, third, fourth});
}
void RecordingHost::setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) {
    // The four times are written as bare numbers, in the order they were passed.
    record("setNotifyTime", {to_string(first), to_string(second), to_string(third), to_string(fourth)});
}

void RecordingHost::sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) {
    record("sharedTwitter", {text, picturePath, link});
}
void RecordingHost::saveImageToSDCard(const std::string& path) { record("saveImageToSDCard", {path}); }
