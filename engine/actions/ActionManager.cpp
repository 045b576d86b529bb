#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    if (paused) {
        _pausedTargets.insert(target);
    }
    _entries.push_back(Entry{action, target});
    action->startWithTarget(target);
}

void ActionManager::update(float dt) {
    // Step a copy: actions may start, stop and remove others, and remove their own node.
    std::vector<Entry> entries = _entries;
    for (const Entry& entry : entries) {
        Action* action = entry.action.get();
        // A stopped action has let go of its target.
        bool stillRunning = action->getTarget() == entry.target.get();
        if (!stillRunning || isTargetPaused(entry.target.get())) {
            continue;
        }
        action->step(dt);
        if (action->isDone()) {
            removeAction(action);
        }
    }
}

void ActionManager::removeAt(std::size_t index) {
    Entry entry = _entries[index];
    _entries.erase(_entries.begin() + static_cast<long>(index));
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].action.get() == action) {
            removeAt(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].target.get() == target && _entries[i].action->getTag() == tag) {
            removeAt(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (std::size_t i = _entries.size(); i-- > 0;) {
        if (i < _entries.size() && _entries[i].target.get() == target) {
            removeAt(i);
        }
    }
}

void ActionManager::forgetTarget(const Node* target) {
    removeAllActionsFromTarget(target);
    _pausedTargets.erase(target);
}

void ActionManager::removeAllActions() {
    while (!_entries.empty()) {
        removeAt(_entries.size() - 1);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : _entries) {
        if (entry.target.get() == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [target](const Entry& e) { return e.target.get() == target; }));
}

void ActionManager::pauseTarget(const Node* target) { _pausedTargets.insert(target); }
void ActionManager::resumeTarget(const Node* target) { _pausedTargets.erase(target); }
bool ActionManager::isTargetPaused(const Node* target) const { return _pausedTargets.count(target) != 0; }

} // namespace engine
