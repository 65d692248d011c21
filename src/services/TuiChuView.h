#pragma once

#include "frame/ZelkUIView.h"
#include "services/AppSlots.h"

#include <vector>

// The exit pop-up of the back key: random apps of the exit list, "close" to go back to the game, "tuichu"
// to end the app. It takes every touch while it is open.
class TuiChuView : public ZelkUIView {
public:
    static constexpr int kPollingTag = 1201;

    static TuiChuView* create();

    // Its own swallowing listener, before every other one (fixed priority -10).
    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Fills every slot with a random app of the exit list, until the apps run out.
    void addIcon();
    void addIcon(fw::Node* slot, APP_TYPE* app);
    void addAutoIcon();
    // The polling step while the exit list is not there yet.
    void getHttp();
    [[nodiscard]] int getSuiJiShu();
    [[nodiscard]] bool getTouchEnabled() const { return m_touchEnabled; }

private:
    // The slots: the children of "gengduo".
    [[nodiscard]] fw::Node* getSlots() const;
    void fill();

    bool m_touchEnabled = true;
    fw::TouchListenerRegistration m_touchListener;
    std::vector<int> m_candidates;
    AppSlots m_slots;
};
