/*
 * Gives tests a host that keeps a log of calls and returns preset answers. Constructing one is
 * enough for code that goes through Host to reach it; the test sets the answer fields, runs the
 * code and then reads the log. Tests should keep one alive at a time, since the current host is a
 * single shared slot.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Host.h"

// A host that writes down every call as "method(arg, arg)" and answers with what the test
// put in its answer fields. It is the current host while it lives.
class RecordingHost : public Host {
public:
    RecordingHost() { Host::setCurrent(this); }
    // Clears the slot and does not restore an earlier host. If a second one is created inside the
    // life of the first, the first is no longer current after either step.
    ~RecordingHost() override { Host::setCurrent(nullptr); }
    // The current host is known by its address. A copy would never be registered, yet its
    // destructor would unregister the original.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // Answers.
    int systemVersion = 21;
    std::string language = "en";
    // Both ad answers start as true, so a false seen by a test comes from the game's own switch
    // unless the test changed them.
    bool adFullScreenReady = true;
    bool adFullScreenShown = true;
    bool signedIn = false;
    // The same value that GameCenterHelper::getTopScore gives when there is no host, so a test of
    // the host's answer should set another number.
    std::int64_t leaderboardScore = -1;

    // Refers to the live list: it grows with later calls and is emptied by clear, so copy it to
    // compare two moments.
    const std::vector<std::string>& calls() const { return _calls; }
    /// The calls other than the questions about the device (language, system version).
    std::vector<std::string> serviceCalls() const;
    /// How many calls were made of `method`.
    std::size_t count(const std::string& method) const;
    // Drops the log only; the answer fields keep what the test put in them.
    void clear() { _calls.clear(); }

    int getSystemVersion() override;
    void openUrl(const std::string& url) override;
    std::string getCurrentLanguage() override;

    void showADBanner(const std::string& unit) override;
    void removeADBanner() override;
    void preloadADFullScreen(const std::string& unit) override;
    bool isADFullScreenReady(const std::string& unit) override;
    bool showADFullScreen(const std::string& unit) override;

    void showLeaderboard(const std::string& leaderboardId) override;
    void submitScore(const std::string& leaderboardId, std::int64_t score) override;
    bool isSignedIn() override;
    void gameServicesSignIn() override;
    void loadLeaderboardScore(const std::string& leaderboardId) override;
    std::int64_t getLeaderboardScore(const std::string& leaderboardId) override;

    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label) override;
    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label, std::int64_t value) override;
    void dispatchScreenEvent(const std::string& screenName) override;

    void purchase(const std::string& productId) override;
    void queryPrice() override;

    void notifycation() override;
    void cancelNotification() override;
    void setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                           const std::string& fourth) override;
    void setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) override;

    void sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) override;
    void saveImageToSDCard(const std::string& path) override;

private:
    void record(const std::string& method, const std::vector<std::string>& arguments = {});

    // In the order the calls arrived, since construction or the last clear.
    std::vector<std::string> _calls;
};
