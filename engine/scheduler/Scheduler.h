#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

/// Per-frame updates ordered by priority, keyed timers, pause per target, and the queue of
/// tasks handed in from other threads. Targets are identified by address and must unschedule
/// before they die (Node does). Main thread only, except runOnMainThread.
class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    using Callback = std::function<void(float)>;

    /// Runs the per-frame updates (lower priority first, ties in order of scheduling), then
    /// the timers that fell due. Callbacks may schedule and unschedule anything, themselves too.
    void update(float dt);

    /// Calls `callback(dt)` every frame for `target`; replaces an earlier update of `target`.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);

    /// Calls `callback` every `interval` seconds, `repeat` more times after the first (or
    /// forever), the first call after `delay`. Scheduling an existing key again changes its
    /// interval, repeat and delay and restarts its clock. With `paused`, the target is paused.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    /// Removes every update and timer of `target`; a paused target stays paused.
    void unscheduleAllForTarget(const void* target);
    /// As above, and forgets the target's pause state: for a target that is going away.
    void forgetTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Seconds until a callback is due: 0 while a per-frame update runs (an unpaused
    /// target's), the shortest time a timer still waits for otherwise, infinity when nothing
    /// is scheduled to run.
    float secondsUntilNextCall() const;

    /// Queues `task` to run on the main thread at the start of the next frame, and calls the
    /// wake-up (see setWakeUp). Thread-safe.
    void runOnMainThread(std::function<void()> task);
    /// True while tasks wait for runMainThreadTasks(). Thread-safe.
    bool hasMainThreadTasks() const;
    /// Called, on the posting thread, after each task is queued: a frame loop asleep until
    /// the next event is woken by it. Set on the main thread while no other thread posts.
    void setWakeUp(std::function<void()> wakeUp);
    /// Runs the queued tasks; the director calls this first in every frame.
    void runMainThreadTasks();

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        Callback callback;
        bool cancelled = false;
    };
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed = 0;
        unsigned timesExecuted = 0;
        bool cancelled = false;
        unsigned generation = 0; // grows each time the key is scheduled again
    };

    void runUpdates(float dt);
    void runTimers(const std::vector<std::shared_ptr<Timer>>& timers, float dt);
    /// Advances `timer`; true when it has run its last time.
    bool advanceTimer(Timer& timer, float dt);
    std::shared_ptr<Timer> findTimer(const std::string& key, const void* target) const;
    void removeTimer(const std::shared_ptr<Timer>& timer);

    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::unordered_set<const void*> _pausedTargets;

    mutable std::mutex _tasksMutex;
    std::vector<std::function<void()>> _tasks;
    std::function<void()> _wakeUp;
};

} // namespace engine
