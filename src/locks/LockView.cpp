/*
 * A sprite that names itself and carries a lock picture as its child once addLockPng has run.
 */
#include "locks/LockView.h"

LockView* LockView::create() {
    return fw::makeAutoreleased<LockView>();
}

bool LockView::init() {
    return fw::Sprite::init();
}

void LockView::onEnter() {
    fw::Sprite::onEnter();
}

void LockView::onExit() {
    fw::Sprite::onExit();
}

void LockView::addLockPng() {
    setName("lock_rewardvideo");
    // A repeated call must not stack a second picture.
    if (getChildByName("lock")) return;
    fw::Sprite* lock = fw::Sprite::create("lock_ad.png");
    if (!lock) return;
    lock->setPosition(0.0f, 0.0f);
    addChild(lock, 0, "lock");
}
