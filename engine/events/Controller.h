#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A game controller. Codes are the platform's: axes 1000–1003, buttons 1004–1016, triggers
/// 1017–1018. Backends create controllers and report their input; listeners read the state.
/// Main thread only.
class Controller {
public:
    enum Key : int {
        JOYSTICK_LEFT_X = 1000,
        JOYSTICK_LEFT_Y = 1001,
        JOYSTICK_RIGHT_X = 1002,
        JOYSTICK_RIGHT_Y = 1003,
        BUTTON_A = 1004,
        BUTTON_B = 1005,
        BUTTON_C = 1006,
        BUTTON_X = 1007,
        BUTTON_Y = 1008,
        BUTTON_Z = 1009,
        BUTTON_DPAD_UP = 1010,
        BUTTON_DPAD_DOWN = 1011,
        BUTTON_DPAD_LEFT = 1012,
        BUTTON_DPAD_RIGHT = 1013,
        BUTTON_DPAD_CENTER = 1014,
        BUTTON_LEFT_SHOULDER = 1015,
        BUTTON_RIGHT_SHOULDER = 1016,
        AXIS_LEFT_TRIGGER = 1017,
        AXIS_RIGHT_TRIGGER = 1018,
    };

    struct KeyStatus {
        bool isPressed = false;
        /// Axes −1..1 (stick y negative upwards), triggers 0..1, buttons 0 or 1.
        float value = 0;
        bool isAnalog = false;
    };

    /// Connects a new controller and announces it to listeners.
    static Controller* connect(int deviceId, const std::string& name);
    /// Announces the loss and forgets the controller.
    static void disconnect(int deviceId);
    static Controller* getControllerByDeviceId(int deviceId);
    static const std::vector<Controller*>& getAllControllers();
    /// Forgets every controller without announcing anything (tests, shutdown).
    static void removeAllControllers();

    int getDeviceId() const { return _deviceId; }
    const std::string& getDeviceName() const { return _name; }
    KeyStatus getKeyStatus(int keyCode) const;

    /// A button went down or up: updates the state, then tells the listeners.
    void reportButton(int keyCode, bool pressed, float value, bool isAnalog);
    /// An axis moved: updates the state, then tells the listeners.
    void reportAxis(int axisCode, float value, bool isAnalog);

private:
    Controller(int deviceId, std::string name) : _deviceId(deviceId), _name(std::move(name)) {}
    int _deviceId;
    std::string _name;
    std::unordered_map<int, KeyStatus> _status;
};

} // namespace engine
