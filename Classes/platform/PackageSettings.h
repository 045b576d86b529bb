#pragma once

#include <string>

/// The values that identify accounts and places outside the game (advertisement units, the
/// leaderboard, the share link, the privacy-policy page), shipped in the package as
/// "config/settings.plist". None of them is secret. Read when asked for; main thread only.
class PackageSettings {
public:
    static constexpr const char* kBannerUnitGameScreen = "BannerUnitGameScreen";
    static constexpr const char* kBannerUnitMainMenu = "BannerUnitMainMenu";
    static constexpr const char* kInterstitialUnit = "InterstitialUnit";
    static constexpr const char* kLeaderboardId = "LeaderboardId";
    static constexpr const char* kShareLink = "ShareLink";
    static constexpr const char* kPrivacyPolicyUrl = "PrivacyPolicyUrl";

    /// The value of `key`; "" (with one log line) when the package lacks it.
    static std::string get(const char* key);
};
