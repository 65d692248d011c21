#pragma once

#include "frame/ZelkBaseView.h"

// The album of the twelve cards: found ones face up (a tap enlarges them), the others as the card back.
class CollectionView : public ZelkBaseView {
public:
    static CollectionView* create();

    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
};
