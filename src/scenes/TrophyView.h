#pragma once

#include "frame/ZelkBaseView.h"
#include "fw/math/Vec2.h"

// The trophy room: won trophies in colour, the others as grey silhouettes; won trophies can be dragged and
// their places are stored. A stored place that puts a trophy's centre outside the window is shown at the
// nearest place inside.
class TrophyView : public ZelkBaseView {
public:
    static TrophyView* create();

    void onRun() override;
    // Shows each trophy or its silhouette by the count; greets a trophy still waiting for its pop-up.
    virtual void showOpenTrophy();
    // Stores the trophy node's place (truncated) and writes the persisted set, once a trophy is won.
    virtual void changeTrophy(fw::Node* node);

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    // Moves the pressed trophy with the finger; its centre stays inside the window.
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

protected:
    fw::Vec2 m_touchStart;
    fw::Vec2 m_touchLast;
};
