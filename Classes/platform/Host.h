#pragma once

#include <cstdint>
#include <string>

/// The services of the platform the game runs on (store, ads, leaderboard, analytics,
/// reminders, sharing, web pages, device facts), one method per call the game makes of its
/// host. Hosts: the Android one over JNI, the desktop one, and a recording one in tests.
/// Answers that arrive later (prices, purchases, sign-in) come back through the game's own
/// functions on the main thread. Called on the main thread only.
class Host {
public:
    virtual ~Host() = default;

    /// The host in use: the one set last, or, while none is set, one that answers every
    /// question with the fallback of a host that lacks the method.
    static Host* current();
    /// Installs `host` (not owned; it must outlive its use); null goes back to the fallback.
    static void setCurrent(Host* host);

    // Device
    /// The Android API level; 0 when unknown.
    virtual int getSystemVersion() = 0;
    virtual void openUrl(const std::string& url) = 0;
    /// The device language, such as "en" or "pt_BR"; empty when unknown.
    virtual std::string getCurrentLanguage() = 0;

    // Advertisements
    virtual void showADBanner(const std::string& unit) = 0;
    virtual void removeADBanner() = 0;
    virtual void preloadADFullScreen(const std::string& unit) = 0;
    virtual bool isADFullScreenReady(const std::string& unit) = 0;
    /// True when the advertisement was shown.
    virtual bool showADFullScreen(const std::string& unit) = 0;

    // Leaderboard
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void submitScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual bool isSignedIn() = 0;
    /// Starts signing in; success is reported later through GameCenterHelper::loginSucceed.
    virtual void gameServicesSignIn() = 0;
    virtual void loadLeaderboardScore(const std::string& leaderboardId) = 0;
    /// The cached top score; -1 when unknown.
    virtual std::int64_t getLeaderboardScore(const std::string& leaderboardId) = 0;

    // Analytics
    virtual void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                     const std::string& label) = 0;
    virtual void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                     const std::string& label, std::int64_t value) = 0;
    virtual void dispatchScreenEvent(const std::string& screenName) = 0;

    // Store
    /// Starts a purchase; the outcome comes later through IAPHelper.
    virtual void purchase(const std::string& productId) = 0;
    /// Asks for every product's price; each comes later through IAPHelper::setPrice.
    virtual void queryPrice() = 0;

    // Reminders
    virtual void notifycation() = 0;
    virtual void cancelNotification() = 0;
    virtual void setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                                   const std::string& fourth) = 0;
    /// Delays in seconds.
    virtual void setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) = 0;

    // Sharing
    virtual void sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) = 0;
    virtual void saveImageToSDCard(const std::string& path) = 0;
};
