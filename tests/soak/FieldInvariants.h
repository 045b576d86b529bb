#pragma once

#include <string>
#include <vector>

class Bubble;
class BubbleLine;
class BubbleManager;
class GameScene;

/// What must hold of the field after every frame, whatever the player does: rows numbered
/// by their place in the list and never too many, every fixed bubble in exactly one slot,
/// knowing that slot and resting on its centre when it is not moving, statuses that match
/// where a bubble is, counters that only grow as shots and bursts allow, and the game over
/// once the rows reach the bottom. Call `check` once a frame; it remembers the last frame.
class FieldInvariants {
public:
    /// The rules broken in this frame, one line each; empty when the field is sound.
    std::vector<std::string> check(const BubbleManager& field, const GameScene& game);

private:
    void checkRows(const BubbleManager& field);
    void checkSlot(const BubbleLine& line, int row, int index, const Bubble& bubble);
    void checkLauncher(const BubbleManager& field);
    void checkWaste(const BubbleManager& field);
    void checkCounters(const BubbleManager& field, const GameScene& game);
    void checkGameOver(const BubbleManager& field, const GameScene& game);
    void fail(std::string what);

    std::vector<std::string> _broken;
    std::vector<const Bubble*> _seen; // this frame's bubbles, to find one in two places
    int _framesOverRowLimit = 0;
    int _shootTimes = 0;
    int _shootBalls = 0;
    int _score = 0;
};
