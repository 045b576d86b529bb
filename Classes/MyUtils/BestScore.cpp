/*
 * Merges the stored best score with the leaderboard's at every read, and writes to both only when
 * a score beats the merged value.
 */
#include "MyUtils/BestScore.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "MyUtils/Settings.h"
#include "platform/GameCenterHelper.h"

namespace {
constexpr const char* kBestScoreKey = "BestSocre";
}

int BestScore::get() {
    // The leaderboard answers -1 while it knows nothing; its 64-bit scores are capped here.
    const std::int64_t leaderboard = std::min<std::int64_t>(GameCenterHelper::getTopScore(), INT_MAX);
    return std::max(Settings::getInteger(kBestScoreKey), static_cast<int>(leaderboard));
}

bool BestScore::submitIfBeaten(int score) {
    // With 500 stored and 800 on the leaderboard, a score of 700 is refused and the stored 500
    // stays.
    if (score <= get()) {
        return false;
    }
    Settings::setInteger(kBestScoreKey, score);
    GameCenterHelper::reportScore(score, GameCenterHelper::getScoreLeaderboardID().c_str());
    return true;
}
