#pragma once

#include "tools/ToolView.h"

// The bar of category buttons of the prince step ("prince_ui.csb"): a tap opens the list of that category
// and marks its button; the buttons are never dragged.
class PrinceToolView : public ToolView {
public:
    static PrinceToolView* create();

    void onRun() override;
    void onToolClick(fw::Touch* touch) override;
};
