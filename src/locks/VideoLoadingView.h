#pragma once

#include "frame/ZelkBaseView.h"

// The spinner pop-up shown while a reward video starts; it takes every touch until the video closes.
class VideoLoadingView : public ZelkBaseView {
public:
    static VideoLoadingView* create();

    void onRun() override;
    // Installs its own swallowing listener at fixed priority -3 instead of the base view's.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;

private:
    fw::TouchListenerRegistration m_loadingListener;
};
