#pragma once

/// Banner and full-screen advertisements through the host, only while advertisements are on.
/// Main thread only.
class ADHelper {
public:
    static bool isEnableAD();
    /// Not while a house ad is showing.
    static void showAdBanner(const char* unit);
    /// Always reaches the host, so a banner goes away even after advertisements were turned off.
    static void removeAdBanner();
    static void preloadADFullScreen(const char* unit);
    static bool isADFullScreenReady(const char* unit);
    /// True when the advertisement was shown.
    static bool showADFullScreen(const char* unit);
    /// The host's notices that a full-screen advertisement opened or closed.
    static void showAdFullScreenCallBack() {}
    static void closedAdFullScreenCallBack() {}
};
