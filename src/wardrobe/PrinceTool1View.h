#pragma once

#include "frame/ZelkBaseView.h"

// The handle above the prince's bar ("prince_ui1.csb"): "close" slides the bar (and the list) away to show
// the whole prince, "open" brings the bar back.
class PrinceTool1View : public ZelkBaseView {
public:
    static PrinceTool1View* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    void onOpen();
    // With `keepList` true the list stays where it is.
    void onClose(bool keepList);
};
