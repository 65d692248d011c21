#pragma once

#include "fw/image/Texture.h"
#include "fw/scene/Sprite.h"

// The lock badge of a locked item: named "lock_rewardvideo", with the "lock_ad.png" sprite as child "lock".
class LockView : public fw::Sprite {
public:
    static LockView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Builds the badge.
    virtual void addLockPng();
};
