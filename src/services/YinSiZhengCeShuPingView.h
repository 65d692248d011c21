#pragma once

#include "frame/ZelkBaseView.h"

// The home scene's small privacy-policy button, which opens the host's policy page.
class YinSiZhengCeShuPingView : public ZelkBaseView {
public:
    static YinSiZhengCeShuPingView* create();

    void onRun() override;
    // Shows only the child of "yinsizhengce" tagged 2.
    void addAction();
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
