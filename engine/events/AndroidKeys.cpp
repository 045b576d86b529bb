/*
 * Translates Android key codes into the engine's own through one fixed table.
 */
#include "engine/events/AndroidKeys.h"

#include <map>

namespace engine {

KeyCode keyCodeForAndroidKey(int androidKeyCode) {
    // Built on the first call and only read afterwards.
    static const std::map<int, KeyCode> keys = {
        {android_key::BACK, KeyCode::KEY_BACK},
        {android_key::MENU, KeyCode::KEY_MENU},
        {android_key::DPAD_UP, KeyCode::KEY_DPAD_UP},
        {android_key::DPAD_DOWN, KeyCode::KEY_DPAD_DOWN},
        {android_key::DPAD_LEFT, KeyCode::KEY_DPAD_LEFT},
        {android_key::DPAD_RIGHT, KeyCode::KEY_DPAD_RIGHT},
        {android_key::ENTER, KeyCode::KEY_ENTER},
        {android_key::MEDIA_PLAY, KeyCode::KEY_PLAY},
        {android_key::DPAD_CENTER, KeyCode::KEY_DPAD_CENTER},
    };
    auto key = keys.find(androidKeyCode);
    // Code 19 (DPAD_UP) gives KEY_DPAD_UP, which is 161; code 5 has no entry and gives KEY_NONE.
    return key == keys.end() ? KeyCode::KEY_NONE : key->second;
}

} // namespace engine
