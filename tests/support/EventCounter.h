#pragma once

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"

// Counts one custom event while the director's dispatcher lives.
class EventCounter {
public:
    explicit EventCounter(const char* event) {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            event, [this](engine::EventCustom*) { ++count; });
    }
    int count = 0;
};
