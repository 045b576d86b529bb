#pragma once

#include <string>
#include <vector>

#include "MyUtils/FireTVControllerDelegate.h"

// A screen or panel as the input hub sees it: writes "<name> <event>" (and "<name> background")
// into a shared list, and answers the touch priority and cursor question it is given.
class RecordingDelegate : public FireTVControllerDelegate {
public:
    RecordingDelegate(std::string name, std::vector<std::string>& seen, int touchPriority = 0)
        : _name(std::move(name)), _seen(seen), _touchPriority(touchPriority) {}

    void executeKeyPadEvent(MyGameControllerKeyEvent event) override {
        _seen.push_back(_name + " " + std::to_string(static_cast<int>(event)));
    }
    void delegateDidEnterBackground() override { _seen.push_back(_name + " background"); }
    int getDelegateTouchPriority() override { return _touchPriority; }
    bool checkIsCursorOnMenu() override { return cursorOnMenu; }

    bool cursorOnMenu = false;

private:
    std::string _name;
    std::vector<std::string>& _seen;
    int _touchPriority;
};
