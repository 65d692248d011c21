#pragma once

#include "frame/ZelkBaseView.h"

// The home scene's customer-service button: a tap that starts on "kefu" opens the customer-service pop-up.
class KeFuBtnView : public ZelkBaseView {
public:
    static KeFuBtnView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
