#pragma once

#include "platform/Host.h"

/// The host of a platform that offers no services: every question gets the answer a missing
/// method gives (false, nothing, -1 for the leaderboard score, "" for the language, 0 for the
/// version). In use until a real host is set.
class FallbackHost : public Host {
public:
    int getSystemVersion() override { return 0; }
    void openUrl(const std::string&) override {}
    std::string getCurrentLanguage() override { return ""; }

    void showADBanner(const std::string&) override {}
    void removeADBanner() override {}
    void preloadADFullScreen(const std::string&) override {}
    bool isADFullScreenReady(const std::string&) override { return false; }
    bool showADFullScreen(const std::string&) override { return false; }

    void showLeaderboard(const std::string&) override {}
    void submitScore(const std::string&, std::int64_t) override {}
    bool isSignedIn() override { return false; }
    void gameServicesSignIn() override {}
    void loadLeaderboardScore(const std::string&) override {}
    std::int64_t getLeaderboardScore(const std::string&) override { return -1; }

    void dispatchActionEvent(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void dispatchActionEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                             std::int64_t) override {}
    void dispatchScreenEvent(const std::string&) override {}

    void purchase(const std::string&) override {}
    void queryPrice() override {}

    void notifycation() override {}
    void cancelNotification() override {}
    void setNotifyMessages(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void setNotifyTime(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {}

    void sharedTwitter(const std::string&, const std::string&, const std::string&) override {}
    void saveImageToSDCard(const std::string&) override {}
};
