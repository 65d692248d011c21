#pragma once

#include "frame/ZelkUIView.h"

// The customer-service pop-up: the service information of its layout and a "close" button.
class KeFuView : public ZelkUIView {
public:
    static KeFuView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
