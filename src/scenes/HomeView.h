#pragma once

#include "frame/ZelkBaseView.h"

// The title screen: the girl and the prince blink, the title drops in, the start button pops in and pulses;
// tapping start leads to the girl selection.
class HomeView : public ZelkBaseView {
public:
    static HomeView* create();

    void onRun() override;
    // The two characters blink out of step, for ever.
    void onEye();
    // The title's drop and squash, the start button's pop-in and pulse.
    void onTitleStart();
    // While "start" is the click node the start is under way and every touch is refused.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
    // Star burst and bounce on the start button, then the girl selection.
    void onStart();

    // The start button's scale as authored in the layout.
    [[nodiscard]] float getStartScale() const { return m_startScale; }

private:
    float m_startScale = 1.0f;
};
