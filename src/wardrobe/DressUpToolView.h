#pragma once

#include "tools/ToolView.h"

// The bar of category buttons of the dress-up step ("dressup_ui.csb"): a tap opens the list of that
// category and marks its button; the buttons are never dragged.
class DressUpToolView : public ToolView {
public:
    static DressUpToolView* create();

    void onRun() override;
    void onToolClick(fw::Touch* touch) override;
};
