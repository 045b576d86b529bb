/*
 * Translates an Android key code through a fixed table and sends the engine a key-release event at
 * once.
 */
#include "platform/HostKeys.h"

#include <map>

#include "engine/app/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"

void HostKeys::nativeKeyUp(int androidKeyCode) {
    using engine::KeyCode;
    // Built on the first call and kept. Code 4 becomes KEY_BACK; code 3 has no entry, so the call
    // ends without an event.
    static const std::map<int, KeyCode> keys = {
        {4, KeyCode::KEY_BACK},       {82, KeyCode::KEY_MENU},      {19, KeyCode::KEY_DPAD_UP},
        {20, KeyCode::KEY_DPAD_DOWN}, {21, KeyCode::KEY_DPAD_LEFT}, {22, KeyCode::KEY_DPAD_RIGHT},
        {66, KeyCode::KEY_ENTER},     {126, KeyCode::KEY_PLAY},     {23, KeyCode::KEY_DPAD_CENTER},
    };
    auto key = keys.find(androidKeyCode);
    if (key == keys.end()) {
        return;
    }
    engine::EventKeyboard released(key->second, false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(released);
}
