#pragma once

#include "frame/ZelkUIView.h"
#include "services/AppListPopup.h"

// The exit pop-up of the back key: random apps of the exit list, "close" to go back to the game, "tuichu"
// to end the app. It takes every touch while it is open.
class TuiChuView : public AppListPopup<ZelkUIView> {
public:
    static constexpr int kPollingTag = 1201;

    static TuiChuView* create();

    TuiChuView();
    // Its own swallowing listener, before every other one (fixed priority -10).
    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

protected:
    // The children of "gengduo".
    [[nodiscard]] fw::Node* getSlots() const override;

private:
    fw::TouchListenerRegistration m_touchListener;
};
