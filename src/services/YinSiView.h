#pragma once

#include "frame/ZelkUIView.h"

// The first-start privacy consent pop-up: agree starts the game, disagree ends the app, the link opens the
// policy page.
class YinSiView : public ZelkUIView {
public:
    static YinSiView* create();

    void onRun() override;
    // Takes every touch; a tap acts only once the opening animation has finished, and none after "agree".
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;

    [[nodiscard]] bool getIsTouchEnabled() const { return m_touchEnabled; }

private:
    bool m_touchEnabled = false;
    bool m_isAgreed = false;
};
