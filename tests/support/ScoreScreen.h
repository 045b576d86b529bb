#pragma once

#include "engine/scene/Layer.h"
#include "platform/LeaderboardScoreLoader.h"

// A screen that shows the top score, as the main menu and the game screen do; counts the
// loads it was asked for into a counter that outlives it.
class ScoreScreen : public engine::Layer, public LeaderboardScoreLoader {
public:
    static ScoreScreen* create(int* loads) {
        return engine::createAutoreleased(new ScoreScreen(loads), [](ScoreScreen* s) { return s->init(); });
    }
    void delayLoadLeaderboardScore() override { ++*_loads; }

private:
    explicit ScoreScreen(int* loads) : _loads(loads) {}
    int* _loads;
};
