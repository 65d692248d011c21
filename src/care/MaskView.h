#pragma once

#include "frame/ZelkBaseView.h"

class MaskToolView;

// The facial care step: the girl lying in the salon with every layer the facial tools change, her blinking,
// the eyes the cucumber slices hold closed, and the eye patches a tap peels off. What a dragged tool does is
// the tool bar's (MaskToolView).
class MaskView : public ZelkBaseView {
public:
    static MaskView* create();

    void onRun() override;
    // Blinks for ever: closed for 0.1 s every 1.9 s, staying closed while the eyes are held closed.
    void onEye();
    // Holds the eyes closed (true) or lets them open again (false).
    void onCloseEye(bool closed);
    // Claims a touch on an applied eye patch.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    // Peels the claimed eye patch off.
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    [[nodiscard]] bool getIsCloseEye() const { return m_IsCloseEye; }
    // A child of this view; null when the bar could not be built.
    [[nodiscard]] MaskToolView* getToolView() const { return m_toolView; }
    // The child of the UI node named `name`; null without one.
    [[nodiscard]] fw::Node* getSceneNode(const std::string& name) const;

private:
    void setEyesClosed(bool closed) const;

    MaskToolView* m_toolView = nullptr;
    bool m_IsCloseEye = false;
};
