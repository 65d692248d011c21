#pragma once

#include "frame/ZelkBaseView.h"

// The button bar's rate / more-games pop-up: "common" opens the host's rating page, "moregame" the
// more-games page over it, "close" closes it.
class MoreGameView : public ZelkBaseView {
public:
    static MoreGameView* create();

    // Its own swallowing listener with the fixed priority -3.
    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

private:
    fw::TouchListenerRegistration m_touchListener;
};
