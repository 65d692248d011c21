#pragma once

#include "fw/math/Vec2.h"
#include "wardrobe/SaveFaceView.h"

// The finale: the girl in everything chosen, with her made-up face, beside the prince in his outfit, under
// bursts of big stars; either can be dragged about, and a tap mirrors it. Opens the guess-you-like pop-up.
class ShowView : public SaveFaceView {
public:
    static constexpr float kBurstSeconds = 3.0f;
    static constexpr float kEyesOpenSeconds = 1.8f;
    // Farthest a finger may move, on each axis, for a release to count as a tap.
    static constexpr int kTapSlop = 10;

    static ShowView* create();

    void onRun() override;
    // Entering resumes the view: while its pop-up is still open the view stays paused under it.
    void onEnter() override;
    // Claims a touch on "girl", else on "man".
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    // The touched character follows the finger; its centre stays in the window.
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    // A tap mirrors the touched character.
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The prince blinks.
    void onEye();
    // One burst of "daxing.plist" at a random place of the window; the burst goes when it has died out.
    void addDaXing();

private:
    [[nodiscard]] bool isCharacter(const fw::Node* node) const;
    [[nodiscard]] bool hasOpenPopUp() const;

    fw::Vec2 m_touchStart;
    fw::Vec2 m_touchLast;
};
