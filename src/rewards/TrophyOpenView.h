#pragma once

#include "frame/ZelkBaseView.h"

// The award pop-up of the newest trophy, on the effect layer; after 4 s it opens the trophy room.
class TrophyOpenView : public ZelkBaseView {
public:
    static TrophyOpenView* create();

    void onRun() override;
    // Takes every touch while it shows: a tap reaching the scene beneath could start a scene change that
    // removes the pop-up before it leads into the trophy room.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    // Pops the newest trophy in, with light rays, confetti and its sound.
    virtual void onJiangBei();
};
