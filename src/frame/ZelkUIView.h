#pragma once

#include "frame/ZelkBaseView.h"

// Base of the pop-ups that must see every touch before the scene views: its listener has the fixed priority
// -4 and there is no effect tick.
class ZelkUIView : public ZelkBaseView {
public:
    static ZelkUIView* create();

    ZelkUIView();
    void onEnter() override;
    void onExit() override;

    // Disables the listener: the pop-up then neither reacts to touches nor swallows them.
    virtual void clearEvent();

    [[nodiscard]] fw::EventListenerTouchOneByOne* getListener() const { return m_listener.get(); }

private:
    fw::TouchListenerRegistration m_listener;
};
