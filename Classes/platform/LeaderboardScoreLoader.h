#pragma once

/// A screen that shows the leaderboard's top score (the main menu, the game screen): once the
/// player has signed in, it is told to load that score.
class LeaderboardScoreLoader {
public:
    virtual ~LeaderboardScoreLoader() = default;
    virtual void delayLoadLeaderboardScore() = 0;
};
