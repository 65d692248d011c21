#pragma once

#include "fw/base/RefPtr.h"
#include "fw/events/EventDispatcher.h"

#include <utility>

namespace fw {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;

// Keeps one listener registered for as long as it lives: destroying or resetting it unregisters the listener.
// A dispatcher destroyed first has already let its listeners go, which leaves nothing to undo.
template <class Listener> class ListenerRegistration {
public:
    ListenerRegistration() = default;
    // Served in the node's drawing order while the node runs. Holds nothing when the dispatcher refuses it.
    [[nodiscard]] static ListenerRegistration withSceneGraphPriority(EventDispatcher& dispatcher,
                                                                     Listener* listener, Node* node) {
        ListenerRegistration registration;
        if (dispatcher.addEventListenerWithSceneGraphPriority(listener, node))
            registration.m_listener = listener;
        return registration;
    }
    // Served by fixed priority; holds nothing when the dispatcher refuses it.
    [[nodiscard]] static ListenerRegistration withFixedPriority(EventDispatcher& dispatcher,
                                                                Listener* listener, int priority) {
        ListenerRegistration registration;
        if (dispatcher.addEventListenerWithFixedPriority(listener, priority))
            registration.m_listener = listener;
        return registration;
    }

    ~ListenerRegistration() { reset(); }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ListenerRegistration(ListenerRegistration&& other) noexcept = default;
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            m_listener = std::move(other.m_listener);
        }
        return *this;
    }

    void reset() {
        const RefPtr<Listener> listener = std::move(m_listener);
        if (!listener) return;
        if (EventDispatcher* dispatcher = listener->getDispatcher())
            dispatcher->removeEventListener(listener.get());
    }

    // The listener held, registered or not (its node's cleanup may have unregistered it).
    [[nodiscard]] Listener* get() const { return m_listener.get(); }
    Listener* operator->() const { return m_listener.get(); }
    explicit operator bool() const { return static_cast<bool>(m_listener); }
    [[nodiscard]] bool isRegistered() const { return m_listener && m_listener->isRegistered(); }

private:
    RefPtr<Listener> m_listener;
};

using TouchListenerRegistration = ListenerRegistration<EventListenerTouchOneByOne>;
using KeyListenerRegistration = ListenerRegistration<EventListenerKeyboard>;

} // namespace fw
