#pragma once

#include "wardrobe/WardrobeHandleView.h"

// The handle above the prince's bar ("prince_ui1.csb"): "close" slides the bar (and the list) away to show
// the whole prince, "open" brings the bar back.
class PrinceTool1View : public WardrobeHandleView {
public:
    PrinceTool1View() : WardrobeHandleView("prince_ui1.csb") {}

    static PrinceTool1View* create();
};
