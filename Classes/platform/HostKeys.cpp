/*
 * Translates an Android key code into a key release event; no press is sent from here, so
 * listeners have to act on the release.
 */
#include "platform/HostKeys.h"

#include "engine/app/Director.h"
#include "engine/events/AndroidKeys.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"

void HostKeys::nativeKeyUp(int androidKeyCode) {
    engine::KeyCode key = engine::keyCodeForAndroidKey(androidKeyCode);
    if (key == engine::KeyCode::KEY_NONE) {
        return;
    }
    engine::EventKeyboard released(key, false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(released);
}
