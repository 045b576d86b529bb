#pragma once

#include "MyUtils/MyGameControllerKeyEvent.h"

/// A screen or panel that takes remote and controller input from the input hub while it is
/// the newest delegate there. Main thread only.
class FireTVControllerDelegate {
public:
    virtual ~FireTVControllerDelegate() = default;

    /// One event, delivered once per frame in the order it came.
    virtual void executeKeyPadEvent(MyGameControllerKeyEvent) {}
    virtual void delegateDidEnterBackground() {}
    /// Menu items of menus with a greater touch priority number lie beneath this delegate,
    /// and the cursor does not hover them.
    virtual int getDelegateTouchPriority() { return 0; }
    /// Whether the cursor lies on something the delegate handles itself, which shows the
    /// select hand just as a menu item does.
    virtual bool checkIsCursorOnMenu() { return false; }
};
