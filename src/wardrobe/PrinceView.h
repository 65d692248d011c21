#pragma once

#include "wardrobe/PRINCE_LIST.h"
#include "wardrobe/WardrobeStepView.h"

class PrinceListView;
class PrinceTool1View;
class PrinceToolView;

// The prince step: the chosen prince full length ("prince.csb"), blinking, the bar of category buttons at the
// bottom, the handle that slides the bar away and the list of items at the right edge.
class PrinceView : public WardrobeStepView {
public:
    static PrinceView* create();

    void onRun() override;
    // Forwards to the list.
    void onAddList(PRINCE_LIST category) { onAddCategory(category); }
    // The prince closes his eyes for 0.1 s every 1.6 s, the first time 1.5 s from now.
    void onEye();

    // Children of the view, set in onRun; not owned.
    [[nodiscard]] PrinceListView* getListView() const;
    [[nodiscard]] PrinceToolView* getToolView() const;
    [[nodiscard]] PrinceTool1View* getTool1View() const;
};
