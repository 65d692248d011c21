#pragma once

#include "fw/events/Event.h"
#include "fw/events/EventListener.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace fw {

// Touches one at a time: a listener claims a touch by returning true from onTouchBegan and then receives
// that touch's moves and its end or cancellation. With swallowing on, a claimed touch reaches no other
// listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    // A listener whose callbacks call the handler's onTouchBegan/Moved/Ended/Cancelled(Touch*, Event*). A
    // handler that is a node becomes the listener's owner.
    template <class Handler> static EventListenerTouchOneByOne* createBoundTo(Handler* handler) {
        EventListenerTouchOneByOne* listener = create();
        if constexpr (std::is_convertible_v<Handler*, Node*>) listener->setOwner(handler);
        listener->onTouchBegan = [handler](Touch* t, Event* e) { return handler->onTouchBegan(t, e); };
        listener->onTouchMoved = [handler](Touch* t, Event* e) { handler->onTouchMoved(t, e); };
        listener->onTouchEnded = [handler](Touch* t, Event* e) { handler->onTouchEnded(t, e); };
        listener->onTouchCancelled = [handler](Touch* t, Event* e) { handler->onTouchCancelled(t, e); };
        return listener;
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }
    [[nodiscard]] bool hasClaimed(int touchId) const {
        return std::find(m_claimed.begin(), m_claimed.end(), touchId) != m_claimed.end();
    }

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<int> m_claimed;
};

} // namespace fw
