#pragma once

#include "frame/ZelkBaseView.h"

// The handle above the bar of a dress-up or prince step: "close" slides the bar (and the list) away to show
// the whole figure, "open" brings the bar back. Its parent is the step's WardrobeStepView.
class WardrobeHandleView : public ZelkBaseView {
public:
    void onRun() override;
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    void onOpen();
    // With `keepList` true the list stays where it is.
    void onClose(bool keepList);

protected:
    explicit WardrobeHandleView(const char* layout) : m_layout(layout) {}

private:
    const char* m_layout;
};
