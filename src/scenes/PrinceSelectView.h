#pragma once

#include "frame/ZelkBaseView.h"

// The prince selection: tapping a prince marks him and dresses the game state in his outfit; the bar's
// "next" appears with the first choice.
class PrinceSelectView : public ZelkBaseView {
public:
    static PrinceSelectView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
