#pragma once

#include "frame/ZelkBaseView.h"

class SpaToolView;

// The spa step: the girl lying on the massage table, her blinking, the timer clock that runs while the hot
// stones lie on her back, and the stones a tap takes off again. What a dragged tool does is the tool bar's
// (SpaToolView).
class SpaView : public ZelkBaseView {
public:
    static SpaView* create();

    void onRun() override;
    // A clock still running stops its ticking.
    void onExit() override;
    // Blinks for ever: closed for 0.1 s every 1.9 s.
    void onEye();
    // Shows the clock for 2 s, its hands turning, with its ticking; then points the tap hint at the stone.
    void addBiao();
    // Claims a touch on a placed stone while the clock is hidden.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    // Takes the claimed stone off.
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Whether the clock is showing.
    [[nodiscard]] bool getIsBiaoShown() const;
    // A child of this view; null when the bar could not be built.
    [[nodiscard]] SpaToolView* getToolView() const { return m_toolView; }
    // The child of the UI node named `name`; null without one.
    [[nodiscard]] fw::Node* getSceneNode(const std::string& name) const;

private:
    void setEyesClosed(bool closed) const;

    SpaToolView* m_toolView = nullptr;
};
