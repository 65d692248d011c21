#pragma once

#include "frame/ZelkBaseView.h"

// The screenshot frame: captures the scene as it opens, shows the picture in a photo frame and offers to
// store it in the gallery or send it by e-mail. Swallows every touch while it is open.
class PrintScreenView : public ZelkBaseView {
public:
    static PrintScreenView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The banner was on screen when the view opened; closing shows it again only then.
    [[nodiscard]] bool getBannerWasVisible() const { return m_bannerWasVisible; }

private:
    bool m_bannerWasVisible = false;
};
