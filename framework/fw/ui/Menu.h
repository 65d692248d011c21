#pragma once

#include "fw/base/RefPtr.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/scene/Layer.h"

#include <initializer_list>
#include <vector>

namespace fw {

class Event;
class MenuItem;
class Touch;

// A full-window node that routes taps to its menu items. It claims (and swallows) a touch that begins on an
// enabled, visible item whose ancestors are all visible; that item shows its selected state while the finger
// is over it and fires when the finger lifts over it. A touch that begins elsewhere is left to others.
class Menu : public Layer {
public:
    Menu();
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touches; a gesture in progress is cancelled.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    void onEnter() override;
    void onExit() override;

    // The item pressed by the gesture in progress, if any.
    [[nodiscard]] MenuItem* getPressedItem() const { return m_pressedItem.get(); }

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

private:
    // The topmost enabled, visible item whose window rectangle holds the point.
    [[nodiscard]] MenuItem* itemAt(const Vec2& windowPoint) const;
    [[nodiscard]] bool isShownWithAncestors() const;
    [[nodiscard]] bool isUnderFinger(MenuItem* item, const Vec2& windowPoint) const;
    void releasePressedItem();

    TouchListenerRegistration m_listener;
    RefPtr<MenuItem> m_pressedItem;
    int m_touchId = -1;
    bool m_enabled = true;
};

} // namespace fw
