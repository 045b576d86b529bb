#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "MyUtils/FireTVControllerDelegate.h"
#include "MyUtils/MyGameControllerKeyEvent.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {
class Controller;
}

class FireTVMenuController;

/// The remote and game-controller input hub of a screen on TV devices. The screen's keyboard
/// and controller listeners hand it raw keys, buttons and axes; it turns them into
/// `MyGameControllerKeyEvent`s, queues them, and once a frame delivers each one to the newest
/// delegate and to its menu cursor, which it owns as a child. Queueing may happen on any
/// thread; everything else is main thread only.
class FireTVController : public engine::Node {
public:
    static FireTVController* create();
    /// A screen's hub: on TV devices a new one at the visible centre of `screen`, its child at
    /// `zOrder`; null on other devices.
    static FireTVController* addToScreenOnTV(engine::Node* screen, int zOrder);
    bool init() override;
    /// Delivery starts once the hub has entered its scene.
    void onEnterTransitionDidFinish() override;
    /// Delivers the events queued since the last frame.
    void update(float dt) override;

    virtual FireTVMenuController* getMenuController() const { return _menuController; }
    /// Puts `cursor` in place of the current cursor child.
    virtual void setMenuController(FireTVMenuController* cursor);

    void addKeypadPressEvent(engine::KeyCode key);
    void addKeypadReleaseEvent(engine::KeyCode key);
    void addControllerKeyPressEvent(engine::Controller* controller, int key);
    void addControllerKeyReleaseEvent(engine::Controller* controller, int key);
    /// Reads the axis's value from the controller's key status.
    void addControllerAxisEvent(engine::Controller* controller, int axis);
    /// Queues one event; GKEY_NONE is dropped, and so are presses a pending release overtook.
    void addMyGameControllerKeyEvent(MyGameControllerKeyEvent event);

    /// Pushes `delegate` (not owned) on the stack: it receives the events from now on.
    void addFireTVControllerDelegate(FireTVControllerDelegate* delegate);
    /// Removes the first occurrence of `delegate`, wherever it stands; nothing when absent.
    void removeFireTVControllerDelegate(FireTVControllerDelegate* delegate);
    /// The newest delegate, or null.
    FireTVControllerDelegate* getCurrentFireTVControllerDelegate() const;

    /// Stops the cursor, drops every undelivered event and tells every delegate, oldest first.
    void didEnterBackground();

protected:
    FireTVController() = default;

private:
    // One analog input's last two readings.
    struct AxisState {
        float current = 0;
        float previous = 0;
    };

    void delayExecuteKeypadEvent();
    void executeMenuController(MyGameControllerKeyEvent event);
    MyGameControllerKeyEvent translateAxis(int axis, float value);

    FireTVMenuController* _menuController = nullptr;
    std::mutex _mutex;
    std::vector<MyGameControllerKeyEvent> _pendingEvents; // guarded by _mutex
    std::vector<MyGameControllerKeyEvent> _workEvents;
    std::vector<FireTVControllerDelegate*> _delegates;
    // Left x, left y, right x, right y, left trigger, right trigger.
    std::array<AxisState, 6> _axes{};
};
