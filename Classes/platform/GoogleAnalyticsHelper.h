/*
 * Declares the game's usage events: general dispatch methods taking free texts, and click methods
 * without arguments, whose texts are fixed in the implementation so that callers cannot vary them.
 */
#pragma once

/// Usage events through the host, with the game's fixed vocabulary. Main thread only.
class GoogleAnalyticsHelper {
public:
    static constexpr const char* kMainScreen = "Tuvik Bubble main screen";
    static constexpr const char* kGameScreen = "Tuvik Bubble game screen";
    static constexpr const char* kGamePauseScreen = "Tuvik Bubble game pause screen";
    static constexpr const char* kGameOverScreen = "Tuvik Bubble game over screen";

    // The dispatch methods ask this before each event; returning false here would silence them
    // all, clicks included.
    static bool getEnableAnalytics() { return true; }
    /// Whether the stored "allowTracking" value is non-zero (the host asks).
    static bool getAnalyticsOptOut();

    static void dispatchActionEvent(const char* first, const char* category, const char* action, const char* label);
    // For events that carry a number; the host receives it widened to 64 bits.
    static void dispatchActionEvent(const char* first, const char* category, const char* action, const char* label,
                                    int value);
    static void dispatchScreenEvent(const char* screenName);

    static void clickRubineEvent();
    static void clickElixierEvent();
    static void clickReplayEventGameOver();
    static void clickTwitterEvent();
    static void clickTwitterMenuEvent();
    static void clickGameCenterEvent();
    static void clickSoundEvent();
    static void shotNumberAverage(int n);

private:
    static void userAction(const char* action, const char* label);
};
