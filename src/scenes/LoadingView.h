#pragma once

#include "frame/ZelkBaseView.h"

// The full-screen picture that covers a scene change on the loading path.
class LoadingView : public ZelkBaseView {
public:
    static LoadingView* create();

    void onRun() override;
    // Takes every touch: the buttons of the scenes it hides must not react to a tap on it.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
};
