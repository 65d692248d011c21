#pragma once

#include "wardrobe/WardrobeHandleView.h"

// The handle above the dress-up bar ("dressup_ui1.csb"): "close" slides the bar (and the list) away to show
// the whole girl, "open" brings the bar back.
class DressUpTool1View : public WardrobeHandleView {
public:
    DressUpTool1View() : WardrobeHandleView("dressup_ui1.csb") {}

    static DressUpTool1View* create();
};
