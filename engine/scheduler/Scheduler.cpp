/*
 * Drives time for the engine: each update() runs the per-frame callbacks in priority order, then
 * the timers that have come due. Both passes walk a copy of their list of shared pointers, so
 * callbacks can change the lists freely; a cancelled flag on each entry tells the copy what has
 * been removed meanwhile. Pausing is kept apart, as a set of targets that both passes consult.
 * Tasks from other threads wait in their own queue under a mutex, which guards nothing but that
 * queue and the wake-up.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

void Scheduler::update(float dt) {
    // Timers scheduled by this frame's updates start counting next frame.
    std::vector<std::shared_ptr<Timer>> timers = _timers;
    runUpdates(dt);
    runTimers(timers, dt);
}

void Scheduler::runUpdates(float dt) {
    // Work on a copy: callbacks may add or cancel entries, which take effect next frame.
    std::vector<std::shared_ptr<UpdateEntry>> entries = _updates;
    for (const auto& entry : entries) {
        // The flag is read just before the call, so an entry that an earlier callback of this pass
        // unscheduled is skipped.
        if (!entry->cancelled && !isTargetPaused(entry->target)) {
            entry->callback(dt);
        }
    }
}

void Scheduler::runTimers(const std::vector<std::shared_ptr<Timer>>& timers, float dt) {
    for (const auto& timer : timers) {
        // A paused target's timers do not advance, so after resuming they wait for the rest of
        // their time.
        if (timer->cancelled || isTargetPaused(timer->target)) {
            continue;
        }
        if (advanceTimer(*timer, dt) && !timer->cancelled) {
            removeTimer(timer);
        }
    }
}

bool Scheduler::advanceTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    // The first call waits for the delay when there is one, every later call for the interval.
    float due = timer.timesExecuted == 0 && timer.delay > 0 ? timer.delay : timer.interval;
    if (timer.elapsed < due) {
        return false;
    }
    float elapsed = timer.elapsed;
    // Carry the overshoot so that a steady interval does not drift, but never a backlog.
    timer.elapsed -= due;
    // With interval 0.5, firing at 0.6 carries 0.1 on, while firing at 1.2 would leave 0.7, a
    // whole interval more, and starts from 0. An interval of 0 fires once per update.
    if (timer.interval <= 0 || timer.elapsed >= timer.interval) {
        timer.elapsed = 0;
    }
    ++timer.timesExecuted;
    // The first call is not a repeat: with repeat 2, the third call makes 3 > 2 and is the last.
    bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
    // Keep the callback alive: it may unschedule its own timer, or schedule its key anew.
    Callback callback = timer.callback;
    const unsigned generation = timer.generation;
    callback(elapsed);
    // A callback that schedules its own key again has restarted this very timer, so a changed
    // generation keeps it from being removed as finished.
    return last && timer.generation == generation;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, std::move(callback)});
    // upper_bound lands behind entries of equal priority, which keeps ties in scheduling order:
    // adding 0 to 0, 0, 5 inserts before the 5.
    auto position = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                     [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(position, entry);
    if (paused) {
        _pausedTargets.insert(target);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto found = std::find_if(_updates.begin(), _updates.end(),
                              [target](const std::shared_ptr<UpdateEntry>& e) { return e->target == target; });
    if (found != _updates.end()) {
        (*found)->cancelled = true;
        _updates.erase(found);
    }
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Passing false does not resume a target that is already paused.
    if (paused) {
        _pausedTargets.insert(target);
    }
    // The timer is changed in place, so its position in the list, and with it the calling order,
    // stays.
    if (auto existing = findTimer(key, target)) {
        existing->callback = std::move(callback);
        existing->interval = interval;
        existing->repeat = repeat;
        existing->delay = delay;
        existing->elapsed = 0;
        existing->timesExecuted = 0;
        ++existing->generation;
        return;
    }
    _timers.push_back(std::make_shared<Timer>(Timer{target, key, std::move(callback), interval, repeat, delay}));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto timer = findTimer(key, target)) {
        removeTimer(timer);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    // The target's timers go only once the list is whole again: what a callback holds may
    // free a node, which unschedules its own.
    std::vector<std::shared_ptr<Timer>> removed;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i]->target == target) {
            _timers[i]->cancelled = true;
            removed.push_back(std::move(_timers[i]));
        } else if (kept++ != i) {
            _timers[kept - 1] = std::move(_timers[i]);
        }
    }
    _timers.resize(kept);
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    // Targets are known by address alone, so a new object at the same address would otherwise
    // start out paused.
    _pausedTargets.erase(target);
}

std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const std::string& key, const void* target) const {
    auto found = std::find_if(_timers.begin(), _timers.end(),
                              [&](const std::shared_ptr<Timer>& t) { return t->target == target && t->key == key; });
    return found == _timers.end() ? nullptr : *found;
}

// The flag stops a running pass that still holds the timer in its copy. Pass a pointer held
// outside _timers, because the erase shifts the elements there.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    timer->cancelled = true;
    _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
}

void Scheduler::pauseTarget(const void* target) { _pausedTargets.insert(target); }
void Scheduler::resumeTarget(const void* target) { _pausedTargets.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

float Scheduler::secondsUntilNextCall() const {
    const bool updating = std::any_of(_updates.begin(), _updates.end(), [this](const auto& entry) {
        return !entry->cancelled && !isTargetPaused(entry->target);
    });
    if (updating) {
        return 0;
    }
    float soonest = std::numeric_limits<float>::infinity();
    for (const auto& timer : _timers) {
        if (!timer->cancelled && !isTargetPaused(timer->target)) {
            // Must stay the same rule as in advanceTimer, or the caller would sleep too long or
            // wake too early.
            const float due = timer->timesExecuted == 0 && timer->delay > 0 ? timer->delay : timer->interval;
            soonest = std::min(soonest, std::max(0.0f, due - timer->elapsed));
        }
    }
    return soonest;
}

void Scheduler::runOnMainThread(std::function<void()> task) {
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(_tasksMutex);
        _tasks.push_back(std::move(task));
        // Copied under the lock but called after it is released, so that the wake-up may itself
        // use the queue without a deadlock.
        wakeUp = _wakeUp;
    }
    if (wakeUp) {
        wakeUp();
    }
}

bool Scheduler::hasMainThreadTasks() const {
    std::lock_guard<std::mutex> lock(_tasksMutex);
    return !_tasks.empty();
}

void Scheduler::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard<std::mutex> lock(_tasksMutex);
    _wakeUp = std::move(wakeUp);
}

void Scheduler::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_tasksMutex);
        // Taking the whole queue lets tasks run unlocked; a task they post waits for the next
        // call, so this loop ends.
        tasks.swap(_tasks);
    }
    for (auto& task : tasks) {
        task();
    }
}

} // namespace engine
