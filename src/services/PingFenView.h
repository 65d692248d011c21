#pragma once

#include "frame/ZelkUIView.h"

// The rating prompt: "queren" opens the host's rating page and remembers it, "quxiao" and "close" only
// close it.
class PingFenView : public ZelkUIView {
public:
    static PingFenView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
