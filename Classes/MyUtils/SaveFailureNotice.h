#pragma once

#include "engine/app/EngineContext.h"

/// Tells the player, once a run, that their progress cannot be saved, and that saved progress
/// could not be read: a line in their language near the bottom of the screen for a few
/// seconds, above whatever scene runs. The store logs the reason itself. Main thread only.
class SaveFailureNotice {
public:
    /// Shows the notice unless this run already did; cheap to call on every failed write. When
    /// nothing is on screen yet, the notice waits for the first frame that has something.
    static void report();
    static bool wasReported() { return run()._reported; }
    /// Tells, as report() does, that the saved progress was damaged and the game starts afresh.
    static void reportUnreadableProgress();

private:
    static void showOnce(bool& shown, const char* textKey);
    static bool showOnScreen(const char* textKey);

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _reported = false;
        bool _unreadableReported = false;
    };
    static RunState& run();
};
