#pragma once

namespace engine {

/// Keys of the keyboard and the TV remote, with the platform's codes where the game relies
/// on them. Desktop keys without a platform meaning use codes from 1 up that stay below 200.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6, ///< back on a remote or phone, Escape and Backspace on a desktop
    KEY_MENU = 18,
    KEY_SPACE = 59,
    KEY_DPAD_LEFT = 159,
    KEY_DPAD_RIGHT = 160,
    KEY_DPAD_UP = 161,
    KEY_DPAD_DOWN = 162,
    KEY_DPAD_CENTER = 163,
    KEY_ENTER = 164,
    KEY_PLAY = 165,
};

} // namespace engine
