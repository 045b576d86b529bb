#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

/// Runs every node's actions once per frame. Holds a reference to each action and to each
/// target that has actions, so a callback that removes its node cannot free it mid-step.
/// Main thread only.
class ActionManager {
public:
    ~ActionManager();

    /// Starts `action` on `target`; with `paused` the target's actions stand still.
    void addAction(Action* action, Node* target, bool paused);
    /// Steps every action of every running, unpaused target; finished actions are stopped
    /// and dropped.
    void update(float dt);

    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    /// Stops every action of `target`; a paused target stays paused.
    void removeAllActionsFromTarget(const Node* target);
    /// Forgets the pause state of a target that is going away (and so has no actions).
    void forgetTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// True when the next update() would step an action (one of an unpaused target).
    bool hasActionsToStep() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        // Removed while the actions step: dropped once they all have.
        bool removed = false;
    };

    void removeAt(std::size_t index);
    /// Drops the entries removed during update(); what they held may call back in as it goes.
    void dropRemoved();

    std::vector<Entry> _entries;
    std::vector<Entry> _dropped; // kept for its capacity
    // Entries not removed, by target: most targets asked about have none.
    std::unordered_map<const Node*, std::size_t> _actionCounts;
    bool _updating = false;
    bool _anyRemoved = false;
    std::unordered_set<const Node*> _pausedTargets;
};

} // namespace engine
