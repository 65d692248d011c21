#pragma once

#include "frame/ZelkBaseView.h"

// Shows the maker's logo for half a second, then moves on to the home scene.
class LogoView : public ZelkBaseView {
public:
    static LogoView* create();

    void onRun() override;
};
