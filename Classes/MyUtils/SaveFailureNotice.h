#pragma once

#include "engine/app/EngineContext.h"

/// Tells the player, once a run, that their progress cannot be saved: a line in their language
/// near the bottom of the screen for a few seconds, above whatever scene runs. The store logs
/// the reason itself. Main thread only.
class SaveFailureNotice {
public:
    /// Shows the notice unless this run already did; cheap to call on every failed write. When
    /// nothing is on screen yet, the notice waits for the first frame that has something.
    static void report();
    static bool wasReported() { return run()._reported; }

private:
    static bool showOnScreen();

    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        bool _reported = false;
    };
    static RunState& run();
};
