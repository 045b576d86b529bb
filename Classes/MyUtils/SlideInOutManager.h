#pragma once

#include <map>

#include "engine/actions/InstantActions.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Menu;
}

/// The stack of slide-in panels of one screen. Only the top panel is on screen: opening a
/// panel over another first slides the shown one back to its waiting place, and closing the
/// top panel brings the one beneath back. A screen adds one manager to itself and hands it to
/// the panels it opens. Main thread only.
class SlideInOutManager : public engine::Node {
public:
    static constexpr float kSlideSeconds = 0.3f;

    static SlideInOutManager* create();
    ~SlideInOutManager() override;

    /// Pushes `panel` (already in the scene, at its waiting place) and brings it to
    /// `inPosition`, once the panel shown so far has left. A panel already listed keeps the
    /// positions recorded when it first came in.
    void slideIn(engine::Node* panel, engine::Vec2 inPosition);
    /// Sends the shown panel back to its waiting place; `done` (may be null) runs when it has
    /// arrived, before the panel beneath returns. Refused with an error log for any other panel
    /// (one still waiting for the shown one to leave, say), which changes nothing: false then.
    bool slideOut(engine::Node* panel, engine::CallFunc* done);
    /// Moves a listed panel on screen and makes it the shown one, leaving the stack as it is.
    void slideInNoSave(engine::Node* panel, engine::Vec2 inPosition);

    /// The panel on screen or moving onto it; null when none is.
    engine::Node* getCurrentPanel() const { return _currentPanel; }
    const engine::Vector<engine::Node*>& getPanelStack() const { return _panelStack; }

protected:
    SlideInOutManager() = default;

private:
    void moveTo(engine::Node* panel, engine::Vec2 position, bool thenArrive);
    /// The panel has reached its waiting place.
    void onArrivedOutside(engine::Node* panel);
    /// Pops the top panel, forgets what was recorded for it and runs its completion action.
    void popTop();
    /// Disables the enabled menus in `node`'s tree while it moves, remembering them in `held`.
    static void holdMenus(engine::Node* node, engine::Vector<engine::Menu*>& held);
    static void releaseMenus(engine::Vector<engine::Menu*>& held);
    void releaseMenusOf(engine::Node* panel);

    engine::Vector<engine::Node*> _panelStack;
    std::map<engine::Node*, engine::Vec2> _inPositions;
    std::map<engine::Node*, engine::Vec2> _outPositions;
    std::map<engine::Node*, engine::RefPtr<engine::CallFunc>> _completionActions;
    engine::Node* _currentPanel = nullptr;
    std::map<engine::Node*, engine::Vector<engine::Menu*>> _heldMenus;
};
