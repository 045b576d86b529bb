#pragma once

#include <cstdint>
#include <string>

/// The leaderboard through the host. Main thread only.
class GameCenterHelper {
public:
    static bool isLogin();
    /// Starts signing in; the host reports success through loginSucceed.
    static void login();
    static void showLeaderboard(const char* leaderboardId);
    /// What a screen's leaderboard button does: signs in first when signed out, else shows the
    /// game's leaderboard and counts the click.
    static void openScoreLeaderboard();
    static void reportScore(int score, const char* leaderboardId);
    /// The host's cached top score of the game's leaderboard; -1 when unknown.
    static std::int64_t getTopScore();
    /// Asks the host to refresh that cache.
    static void loadTopScore();
    static std::string getScoreLeaderboardID();
    /// The host's sign-in report: the screen on show loads the top score, if it shows one.
    static void loginSucceed();
};
