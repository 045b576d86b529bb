#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/desktop/SandboxStore.h"
#include "platform/Host.h"

namespace desktop {

class LocalLeaderboard;

/// The services of a Linux desktop: web pages in the user's browser, sharing through the web
/// share page with the picture kept in the user's pictures folder, a local leaderboard, a
/// sandbox store, analytics in a local file, and reminders as desktop notifications. Answers
/// that come later reach the game on the main thread. Main thread only.
class DesktopHost : public Host {
public:
    /// Starts a helper program with its arguments, without a shell; false when it could not.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    /// How the sandbox store answers a purchase: as bought, or as a store that failed or
    /// whose dialogue the player cancelled (the --store option).
    enum class StoreAnswer { Buy, Fail, Cancel };

    struct Settings {
        /// The device language ("de", "pt_BR"); empty: from the locale.
        std::string language;
        /// The Android API level the game is told: the setting TUVIK_API_LEVEL, else 30 (above
        /// 16, so that sharing is on).
        int apiLevel = configuredApiLevel();
        /// Seconds the sandbox store takes to answer.
        float storeDelay = 0.5f;
        StoreAnswer storeAnswer = StoreAnswer::Buy;
        /// Where shared pictures are kept; empty: the user's pictures folder.
        std::string picturesFolder;
    };

    static int configuredApiLevel();

    explicit DesktopHost(Settings settings, Launcher launcher = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Shows the reminders that fell due (the game may be minimised); the desktop's event loop
    /// calls this while it runs, frames or not.
    void deliverDueReminders();

    int getSystemVersion() override { return _settings.apiLevel; }
    /// Opens http and https addresses only.
    void openUrl(const std::string& url) override;
    std::string getCurrentLanguage() override;

    // No advertisements on the desktop.
    void showADBanner(const std::string&) override {}
    void removeADBanner() override {}
    void preloadADFullScreen(const std::string&) override {}
    bool isADFullScreenReady(const std::string&) override { return false; }
    bool showADFullScreen(const std::string&) override { return false; }

    void showLeaderboard(const std::string& leaderboardId) override;
    void submitScore(const std::string& leaderboardId, std::int64_t score) override;
    /// Always signed in, as the local player.
    bool isSignedIn() override { return true; }
    void gameServicesSignIn() override;
    void loadLeaderboardScore(const std::string&) override {}
    std::int64_t getLeaderboardScore(const std::string& leaderboardId) override;

    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label) override;
    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label, std::int64_t value) override;
    void dispatchScreenEvent(const std::string& screenName) override;

    /// The sandbox store: takes no money, keeps the purchase in the data folder's
    /// "store.sqlite" and reports it later; advertisement removal stays bought.
    void purchase(const std::string& productId) override;
    /// Also hands over purchases an earlier run made but never delivered.
    void queryPrice() override;

    void notifycation() override;
    void cancelNotification() override;
    void setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                           const std::string& fourth) override;
    void setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) override;

    void sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) override;
    /// The share picture stays in the data folder, where the game wrote it: only sharing
    /// keeps a copy among the user's pictures, not every fresh rendering of it.
    void saveImageToSDCard(const std::string& path) override;

private:
    struct Reminder {
        std::int64_t due;
        std::string text;
    };

    void appendAnalytics(const std::string& fields);
    void answerLater(const std::string& key, std::function<void()> answer);
    std::string picturesFolder() const;
    void keepInPicturesFolder(const std::string& path);
    /// Reports the purchase to the game later, and marks it handed over once the game kept it.
    void handOverLater(const SandboxStore::Purchase& purchase);

    Settings _settings;
    Launcher _launcher;
    bool _ownsDataFolder;
    std::unique_ptr<LocalLeaderboard> _leaderboard;
    std::unique_ptr<SandboxStore> _store;
    std::set<std::int64_t> _purchasesOnTheirWay;
    bool _remindersWanted = false;
    std::vector<std::string> _reminderTexts;
    std::vector<Reminder> _reminders;
    unsigned _answers = 0;
};

} // namespace desktop
