/*
 * Registers a callback with the director's dispatcher on construction and removes it on
 * destruction. The callback keeps this object's address, so it must not outlive the object, and
 * copying is disabled because a copy would remove the same listener again.
 */
#pragma once

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

// Counts one custom event while it lives.
class EventCounter {
public:
    explicit EventCounter(const char* event) {
        _listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            event, [this](engine::EventCustom*) { ++count; });
    }
    ~EventCounter() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count = 0;

private:
    engine::EventListenerCustom* _listener = nullptr;
};
