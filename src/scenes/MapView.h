#pragma once

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBaseView.h"

#include <string>

// The step map: seven step buttons, each opening its scene after a short bounce.
class MapView : public ZelkBaseView {
public:
    static MapView* create();

    void onRun() override;
    // Hides the grey overlays "step2hui" … "step6hui": every step is open.
    void onShowHui();
    // Claims a touch on "step1" … "step7", tested in this order.
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;
    // Sound, sparkle and bounce on the click node, then its scene.
    void onSeleteScene();

    // The scene a step button opens; 0 for any other name.
    [[nodiscard]] static CURRENTSCENE getStepScene(const std::string& name);
};
