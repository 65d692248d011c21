#pragma once

#include "fw/events/Event.h"
#include "fw/events/EventListener.h"

#include <functional>

namespace fw {

// Key presses and releases; every enabled listener hears every key.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace fw
