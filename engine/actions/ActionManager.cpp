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
    ++_actionCounts[target];
    action->startWithTarget(target);
}

void ActionManager::update(float dt) {
    // Actions may start, stop and remove others, and remove their own node: while they step,
    // removed entries are only marked, and entries added meanwhile wait for the next frame.
    // The list may grow under the loop, so entries are reached by index, never by reference.
    _updating = true;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].removed || isTargetPaused(_entries[i].target.get())) {
            continue;
        }
        Action* action = _entries[i].action.get();
        action->step(dt);
        if (!_entries[i].removed && action->isDone()) {
            removeAt(i);
        }
    }
    _updating = false;
    dropRemoved();
}

void ActionManager::dropRemoved() {
    if (!_anyRemoved) {
        return;
    }
    _anyRemoved = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].removed) {
            _dropped.push_back(std::move(_entries[i]));
        } else if (kept++ != i) {
            _entries[kept - 1] = std::move(_entries[i]);
        }
    }
    _entries.resize(kept);
    // The list is whole again before the last references go: a node freed now forgets its
    // actions through it.
    std::vector<Entry> dropped;
    dropped.swap(_dropped);
    dropped.clear();
    _dropped.swap(dropped);
}

void ActionManager::removeAt(std::size_t index) {
    auto count = _actionCounts.find(_entries[index].target.get());
    if (--count->second == 0) {
        _actionCounts.erase(count);
    }
    if (_updating) {
        _entries[index].removed = true;
        _anyRemoved = true;
        _entries[index].action->stop();
        return;
    }
    Entry entry = std::move(_entries[index]);
    _entries.erase(_entries.begin() + static_cast<long>(index));
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].removed && _entries[i].action.get() == action) {
            removeAt(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].removed && _entries[i].target.get() == target && _entries[i].action->getTag() == tag) {
            removeAt(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto count = _actionCounts.find(target);
    if (count == _actionCounts.end()) {
        return;
    }
    // Newest first, and no further than the last of them: a node that goes away is most
    // often a short-lived one, whose actions came late.
    std::size_t left = count->second;
    for (std::size_t i = _entries.size(); left > 0 && i-- > 0;) {
        if (i < _entries.size() && !_entries[i].removed && _entries[i].target.get() == target) {
            removeAt(i);
            --left;
        }
    }
}

void ActionManager::forgetTarget(const Node* target) {
    // Actions keep their target alive, so a target that is going away has none left.
    _pausedTargets.erase(target);
}

void ActionManager::removeAllActions() {
    if (_updating) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!_entries[i].removed) {
                removeAt(i);
            }
        }
        return;
    }
    while (!_entries.empty()) {
        removeAt(_entries.size() - 1);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : _entries) {
        if (!entry.removed && entry.target.get() == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto count = _actionCounts.find(target);
    return count == _actionCounts.end() ? 0 : count->second;
}

void ActionManager::pauseTarget(const Node* target) { _pausedTargets.insert(target); }
void ActionManager::resumeTarget(const Node* target) { _pausedTargets.erase(target); }
bool ActionManager::isTargetPaused(const Node* target) const { return _pausedTargets.count(target) != 0; }

bool ActionManager::hasActionsToStep() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [this](const Entry& entry) { return !entry.removed && !isTargetPaused(entry.target.get()); });
}

} // namespace engine
