#pragma once

#include "frame/ZelkBaseView.h"

// The celebration at the end of a care step: eight balloons in four columns rise from below the window to its
// top edge, each removing itself when its rise ends, with a cheer.
class StepEndView : public ZelkBaseView {
public:
    static StepEndView* create();

    // Builds and starts the balloons.
    void onRun() override;
};
