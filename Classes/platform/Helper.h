#pragma once

#include <cstdint>
#include <string>

#include "engine/app/EngineContext.h"

/// What the game knows about its device and which optional services it uses: TV device,
/// landscape layout and scale, advertisements, leaderboard and sharing. The switches are
/// worked out on first use and again whenever the host reports the TV flag. Main thread only.
class Helper {
public:
    static bool getEnableAD();
    /// Switching advertisements off also takes the banner away.
    static void setEnableAD(bool enable);
    static bool getEnableGameCenter();
    static void setEnableGameCenter(bool enable) { run()._enableGameCenter = enable; }
    static bool getEnableTwitter();
    static void setEnableTwitter(bool enable) { run()._enableTwitter = enable; }

    static bool getIsFireTV() { return run()._isFireTV; }
    /// The host's TV report; works the switches out again.
    static void setIsFireTV(bool isFireTV);
    static bool getIsHorizontallyScreen();
    static void setIsHorizontallyScreen(bool horizontal) { run()._isHorizontallyScreen = horizontal; }
    static float getHorizontallyScale() { return run()._horizontallyScale; }
    static void setHorizontallyScale(float scale) { run()._horizontallyScale = scale; }

    static bool getIgnoreShowOurAD() { return run()._ignoreShowOurAD; }
    static void setIgnoreShowOurAD(bool ignore) { run()._ignoreShowOurAD = ignore; }
    /// Epoch seconds at which the game last went to the background after the logo.
    static std::int64_t getEnterBackgroundTime() { return run()._enterBackgroundTime; }
    static void setEnterBackgroundTime(std::int64_t epochSeconds) { run()._enterBackgroundTime = epochSeconds; }

    /// The two-letter language code ("EN", "DE", "PR", ...) of the device language, asked of
    /// the host each time.
    static std::string getCurLanguageString();
    /// The Android API level; 0 when the host does not know it.
    static int getSystemVersionAndroid();
    static void openURL(const char* url);
    /// The host's privacy-policy dialog answer: 1 agrees, 2 ends the game, others do nothing.
    static void policyDialogClick(int answer);

    static bool getEnableTestAD() { return false; }
    static std::string getTestDeviceIDs();
    static std::string getTwitterConsumerKey();
    static std::string getTwitterConsumerSecret();

private:
    static void lazyInit();
    static void configEnableVars();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _lazyInit = false;
        bool _isFireTV = false;
        bool _isHorizontallyScreen = false;
        float _horizontallyScale = 1.0f;
        bool _enableAD = false;
        bool _enableGameCenter = false;
        bool _enableTwitter = false;
        bool _ignoreShowOurAD = false;
        std::int64_t _enterBackgroundTime = 0;
    };
    static RunState& run();
};
