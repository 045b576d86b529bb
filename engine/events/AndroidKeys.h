#pragma once

#include "engine/events/KeyCode.h"

namespace engine {

/// Android's own codes (KeyEvent) for the keys the game hears of.
namespace android_key {
constexpr int BACK = 4;
constexpr int DPAD_UP = 19;
constexpr int DPAD_DOWN = 20;
constexpr int DPAD_LEFT = 21;
constexpr int DPAD_RIGHT = 22;
constexpr int DPAD_CENTER = 23;
constexpr int ENTER = 66;
constexpr int MENU = 82;
constexpr int MEDIA_PLAY = 126;
} // namespace android_key

/// The platform's key code of an Android key code; KEY_NONE for keys the game does not use.
/// One table for the keys the Java host reports itself and for those SDL reports.
KeyCode keyCodeForAndroidKey(int androidKeyCode);

} // namespace engine
