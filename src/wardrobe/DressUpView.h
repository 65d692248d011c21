#pragma once

#include "wardrobe/DRESS_UP_LIST.h"
#include "wardrobe/WardrobeStepView.h"

class DressUpListView;
class DressUpTool1View;
class DressUpToolView;

// The dress-up step: the girl full length with the face made up before ("dressup.csb"), the bar of category
// buttons at the bottom, the handle that slides the bar away and the list of items at the right edge.
class DressUpView : public WardrobeStepView {
public:
    static DressUpView* create();

    void onRun() override;
    // Forwards to the list.
    void onAddList(DRESS_UP_LIST category) { onAddCategory(category); }

    // Children of the view, set in onRun; not owned.
    [[nodiscard]] DressUpListView* getListView() const;
    [[nodiscard]] DressUpToolView* getToolView() const;
    [[nodiscard]] DressUpTool1View* getTool1View() const;
};
