#pragma once

/// The player's best score: the one stored under "BestSocre", or the leaderboard's when that
/// is higher (shown and compared, never stored). Main thread only.
class BestScore {
public:
    static int get();
    /// A score above the best is stored and sent to the leaderboard; true when it was.
    /// A score equal to the best is no new best.
    static bool submitIfBeaten(int score);
};
